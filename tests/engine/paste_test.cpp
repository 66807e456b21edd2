// Pasting: the engine reads the X selections that another client owns, as a
// paste from any other program would find them.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <thread>

#include "engine/core/x_selection.h"
#include "support/engine_fixture.h"

namespace enginetest {
namespace {

// The program whose text is copied: another X client that owns a selection
// and answers requests for it on a thread of its own.
class SelectionOwner {
public:
    enum Form {
        kUtf8,       // UTF8_STRING in one property
        kPieces,     // UTF8_STRING in 4 KiB pieces (INCR), as large texts come
        kLatin1,     // STRING only, as old programs offer it
        kSilent,     // owns the selection and never answers
    };

    SelectionOwner(const char* selection, std::string text, Form form) : m_text(std::move(text)), m_form(form) {
        m_display = XOpenDisplay(nullptr);
        if (!m_display) return;
        m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
        m_selection = XInternAtom(m_display, selection, False);
        m_utf8 = XInternAtom(m_display, "UTF8_STRING", False);
        m_incr = XInternAtom(m_display, "INCR", False);
        XSetSelectionOwner(m_display, m_selection, m_window, CurrentTime);
        m_owns = XGetSelectionOwner(m_display, m_selection) == m_window;
        m_stop = eventfd(0, EFD_CLOEXEC);
        m_thread = std::thread([this] { Run(); });
    }
    ~SelectionOwner() {
        if (m_thread.joinable()) {
            const uint64_t one = 1;
            (void)!write(m_stop, &one, sizeof one);
            m_thread.join();
        }
        if (m_stop >= 0) close(m_stop);
        if (m_display) XCloseDisplay(m_display);
    }
    bool Owns() const { return m_owns; }

private:
    void Run() {
        // A reader that gives up closes its window: writing there fails, and
        // that is no reason to end the test program.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        for (;;) {
            while (XPending(m_display)) {
                XEvent event;
                XNextEvent(m_display, &event);
                if (event.type == SelectionRequest) Answer(event.xselectionrequest);
                if (event.type == PropertyNotify && event.xproperty.state == PropertyDelete &&
                    event.xproperty.window == m_requestor && event.xproperty.atom == m_property)
                    SendPiece();
            }
            pollfd fds[2] = {{ConnectionNumber(m_display), POLLIN, 0}, {m_stop, POLLIN, 0}};
            poll(fds, 2, -1);
            if (fds[1].revents) return;
        }
    }
    void Answer(const XSelectionRequestEvent& request) {
        if (m_form == kSilent) return;
        const Atom wanted = m_form == kLatin1 ? XA_STRING : m_utf8;
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = request.requestor;
        reply.xselection.selection = request.selection;
        reply.xselection.target = request.target;
        reply.xselection.time = request.time;
        reply.xselection.property = None;  // refused, unless the form is ours
        if (request.target == wanted) {
            reply.xselection.property = request.property;
            if (m_form == kPieces) {
                m_requestor = request.requestor;
                m_property = request.property;
                m_sent = 0;
                XSelectInput(m_display, m_requestor, PropertyChangeMask);
                const long size = static_cast<long>(m_text.size());
                XChangeProperty(m_display, request.requestor, request.property, m_incr, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(&size), 1);
            } else {
                XChangeProperty(m_display, request.requestor, request.property, wanted, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(m_text.data()), static_cast<int>(m_text.size()));
            }
        }
        XSendEvent(m_display, request.requestor, False, 0, &reply);
        XFlush(m_display);
    }
    // The next piece of an INCR transfer; the empty one ends it.
    void SendPiece() {
        const size_t size = std::min<size_t>(4096, m_text.size() - m_sent);
        XChangeProperty(m_display, m_requestor, m_property, m_utf8, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(m_text.data() + m_sent), static_cast<int>(size));
        m_sent += size;
        if (size == 0) m_requestor = None;
        XFlush(m_display);
    }

    std::string m_text;
    Form m_form;
    Display* m_display = nullptr;  // ours; the thread's alone once it runs
    Window m_window = None;
    Atom m_selection = None, m_utf8 = None, m_incr = None;
    bool m_owns = false;
    Window m_requestor = None;  // the reader of a transfer in pieces
    Atom m_property = None;
    size_t m_sent = 0;
    int m_stop = -1;
    std::thread m_thread;
};

// Nobody owns the selection any more, as after its owner quit.
void ClearSelection(const char* selection) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XSetSelectionOwner(display, XInternAtom(display, selection, False), None, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
}

TEST(PasteTest, TheClipboardThenThePrimarySelection) {
    QVX_main& engine = Engine();
    const std::string text = "Solve \xE2\x9C\x93 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x99\x82\nline two";  // ✓ 日本 🙂
    struct Case {
        const char* what;
        const char* owned;  // the selection that has an owner, null for none
        SelectionOwner::Form form;
        std::string offered, pasted;
    };
    const Case cases[] = {
        {"CLIPBOARD", "CLIPBOARD", SelectionOwner::kUtf8, text, text},
        {"PRIMARY when CLIPBOARD has no owner", "PRIMARY", SelectionOwner::kUtf8, "primary text", "primary text"},
        {"in pieces", "CLIPBOARD", SelectionOwner::kPieces, std::string(10000, 'p') + "end", std::string(10000, 'p') + "end"},
        {"Latin-1 from an old program", "CLIPBOARD", SelectionOwner::kLatin1, "caf\xE9", "caf\xC3\xA9"},
        {"an owner that never answers", "CLIPBOARD", SelectionOwner::kSilent, "unsaid", ""},
        {"neither has an owner", nullptr, SelectionOwner::kUtf8, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearSelection("CLIPBOARD");
        ClearSelection("PRIMARY");
        std::unique_ptr<SelectionOwner> owner;
        if (c.owned) {
            owner = std::make_unique<SelectionOwner>(c.owned, c.offered, c.form);
            ASSERT_TRUE(owner->Owns());
        }
        const size_t mark = LogMark();
        const std::string pasted = engine.Input_PasteText();
        EXPECT_TRUE(pasted == c.pasted) << pasted.size() << " bytes pasted, " << c.pasted.size() << " expected";
        if (c.form == SelectionOwner::kSilent) {
            bool logged = false;
            for (const std::string& line : LogSince(mark)) logged = logged || line.find("did not answer") != std::string::npos;
            EXPECT_TRUE(logged);
        }
    }
    // An owner on both: CLIPBOARD wins.
    SelectionOwner clipboard("CLIPBOARD", "copied", SelectionOwner::kUtf8);
    SelectionOwner primary("PRIMARY", "selected", SelectionOwner::kUtf8);
    EXPECT_STREQ("copied", engine.Input_PasteText());
}

TEST(PasteTest, ABigTextIsCutAtTheLimitOnAWholeCharacter) {
    // Three-byte characters across the limit, sent in pieces.
    std::string text;
    while (text.size() < kPasteLimitBytes + 5000) text += "\xE6\x97\xA5";  // 日
    for (SelectionOwner::Form form : {SelectionOwner::kUtf8, SelectionOwner::kPieces}) {
        SCOPED_TRACE(form);
        ClearSelection("CLIPBOARD");
        SelectionOwner owner("CLIPBOARD", text, form);
        ASSERT_TRUE(owner.Owns());
        const std::string pasted = Engine().Input_PasteText();
        EXPECT_EQ(kPasteLimitBytes / 3 * 3, pasted.size());
        EXPECT_TRUE(text.compare(0, pasted.size(), pasted) == 0);
    }
    ClearSelection("CLIPBOARD");
}

TEST(PasteTest, CuttingUtf8KeepsWholeCharacters) {
    struct Case {
        std::string text;
        size_t limit;
        std::string kept;
    };
    const Case cases[] = {
        {"abc", 5, "abc"},
        {"abc", 2, "ab"},
        {"a\xC3\xA9", 2, "a"},                           // é cut after its first byte
        {"a\xC3\xA9", 3, "a\xC3\xA9"},
        {"\xF0\x9F\x99\x82x", 3, ""},                     // 🙂 cut inside
        {"\xF0\x9F\x99\x82x", 4, "\xF0\x9F\x99\x82"},
        {"\xE6\x97\xA5\xE6\x97\xA5", 5, "\xE6\x97\xA5"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        xselection::CutUtf8(text, c.limit);
        EXPECT_EQ(c.kept, text) << c.text << " to " << c.limit;
    }
}

}  // namespace
}  // namespace enginetest
