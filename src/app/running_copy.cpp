/*
 * Lets a second process raise the window a running process named in its lock file, or show a short
 * message in a window of its own, each over an X connection opened and closed within the call.
 * WindowLine and WindowOfLine write and read the lock-file line that carries the window id.
 * BringWindowForward checks that the id still names a window with the expected caption before
 * asking for it to be activated. ShowMessageWindow wraps the text, draws it on expose and runs its
 * own event loop until a key, a click, a close request or the deadline.
 */
#include "app/running_copy.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/select.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Used both by the caption check in BringWindowForward and as the message window's name.
constexpr const char* kTitle = "Lapvane";  // the running copy's caption

// A window that vanished between the lock file and the request is no reason
// to end this process: Xlib's default handler would exit.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

// Closes the display on every return path, so each early false below leaves no connection open.
struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayHandle = std::unique_ptr<Display, DisplayCloser>;

// False when the window has no name or the fetch fails; the fetched string is freed only after the
// comparison.
bool HasTitle(Display* display, Window window, const char* title) {
    char* name = nullptr;
    if (!XFetchName(display, window, &name) || !name) return false;
    const bool same = std::strcmp(name, title) == 0;
    XFree(name);
    return same;
}

// The text cut at spaces into lines of at most `width` characters.
std::vector<std::string> Lines(const std::string& text, size_t width) {
    std::vector<std::string> lines;
    std::string line;
    size_t start = 0;
    // Splits at single spaces; a word longer than width is never cut and sits alone on its line.
    // E.g. width 10 and "ab cde fghij": "ab cde" is 6, adding " fghij" makes 12 > 10, so the lines
    // are "ab cde" and "fghij".
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        // Past the space; for the last word this is size() + 1, which ends the loop.
        start = end + 1;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace

// The id in decimal with a trailing newline, the form WindowOfLine reads back.
std::string WindowLine(unsigned long window) { return "window " + std::to_string(window) + "\n"; }

unsigned long WindowOfLine(const std::string& line) {
    const std::string prefix = "window ";
    // A missing prefix, or digits followed by anything but a newline or the end, gives 0. E.g.
    // "window 42\n" gives 42, "window 42x" gives 0.
    if (line.compare(0, prefix.size(), prefix) != 0) return 0;
    char* end = nullptr;
    const unsigned long window = std::strtoul(line.c_str() + prefix.size(), &end, 10);
    return end && (*end == '\n' || *end == '\0') ? window : 0;
}

bool BringWindowForward(unsigned long window) {
    // 0 is what WindowOfLine returns for a line naming no window, so it is refused before a
    // display is opened.
    if (window == 0) return false;
    DisplayHandle display(XOpenDisplay(nullptr));
    if (!display) return false;
    // Installed before using an id that may be stale; the previous handler is restored before the
    // only return after this point.
    XErrorHandler previous = XSetErrorHandler(IgnoreXErrors);
    XWindowAttributes attributes;
    // The attribute query fails for an id that names no window, and the caption is fetched only
    // when it succeeds.
    const bool ours = XGetWindowAttributes(display.get(), window, &attributes) != 0 &&
                      HasTitle(display.get(), window, kTitle);
    if (ours) {
        // The desktop decides what is in front (and may refuse a program
        // that steals the focus), so it is asked the standard way; without a
        // window manager the raise does it.
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display.get(), "_NET_ACTIVE_WINDOW", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = 1;  // a request from an application
        event.xclient.data.l[1] = CurrentTime;
        // Sent to the root window with these masks so that a window manager listening there
        // receives the activation request.
        XSendEvent(display.get(), DefaultRootWindow(display.get()), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XMapRaised(display.get(), window);
        // Waits for the server to process both requests, so errors from a vanished window arrive
        // while IgnoreXErrors is still installed.
        XSync(display.get(), False);
    }
    XSetErrorHandler(previous);
    return ours;
}

bool ShowMessageWindow(const std::string& text, int seconds) {
    DisplayHandle display(XOpenDisplay(nullptr));
    if (!display) return false;
    Display* d = display.get();
    const int screen = DefaultScreen(d);
    // Wrapped at 60 characters into a 440-pixel-wide window whose height grows with the line
    // count: three lines give 2 * 16 + 16 * 3 + 4 = 84 pixels.
    const std::vector<std::string> lines = Lines(text, 60);
    const int lineHeight = 16, margin = 16;
    const int width = 440, height = 2 * margin + lineHeight * static_cast<int>(lines.size()) + 4;
    const int x = (DisplayWidth(d, screen) - width) / 2, y = (DisplayHeight(d, screen) - height) / 2;
    const Window window = XCreateSimpleWindow(d, RootWindow(d, screen), x, y, width, height, 1,
                                              BlackPixel(d, screen), WhitePixel(d, screen));
    XStoreName(d, window, kTitle);
    Atom close = XInternAtom(d, "WM_DELETE_WINDOW", False);
    // With WM_DELETE_WINDOW registered, the close button arrives as a ClientMessage the loop below
    // handles.
    XSetWMProtocols(d, window, &close, 1);
    XSelectInput(d, window, ExposureMask | KeyPressMask | ButtonPressMask);
    XMapRaised(d, window);
    XFlush(d);

    const GC gc = DefaultGC(d, screen);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    bool done = false;
    while (!done) {
        // Drains every queued event before waiting, since select sees only data still on the
        // socket, not events Xlib has already read into its queue.
        while (!done && XPending(d)) {
            XEvent event;
            XNextEvent(d, &event);
            // Redraws only on the last of a series of expose events (count 0), drawing all lines
            // each time.
            if (event.type == Expose && event.xexpose.count == 0) {
                for (size_t i = 0; i < lines.size(); ++i)
                    XDrawString(d, window, gc, margin, margin + lineHeight * static_cast<int>(i + 1), lines[i].c_str(),
                                static_cast<int>(lines[i].size()));
            } else if (event.type == KeyPress || event.type == ButtonPress ||
                       (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == close)) {
                done = true;
            }
        }
        // A deadline already passed, as with seconds of 0 or less, ends the loop after the first
        // round of events.
        const auto left = deadline - std::chrono::steady_clock::now();
        if (done || left <= std::chrono::steady_clock::duration::zero()) break;
        // Wait for the server or the deadline, whichever comes first.
        const auto micro = std::chrono::duration_cast<std::chrono::microseconds>(left).count();
        // Splits the time left into select's seconds and microseconds, e.g. 2500000 microseconds
        // become 2 and 500000.
        timeval timeout{static_cast<time_t>(micro / 1000000), static_cast<suseconds_t>(micro % 1000000)};
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(ConnectionNumber(d), &readable);
        // Wakes on server data or at the timeout; either way the loop drains events and recomputes
        // the time left.
        select(ConnectionNumber(d) + 1, &readable, nullptr, nullptr, &timeout);
    }
    XDestroyWindow(d, window);
    XSync(d, False);
    return true;
}
