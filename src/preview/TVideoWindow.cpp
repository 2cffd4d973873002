/*
 * A widget that acts as both filter provider and listener of a TFilterGraph. When the graph adds
 * providers, it creates the engine's video renderer, and on removal it stops, disconnects and
 * drops it. Frames from the renderer's callback are painted scaled to the widget once a Play event
 * has placed the renderer; until then, or while there is no frame, the widget stays black.
 */
#include "preview/TVideoWindow.h"

#include "platform/media/MediaEngine.h"
#include "preview/EDirectShowException.h"
#include "preview/TFilterGraph.h"

#include <QPaintEvent>
#include <QPainter>

TVideoWindow::TVideoWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("VideoWindow1"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setMinimumSize(16, 12);
    resize(sizeHint());
}

TVideoWindow::~TVideoWindow()
{
    try {
        // Unlinking can raise from the renderer's Stop or Disconnect, and a destructor must not
        // let that out.
        SetFilterGraph(nullptr);
    } catch (...) {
        // Leaving the graph while the program closes; nobody is left to tell.
    }
}

TFilterGraph* TVideoWindow::FilterGraph() const
{
    return graph_;
}

void TVideoWindow::SetFilterGraph(TFilterGraph* graph)
{
    if (graph_ == graph)
        return;
    if (TFilterGraph* old = graph_) {
        old->RemoveEventListener(this);
        // Still linked while the graph asks this window to remove its renderer: the
        // renderer's errors take their text from the graph's engine.
        old->RemoveFilterProvider(this);
        graph_ = nullptr;
    }
    graph_ = graph;
    if (graph) {
        // Inserting into an active graph creates and adds the renderer at once, through
        // NotifyFilter.
        graph->InsertFilterProvider(this);
        graph->InsertEventListener(this);
    }
}

media::ResultCode TVideoWindow::Check(media::ResultCode code) const
{
    if (!media::Failed(code))
        return code;
    // Without a graph or an engine, the fixed standard texts are used.
    const media::MediaEngine* engine = graph_ ? graph_->Engine() : nullptr;
    throw EDirectShowException(engine ? engine->ErrorText(code) : media::StandardErrorText(code), code);
}

// ---- Provider -------------------------------------------------------------------------------

void TVideoWindow::NotifyFilter(FilterOperation operation)
{
    switch (operation) {
    case FilterOperation::Adding:
        if (media::MediaEngine* engine = graph_ ? graph_->Engine() : nullptr) {
            // The renderer can only come from the graph's engine, so a graph without an engine
            // leaves this window without a renderer.
            renderer_ = engine->CreateVideoRenderer();
            if (renderer_)
                renderer_->SetFrameCallback([this] { TakeFrames(); });
        }
        break;
    case FilterOperation::Added: break;
    case FilterOperation::Removing:
        if (renderer_) {
            // Stop comes before Disconnect, and a failed Stop raises before Disconnect is tried.
            Check(renderer_->Stop());
            Check(renderer_->Disconnect());
        }
        break;
    case FilterOperation::Removed:
        // The renderer is released only after the graph has taken it out of the engine.
        renderer_.reset();
        placed_ = false;
        frame_ = QImage();
        update();
        break;
    }
}

// ---- Listener -------------------------------------------------------------------------------

void TVideoWindow::HandleControlEvent(GraphControlEvent event, int)
{
    // The picture is placed only when playback starts with a connected renderer, that is, after a
    // file with a video stream was rendered.
    if (event == GraphControlEvent::Play && renderer_ && renderer_->IsConnected())
        PlaceRenderer();
}

void TVideoWindow::HandleGraphEvent(long code, std::intptr_t, std::intptr_t)
{
    if (!renderer_)
        return;
    if (code == media::kEventPaletteChanged) {
        if (renderer_->IsConnected())
            Check(renderer_->SetWindowPosition(x(), y(), width(), height()));
        PlaceCaption();
    } else if (code == media::kEventRenderDeviceSet) {
        PlaceCaption();
    }
}

// The renderer's picture goes where this control is; from now on its frames are painted.
void TVideoWindow::PlaceRenderer()
{
    Check(renderer_->SetWindowPosition(x(), y(), width(), height()));
    PlaceCaption();
    placed_ = true;
    update();
}

void TVideoWindow::PlaceCaption()
{
    // An empty name sets no caption.
    if (!objectName().isEmpty())
        Check(renderer_->SetCaption(objectName().toStdString()));
}

// ---- Picture -------------------------------------------------------------------------------

void TVideoWindow::TakeFrames()
{
    if (!renderer_)
        return;
    media::VideoFrame frame;
    bool arrived = false;
    // Drains the slot so that only the last frame is kept.
    while (renderer_->TakeFrame(frame))
        arrived = true;
    if (!arrived)
        return;
    frame_ = frame.image;
    framePosition_ = frame.position;
    ++frameSerial_;
    // Frames that arrive before placement are stored, but they are painted only after
    // PlaceRenderer.
    if (placed_)
        update();
}

void TVideoWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!placed_ || frame_.isNull()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    painter.drawImage(rect(), frame_);
    // Each new frame is counted once however often it is repainted, and its stream time is
    // recorded.
    if (paintedSerial_ != frameSerial_) {
        paintedSerial_ = frameSerial_;
        ++paintedFrames_;
        paintedPosition_ = framePosition_;
    }
}

void TVideoWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Not checked: a resize has nobody to report to.
    if (renderer_)
        renderer_->SetWindowPosition(x(), y(), width(), height());
}
