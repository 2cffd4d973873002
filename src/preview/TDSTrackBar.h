#pragma once
// The preview's seek bar (placeholder until the media engine lands).
#include <QSlider>

class TDSTrackBar : public QSlider {
    Q_OBJECT
public:
    explicit TDSTrackBar(QWidget* parent = nullptr) : QSlider(Qt::Horizontal, parent)
    {
        setObjectName(QStringLiteral("TrackBar"));
        setRange(0, 10);
        setTickPosition(QSlider::TicksAbove);
        setTickInterval(1);
    }
};
