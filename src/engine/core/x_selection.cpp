#include "engine/core/x_selection.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/clock.h"

namespace xselection {
namespace {

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

struct XFreeDeleter {
    void operator()(unsigned char* data) const { XFree(data); }
};
using XData = std::unique_ptr<unsigned char, XFreeDeleter>;

// One request: the connection, the window the owner writes to and the
// names both sides use.
struct Request {
    Display* display;
    Window window;
    Atom selection;
    Atom property;  // where the owner writes the text
    Atom incr;      // the type that says "in pieces"
    double deadlineMs;
};

// Waits for the next event of `type` on the request's window; false once
// the deadline has passed without one.
bool WaitFor(const Request& request, int type, XEvent* event) {
    for (;;) {
        if (XCheckTypedWindowEvent(request.display, request.window, type, event)) return true;
        const double left = request.deadlineMs - platform::MonotonicMs();
        if (left <= 0.0) return false;
        pollfd fd{ConnectionNumber(request.display), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(std::ceil(left)));
    }
}

// The property's value (deleted once read), appended to `out` up to
// `limit` bytes in all. Its type in `type`; false when it holds no 8-bit data.
bool TakeProperty(const Request& request, size_t limit, std::string& out, Atom* type) {
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* raw = nullptr;
    // Lengths go in 32-bit units; one unit more than the room left is enough
    // to know the value was cut.
    const size_t bytesLeft = limit - std::min(limit, out.size());
    const long room = static_cast<long>(bytesLeft / 4 + 1);
    if (XGetWindowProperty(request.display, request.window, request.property, 0, room, True, AnyPropertyType, type,
                           &format, &count, &after, &raw) != Success)
        return false;
    const XData data(raw);
    if (*type == None) return false;  // no such property: the owner wrote nothing
    if (*type == request.incr) return true;
    if (format != 8) return false;    // not text
    if (data) out.append(reinterpret_cast<const char*>(data.get()), std::min<size_t>(count, bytesLeft));
    return true;
}

// The pieces of an INCR transfer, until the owner's empty piece or the limit.
bool TakePieces(const Request& request, size_t limit, std::string& out, Atom* type, std::string* why) {
    // Reading the INCR property deleted it, which told the owner to send
    // the first piece; every piece read and deleted asks for the next.
    for (;;) {
        XEvent event;
        if (!WaitFor(request, PropertyNotify, &event)) {
            *why = "the owner stopped sending its pieces";
            return !out.empty();
        }
        if (event.xproperty.atom != request.property || event.xproperty.state != PropertyNewValue) continue;
        const size_t before = out.size();
        if (!TakeProperty(request, limit, out, type)) {
            // The news of a piece already read (the INCR mark's own, say):
            // the next one comes with an event of its own.
            if (*type == None) continue;
            return !out.empty();
        }
        if (out.size() == before || out.size() >= limit) return true;  // the last piece, or all that fits
    }
}

// Asks for the selection as `target`; false when the owner refused that form.
bool Convert(const Request& request, Atom target, size_t limit, std::string& out, Atom* type, std::string* why) {
    XConvertSelection(request.display, request.selection, target, request.property, request.window, CurrentTime);
    XFlush(request.display);
    XEvent event;
    if (!WaitFor(request, SelectionNotify, &event)) {
        *why = "its owner did not answer in time";
        return false;
    }
    if (event.xselection.property == None) return false;
    if (!TakeProperty(request, limit, out, type)) return false;
    if (*type == request.incr) return TakePieces(request, limit, out, type, why);
    return true;
}

std::string Latin1ToUtf8(const std::string& latin1) {
    std::string utf8;
    for (unsigned char c : latin1) {
        if (c < 0x80) {
            utf8.push_back(static_cast<char>(c));
        } else {
            utf8.push_back(static_cast<char>(0xC0 | (c >> 6)));
            utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return utf8;
}

}  // namespace

void CutUtf8(std::string& text, size_t limitBytes) {
    if (text.size() > limitBytes) text.resize(limitBytes);
    // The last sequence: its lead byte, up to three continuation bytes back.
    size_t lead = text.size();
    while (lead > 0 && text.size() - lead < 4 && (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80) --lead;
    if (lead == 0) {
        text.clear();  // only continuation bytes: nothing whole
        return;
    }
    const unsigned char first = static_cast<unsigned char>(text[lead - 1]);
    const size_t length = first < 0x80 ? 1 : first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
    if (text.size() - (lead - 1) < length) text.resize(lead - 1);
}

std::string ReadText(const std::string& displayName, const char* selection, int timeoutMs, size_t limitBytes,
                     std::string* why) {
    why->clear();
    const DisplayPtr display(XOpenDisplay(displayName.c_str()));
    if (!display) {
        *why = "cannot open display " + displayName;
        return "";
    }
    Display* d = display.get();
    Request request{};
    request.display = d;
    request.selection = XInternAtom(d, selection, False);
    if (XGetSelectionOwner(d, request.selection) == None) return "";  // nobody holds it: nothing to wait for
    // Closing the connection destroys the window with it.
    request.window = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(d, request.window, PropertyChangeMask);
    request.property = XInternAtom(d, "SPINLAP_PASTE", False);
    request.incr = XInternAtom(d, "INCR", False);
    request.deadlineMs = platform::MonotonicMs() + timeoutMs;

    // A byte more than the limit tells a cut character from a whole one.
    const size_t take = limitBytes + 1;
    std::string text;
    Atom type = None;
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    if (Convert(request, utf8, take, text, &type, why)) {
        CutUtf8(text, limitBytes);
        return text;
    }
    if (!why->empty()) return "";
    text.clear();
    if (!Convert(request, XA_STRING, take, text, &type, why)) return "";
    text = Latin1ToUtf8(text);
    CutUtf8(text, limitBytes);
    return text;
}

}  // namespace xselection
