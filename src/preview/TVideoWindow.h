#pragma once
// The preview's video window (placeholder until the media engine lands).
#include <QWidget>

class TVideoWindow : public QWidget {
    Q_OBJECT
public:
    explicit TVideoWindow(QWidget* parent = nullptr) : QWidget(parent)
    {
        setObjectName(QStringLiteral("VideoWindow1"));
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::black);
        setPalette(pal);
        setMinimumSize(16, 12);
    }
};
