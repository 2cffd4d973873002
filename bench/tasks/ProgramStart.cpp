/*
 * Times the real program's start under a private Xvfb server. XServer finds a free display, starts
 * Xvfb on it, waits until an xcb client can connect, and stops the server in its destructor. In
 * each round, StartOnce connects as a client that watches the root window, then launches the
 * program with the list file on that display. It records when the first top-level window is mapped
 * and when that window gets its first Expose. It then asks the window to close the way a window
 * manager does and waits for the program to exit. MeasureProgramStart stops at the first round
 * with a problem.
 */
#include "ProgramStart.h"

#include "../QtBench.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

#include <poll.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

using namespace bench;

namespace {

// An X server of the bench's own on a free display, ended with the bench.
class XServer {
public:
    // Xvfb is terminated first and killed only if it has not finished within 5 s.
    ~XServer()
    {
        if (xvfb_.state() != QProcess::NotRunning) {
            xvfb_.terminate();
            if (!xvfb_.waitForFinished(5000))
                xvfb_.kill();
        }
    }

    // Tries displays :90 to :129, skipping any display that has a socket or a lock file in /tmp.
    // For each candidate it tries to connect every 50 ms for up to 10 s while Xvfb keeps running.
    // If the server never answers, it is killed and the next display is tried. A process that does
    // not start within 5 s ends the search.
    bool Start(std::string& problem)
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (program.isEmpty()) {
            problem = "Xvfb was not found";
            return false;
        }
        // Xvfb's output is discarded so it does not mix with the bench's lines.
        xvfb_.setStandardOutputFile(QProcess::nullDevice());
        xvfb_.setStandardErrorFile(QProcess::nullDevice());
        for (int n = 90; n < 130; ++n) {
            if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) ||
                QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                continue;
            display_ = QStringLiteral(":%1").arg(n);
            // -noreset keeps the server's state when its last client disconnects, which happens
            // after every round. -nolisten tcp leaves only the local socket.
            xvfb_.start(program, {display_, "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"});
            if (!xvfb_.waitForStarted(5000))
                break;
            for (int waited = 0; waited < 10000 && xvfb_.state() == QProcess::Running; waited += 50) {
                // xcb_connect returns a connection object even when it fails, so the connection is
                // disconnected in both cases.
                xcb_connection_t* connection = xcb_connect(display_.toLatin1().constData(), nullptr);
                const bool answers = xcb_connection_has_error(connection) == 0;
                xcb_disconnect(connection);
                if (answers)
                    return true;
                QThread::msleep(50);
            }
            // Another server took the display meanwhile: the next one.
            if (xvfb_.state() != QProcess::NotRunning) {
                xvfb_.kill();
                xvfb_.waitForFinished(5000);
            }
        }
        problem = "Xvfb could not be started";
        return false;
    }

    const QString& Display() const { return display_; }

private:
    QProcess xvfb_;
    QString display_;
};

// A time of -1 means that point was never reached.
struct StartTimes {
    double mappedSecs = -1;
    double exposedSecs = -1;
    std::string title;  // of the window mapped, to show that it is the main window
    std::string problem;
};

// only_if_exists is 0, so the atom is created if the server lacks it, and a failed request yields
// XCB_ATOM_NONE. Replies are allocated by xcb and released with free, including a null reply.
xcb_atom_t Atom(xcb_connection_t* x, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// The length is given in 32-bit units, so at most 1024 bytes of WM_NAME are read. A window with no
// name gives an empty string.
std::string WindowTitle(xcb_connection_t* x, xcb_window_t window)
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        x, xcb_get_property(x, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
    std::string title;
    if (reply)
        title.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                     static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    std::free(reply);
    return title;
}

// The window manager's request to close a window, as its close button sends it.
void AskToClose(xcb_connection_t* x, xcb_window_t window)
{
    // Built as the WM_DELETE_WINDOW client message of the WM_PROTOCOLS protocol. With an empty
    // event mask and no propagation, the server delivers it to the client that created the window.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atom(x, "WM_PROTOCOLS");
    message.data.data32[0] = Atom(x, "WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(x, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(x);
}

// Starts the program and watches the root window: the first top-level window mapped is
// the main window (the program shows nothing before it). Exposure is asked for on every
// new top-level window as soon as the server reports it, before the program maps it.
StartTimes StartOnce(const QString& display, const QString& program, const QString& listFile)
{
    StartTimes times;
    xcb_connection_t* x = xcb_connect(display.toLatin1().constData(), nullptr);
    if (xcb_connection_has_error(x)) {
        xcb_disconnect(x);
        times.problem = "no connection to Xvfb";
        return times;
    }
    // Substructure notification on the root reports the CreateNotify and MapNotify of every
    // top-level window.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const uint32_t rootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &rootMask);
    std::free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));  // the server has it

    QProcess clipvane;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    clipvane.setProcessEnvironment(environment);
    clipvane.setStandardOutputFile(QProcess::nullDevice());
    clipvane.setStandardErrorFile(QProcess::nullDevice());

    // The root mask was set and confirmed by a round trip before this start, so the program's
    // first window cannot appear unnoticed.
    const Clock::time_point start = Clock::now();
    clipvane.start(program, {listFile});
    xcb_window_t window = XCB_WINDOW_NONE;
    const int fd = xcb_get_file_descriptor(x);
    for (;;) {
        // 15 s for the window, then 2 s for its Expose.
        const double limit = window == XCB_WINDOW_NONE ? 15 : times.mappedSecs + 2;
        // The loop ends on Expose, on timeout, or on a broken connection. With no event queued, it
        // polls the socket for the time left plus 1 ms, so 0.0004 s left still waits 1 ms instead
        // of spinning.
        const double left = limit - SecondsSince(start);
        if (times.exposedSecs >= 0 || left <= 0 || xcb_connection_has_error(x))
            break;
        xcb_generic_event_t* event = xcb_poll_for_event(x);
        if (!event) {
            pollfd ready{fd, POLLIN, 0};
            poll(&ready, 1, static_cast<int>(left * 1000) + 1);
            continue;
        }
        // The high bit of response_type marks events sent with SendEvent; masking it off handles
        // those like events from the server.
        switch (event->response_type & 0x7f) {
        case XCB_CREATE_NOTIFY: {
            const auto* created = reinterpret_cast<const xcb_create_notify_event_t*>(event);
            // Override-redirect windows, such as popups that bypass the window manager, are
            // skipped here and again at MapNotify.
            if (!created->override_redirect) {
                const uint32_t mask = XCB_EVENT_MASK_EXPOSURE;
                xcb_change_window_attributes(x, created->window, XCB_CW_EVENT_MASK, &mask);
                xcb_flush(x);
            }
            break;
        }
        case XCB_MAP_NOTIFY: {
            const auto* mapped = reinterpret_cast<const xcb_map_notify_event_t*>(event);
            // Keeping only events whose event window is the root limits this to top-level windows.
            // Once the first one is taken, later maps are ignored, and so are Exposes of other
            // windows.
            if (window == XCB_WINDOW_NONE && mapped->event == root && !mapped->override_redirect) {
                window = mapped->window;
                times.mappedSecs = SecondsSince(start);
            }
            break;
        }
        case XCB_EXPOSE:
            if (reinterpret_cast<const xcb_expose_event_t*>(event)->window == window && window != XCB_WINDOW_NONE)
                times.exposedSecs = SecondsSince(start);
            break;
        default: break;
        }
        std::free(event);
    }

    if (window == XCB_WINDOW_NONE)
        times.problem =
            clipvane.state() == QProcess::NotRunning ? "the program ended without a window" : "no window within 15 s";
    else {
        // The title is read before the close request, while the window still exists.
        times.title = WindowTitle(x, window);
        AskToClose(x, window);
    }
    // Without a window the program gets no time to exit and is killed if it is still running. With
    // a window it has 20 s to exit after the close request.
    if (!clipvane.waitForFinished(window == XCB_WINDOW_NONE ? 0 : 20000)) {
        if (times.problem.empty())
            times.problem = "the program did not end within 20 s of its window's close";
        clipvane.kill();
        clipvane.waitForFinished(5000);
    }
    xcb_disconnect(x);
    return times;
}

}  // namespace

std::vector<std::string> MeasureProgramStart(const QString& programDir, const QString& listFile, int fileCount,
                                             int rounds)
{
    XServer server;
    std::string problem;
    if (!server.Start(problem))
        return {Format("the real program's start with %d files was not measured: %s", fileCount, problem.c_str())};

    std::vector<double> mapped, exposed;
    for (int round = 0; round < rounds; ++round) {
        const StartTimes times = StartOnce(server.Display(), programDir + "/clipvane", listFile);
        if (!times.problem.empty())
            return {
                Format("the real program with %d files, round %d: %s", fileCount, round + 1, times.problem.c_str())};
        mapped.push_back(times.mappedSecs);
        // A round without an Expose still counts toward the mapped median. The exposed median
        // covers only the rounds that saw one, and their number is reported.
        if (times.exposedSecs >= 0)
            exposed.push_back(times.exposedSecs);
        Say(Format("clipvane with a list of %d files under Xvfb, round %d: window \"%s\" mapped %.3f s, exposed %s",
                   fileCount, round + 1, times.title.c_str(), times.mappedSecs,
                   times.exposedSecs >= 0 ? Format("%.3f s", times.exposedSecs).c_str() : "(Expose not seen)"));
    }
    return {Format("clipvane with a list of %d files under Xvfb: window mapped %.3f s, exposed %.3f s after the "
                   "program's start (medians over %d rounds; %zu Expose seen; target < 1 s)",
                   fileCount, Median(mapped), Median(exposed), rounds, exposed.size())};
}
