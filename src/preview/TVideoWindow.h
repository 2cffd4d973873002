#pragma once
// The preview's video window: a black control that owns the graph's video renderer
// and shows its picture. It is the graph's filter provider (the renderer stays in
// the graph from activation to deactivation, across files) and one of its listeners
// (on play it places the renderer's picture over itself, when the file has video).
//
// The picture is painted by the control itself, scaled to its whole area with no
// aspect-ratio handling; before the first picture, and without one, it is black.
#include "preview/GraphInterfaces.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <memory>

class TFilterGraph;

class TVideoWindow : public QWidget, public IGraphFilterProvider, public IGraphListener {
    Q_OBJECT
public:
    explicit TVideoWindow(QWidget* parent = nullptr);
    ~TVideoWindow() override;

    TFilterGraph* FilterGraph() const;
    // Leaves the old graph (as provider and listener) and joins the new one.
    void SetFilterGraph(TFilterGraph* graph);

    media::VideoRenderer* GetFilter() override { return renderer_.get(); }
    QString GetFilterName() override { return objectName(); }
    void NotifyFilter(FilterOperation operation) override;

    void HandleGraphEvent(long code, std::intptr_t param1, std::intptr_t param2) override;
    void HandleControlEvent(GraphControlEvent event, int param) override;

    QSize sizeHint() const override { return {160, 120}; }

    // What the window shows, for tests and measurements.
    bool IsPlaced() const { return placed_; }
    int PaintedFrames() const { return paintedFrames_; }
    media::MediaTime PaintedPosition() const { return paintedPosition_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceRenderer();
    void PlaceCaption();
    void TakeFrames();
    media::ResultCode Check(media::ResultCode code) const;

    QPointer<TFilterGraph> graph_;
    std::unique_ptr<media::VideoRenderer> renderer_;
    bool placed_ = false;

    QImage frame_;
    media::MediaTime framePosition_ = -1;
    int frameSerial_ = 0;
    int paintedSerial_ = 0;
    int paintedFrames_ = 0;
    media::MediaTime paintedPosition_ = -1;
};
