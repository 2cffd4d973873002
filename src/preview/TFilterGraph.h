#pragma once
// The preview's playback graph (placeholder until the media engine lands).
#include <QObject>

class TFilterGraph : public QObject {
    Q_OBJECT
public:
    explicit TFilterGraph(QObject* parent = nullptr) : QObject(parent) { setObjectName(QStringLiteral("FilterGraph")); }
};
