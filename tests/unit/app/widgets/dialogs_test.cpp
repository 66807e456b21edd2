// CDialogConfirmation and CComments: answers, keys against the mouse, the
// edited text and what reaches the notch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/widgets/comments.h"
#include "base/utf8.h"
#include "app/widgets/dialog_confirmation.h"
#include "support/widget_fixture.h"

namespace {

// Both dialogs: a dimmer, a frame, a text box, a font and two buttons of
// 110 x 32 at (284, 344) and (406, 344).
std::string DialogScript(const char* first, const char* second) {
    // Starting from an empty std::string makes every + a string concatenation. Otherwise the first
    // + would add a const char* to a literal. The buttons cover x 284..394 and 406..516, and y
    // 344..376.
    return std::string() +
           "Sprite \"sprBlack\" {\n  texture = \"dimmer.png\"\n  rect = 0, 0, 800, 600\n}\n"
           "Sprite \"sprDialog\" {\n  texture = \"dialog.png\"\n  rect = 0, 0, 420, 180\n  position = 190, 210\n}\n"
           "Sprite \"textBox\" {\n  rect = 210, 256, 380, 64\n}\n"
           "FontX \"fntTitle\" {\n  filename = \"font.ttf\"\n  size = 15\n  color = \"FFE6E9EE\"\n}\n"
           "Animation \"" + first + "\" {\n  texture = \"button.png\"\n  rect = 0, 0, 110, 32\n  frames = 3\n"
           "  position = 284, 344\n}\n"
           "Animation \"" + second + "\" {\n  texture = \"button.png\"\n  rect = 0, 0, 110, 32\n  frames = 3\n"
           "  position = 406, 344\n}\n";
}

// These points fall inside those rects: x 300 is on the first button, x 420 on the second, and y
// 360 on both. The point (100, 100) is on neither button.
constexpr float kFirstX = 300, kSecondX = 420, kButtonY = 360, kAwayX = 100, kAwayY = 100;
constexpr int kReturn = 13, kEscape = 27, kBackspace = 8, kDelete = 127;
constexpr uint32_t kTextColor = 0xFFE6E9EEu;

class DialogTest : public WidgetFixture {
protected:
    // Each frame advances the clock by 0.0625 s, that is 1/16 s, so eight frames make the half
    // second the caret-blink tests count on. Both dialogs load the same layout under their own
    // resource paths; only the button names differ.
    void SetUp() override {
        WidgetFixture::SetUp();
        engine.files["res/confirmation/resources"] = DialogScript("btnYes", "btnNo");
        engine.files["res/comments/resources"] = DialogScript("btnOk", "btnCancel");
        engine.textureSizes["dimmer.png"] = {1024, 1024};
        engine.textureSizes["dialog.png"] = {512, 256};
        engine.textureSizes["button.png"] = {512, 32};
        engine.delta = 0.0625f;
    }
    // Both singletons are destroyed before the fixture's own teardown. The next test then gets new
    // instances rather than ones left shown or half edited.
    void TearDown() override {
        CDialogConfirmation::DestroyInstance();
        CComments::DestroyInstance();
        WidgetFixture::TearDown();
    }
    // Sets up one frame's input; the caller runs the dialog's Update, then EndFrame.
    void Input(float x, float y, bool left, int key = 0, int chr = 0) {
        // The held keys are rebuilt each frame, so the left button counts as down only on frames
        // that pass left = true. A release is a true frame followed by a false one.
        engine.cursorX = x;
        engine.cursorY = y;
        engine.heldKeys.clear();
        if (left) engine.heldKeys.insert(KEY_MOUSE_LEFT);
        // The same key goes to both the pressed and the stroke slot. The typed character is
        // separate, so Edit can send a key with no character.
        engine.pressedKey = key;
        engine.strokeKey = key;
        engine.typedChar = chr;
    }
    // Ask passes the key as the typed character too, and returns the dialog's answer for that
    // frame.
    int Ask(float x, float y, bool left, int key = 0) {
        Input(x, y, left, key, key);
        int answer = CDialogConfirmation::Instance()->Update();
        engine.EndFrame();
        return answer;
    }
    // Edit returns whether Update reported that the comments dialog closed on this frame.
    bool Edit(float x, float y, bool left, int key, int chr) {
        Input(x, y, left, key, chr);
        bool closed = CComments::Instance()->Update();
        engine.EndFrame();
        return closed;
    }
    // The cursor is kept off both buttons, so only the key or character acts.
    bool Type(int chr) { return Edit(kAwayX, kAwayY, false, chr, chr); }
};

// ---- Confirmation ---------------------------------------------------------------

TEST_F(DialogTest, ConfirmationAnswersWithItsButtons) {
    // A click answers only on its release. The hover frame and the press frame both return 0, and
    // the third frame returns kYes or kNo.
    CDialogConfirmation* dialog = CDialogConfirmation::Instance();
    EXPECT_FALSE(dialog->IsVisible());
    dialog->Show(2, "Exit from timer?");
    EXPECT_TRUE(dialog->IsVisible());
    EXPECT_EQ(dialog->GetKind(), 2);

    struct Case { float x; int answer; };
    for (const Case& c : {Case{kFirstX, CDialogConfirmation::kYes}, Case{kSecondX, CDialogConfirmation::kNo}}) {
        // This first frame puts the cursor over the button with nothing held, before the press.
        EXPECT_EQ(Ask(c.x, kButtonY, false), 0);
        EXPECT_EQ(Ask(c.x, kButtonY, true), 0);  // pressed, not yet released
        EXPECT_EQ(Ask(c.x, kButtonY, false), c.answer);
        // The dialog does not hide itself.
        EXPECT_TRUE(dialog->IsVisible());
    }
    // Unanswered frames answer 0.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Ask(kAwayX, kAwayY, false, 'x'), 0);
}

// Each case ends with the mouse released over a button on the same frame as the key. The key
// decides even when the release would click the other button.
TEST_F(DialogTest, ReturnAndEscapeWinOverTheMouse) {
    CDialogConfirmation* dialog = CDialogConfirmation::Instance();
    dialog->Show(0, "Delete notch?");
    struct Case { int key; float releasedOver; int answer; };
    const Case cases[] = {
        {kReturn, kSecondX, CDialogConfirmation::kYes},  // released over "No"
        {kEscape, kFirstX, CDialogConfirmation::kNo},    // released over "Yes"
        {kReturn, kAwayX, CDialogConfirmation::kYes},
        {kEscape, kAwayX, CDialogConfirmation::kNo},
    };
    for (const Case& c : cases) {
        Ask(c.releasedOver, kButtonY, false);
        Ask(c.releasedOver, kButtonY, true);
        // Return gives kYes and Escape gives kNo, whatever the cursor releases over.
        EXPECT_EQ(Ask(c.releasedOver, kButtonY, false, c.key), c.answer) << c.key;
    }
}

// A press that began in an earlier showing must not complete a click in the next one, whether the
// button came up while hidden or is still down.
TEST_F(DialogTest, AReshownDialogAnswersOnlyToInputMadeWhileItIsShown) {
    CDialogConfirmation* dialog = CDialogConfirmation::Instance();
    struct Case {
        const char* what;
        int key;              // answers the first showing while the button is down on "Yes"
        bool heldAtReshow;    // the button is still down when the dialog shows again
    };
    const Case cases[] = {
        {"Return, button released while hidden", kReturn, false},
        {"Escape, button released while hidden", kEscape, false},
        {"Return, button still held at the next showing", kReturn, true},
        {"Escape, button still held at the next showing", kEscape, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialog->Show(0, "Delete notch?");
        Ask(kFirstX, kButtonY, false);
        Ask(kFirstX, kButtonY, true);  // pressed on "Yes"
        // The key answers while the button is still down over "Yes", so that press is left
        // unfinished when the dialog hides.
        EXPECT_NE(Ask(kFirstX, kButtonY, true, c.key), 0);
        dialog->Show(0, nullptr);
        // This hidden frame is never passed to Update. It only sets the button to up or held
        // before the next showing.
        Input(kFirstX, kButtonY, c.heldAtReshow);
        engine.EndFrame();

        dialog->Show(0, "Delete notch?");
        if (c.heldAtReshow) {
            // The first frame after reshowing still has the button down. It must not answer, and
            // neither may the releases that follow.
            EXPECT_EQ(Ask(kFirstX, kButtonY, true), 0);
        }
        for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(Ask(kFirstX, kButtonY, false), 0) << frame;
        // A click made now answers.
        EXPECT_EQ(Ask(kSecondX, kButtonY, true), 0);
        // A press and release made entirely during this showing answers normally, here with kNo.
        EXPECT_EQ(Ask(kSecondX, kButtonY, false), CDialogConfirmation::kNo);
        dialog->Show(0, nullptr);
    }
}

TEST_F(DialogTest, ShowWithNullHidesKeepsTheQuestionAndStoresTheKind) {
    CDialogConfirmation* dialog = CDialogConfirmation::Instance();
    // Show with a null question hides the dialog but still takes the new kind, 7, and keeps the
    // earlier question.
    dialog->Show(1, "Export session to HTML and start new one?");
    dialog->Show(7, nullptr);
    EXPECT_FALSE(dialog->IsVisible());
    EXPECT_EQ(dialog->GetKind(), 7);
    EXPECT_EQ(dialog->GetMessage(), "Export session to HTML and start new one?");
    // Hidden: no answer and nothing drawn, whatever the keys.
    EXPECT_EQ(Ask(kFirstX, kButtonY, false, kReturn), 0);
    engine.ClearDrawn();
    dialog->Render();
    EXPECT_TRUE(engine.quads.empty());
}

TEST_F(DialogTest, ConfirmationDrawsDimmerFrameQuestionAndButtons) {
    CDialogConfirmation* dialog = CDialogConfirmation::Instance();
    // Quads come in this order: dimmer, frame, question, then the two buttons.
    dialog->Show(0, "100% sure?");
    engine.ClearDrawn();
    dialog->Render();
    ASSERT_GE(engine.quads.size(), 4u);
    EXPECT_FLOAT_EQ(engine.quads[0].v[0].x, 0);  // the dimmer at its (default) place
    EXPECT_FLOAT_EQ(engine.quads[1].v[0].x, 190);
    EXPECT_FLOAT_EQ(engine.quads[1].v[0].y, 210);
    // The question as written: a "%" is text, not a format.
    Drawn text = QuadsOfColor(kTextColor);
    // The ten-character question gives ten quads in the text colour; a "%" read as a format would
    // change that count.
    EXPECT_EQ(text.count, 10);
    // The box spans x 210 to 590, so its centre is 210 + 190 = 400. The text must lie within 40
    // pixels of the box's top edge at 256.
    EXPECT_NEAR(text.CentreX(), 210 + 190, 3);  // centred in the box
    EXPECT_GE(text.y1, 256);
    EXPECT_LT(text.y2, 256 + 40);  // at the top of the box
    // The two buttons come last, at their places.
    const Quad& no = engine.quads.back();
    // The second to last quad is the first button at x 284, and the last is the second button at
    // (406, 344).
    const Quad& yes = engine.quads[engine.quads.size() - 2];
    EXPECT_FLOAT_EQ(yes.v[0].x, 284);
    EXPECT_FLOAT_EQ(no.v[0].x, 406);
    EXPECT_FLOAT_EQ(no.v[0].y, 344);
}

// ---- Comments ------------------------------------------------------------------

class CommentsTest : public DialogTest {
protected:
    // Each test starts with three notches, at times 10, 11 and 12, all with the comment "old".
    // Attaching the session lets CComments read and write those notches.
    void SetUp() override {
        DialogTest::SetUp();
        for (int i = 0; i < 3; ++i) {
            Notch notch;
            notch.time = 10.0f + static_cast<float>(i);
            notch.scramble = "R U";
            notch.comments = "old";
            session.notches.push_back(notch);
        }
        CProfileData::Instance()->Attach(&session);
    }
    using Stroke = FakeEngine::Stroke;
    // A stroke is {key, character, modifiers}. Key sends a key with no character; Char sends a
    // character with no modifiers.
    static Stroke Key(int key, int modifiers = 0) { return {key, 0, modifiers}; }
    // A character as SDL types it; beyond ASCII the key is one of SDL's "world" keys.
    static Stroke Char(char16_t unit) { return {unit < 128 ? unit : 200, unit, 0}; }
    static std::vector<Stroke> Chars(const std::u16string& text) {
        std::vector<Stroke> strokes;
        for (char16_t unit : text) strokes.push_back(Char(unit));
        return strokes;
    }
    // One frame in which all `strokes` arrive, as a burst between two frames.
    bool Frame(const std::vector<Stroke>& strokes) {
        Input(kAwayX, kAwayY, false);
        engine.TypeInOneFrame(strokes);
        const bool closed = CComments::Instance()->Update();
        engine.EndFrame();
        return closed;
    }
    // Opens notch 0 with `text` as its comment, the caret at its end.
    CComments* Open(const std::u16string& text) {
        session.notches[0].comments = utf8::Utf16ToUtf8(text);
        CComments::Instance()->Show(0);
        return CComments::Instance();
    }
    PuzzleSession session;
};

// Backspace and Delete also carry their character codes 8 and 127. Paste is Ctrl with V and
// character 22, and Enter carries 13.
const FakeEngine::Stroke kLeft{KEY_LEFT, 0, 0}, kRight{KEY_RIGHT, 0, 0}, kHome{KEY_HOME, 0, 0},
    kEnd{KEY_END, 0, 0}, kBack{KEY_BACKSPACE, 8, 0}, kDel{KEY_DELETE, 127, 0}, kPaste{KEY_V, 22, KEYMOD_CTRL},
    kEnter{KEY_RETURN, 13, 0};
constexpr char16_t kHigh = 0xD83D, kLow = 0xDE42;  // 🙂 as SDL types it
// One code point of two UTF-16 units. The tests expect kHigh typed then kLow to yield exactly this
// string.
const std::u16string kSmile = u"\U0001F642";

TEST_F(CommentsTest, TypingThenReturnStoresTheText) {
    CComments* dialog = CComments::Instance();
    session.notches[1].comments.clear();
    dialog->Show(1);
    EXPECT_TRUE(dialog->IsVisible());
    // 'c' is typed and then removed by Backspace, leaving "ab". The notch keeps its empty comment
    // until Return.
    EXPECT_FALSE(Type('a'));
    EXPECT_FALSE(Type('b'));
    EXPECT_FALSE(Type('c'));
    EXPECT_FALSE(Type(kBackspace));
    EXPECT_EQ(dialog->GetEditText(), u"ab");
    EXPECT_EQ(session.notches[1].comments, "");  // nothing stored while editing
    EXPECT_TRUE(Type(kReturn));
    EXPECT_FALSE(dialog->IsVisible());
    // Only Return stores; notch 0 is untouched, and a closed dialog ignores further typing.
    EXPECT_TRUE(dialog->StoredOnClose());
    EXPECT_EQ(session.notches[1].comments, "ab");
    EXPECT_EQ(session.notches[0].comments, "old");
    // Closed: updates do nothing.
    EXPECT_FALSE(Type('z'));
    EXPECT_EQ(session.notches[1].comments, "ab");
}

TEST_F(CommentsTest, OkStoresAndAnEmptyTextClearsTheComment) {
    CComments* dialog = CComments::Instance();
    dialog->Show(2);
    EXPECT_EQ(dialog->GetEditText(), u"old");
    // Three Backspaces clear the three letters of "old". The extra Backspace and Delete on an
    // empty text leave it empty.
    for (int i = 0; i < 3; ++i) Type(kBackspace);
    EXPECT_EQ(dialog->GetEditText(), u"");
    Type(kBackspace);  // nothing left to remove
    Type(kDelete);
    Edit(kFirstX, kButtonY, false, 0, 0);
    Edit(kFirstX, kButtonY, true, 0, 0);
    // Hover, press, then release on OK closes the dialog and stores the empty text, clearing the
    // comment.
    EXPECT_TRUE(Edit(kFirstX, kButtonY, false, 0, 0));
    EXPECT_EQ(session.notches[2].comments, "");
}

TEST_F(CommentsTest, EscapeAndCancelKeepTheOldComment) {
    CComments* dialog = CComments::Instance();
    struct Case { const char* what; bool byEscape; float releasedOver; };
    const Case cases[] = {
        {"Escape", true, kAwayX},
        {"Escape while OK is clicked", true, kFirstX},
        {"Cancel", false, kSecondX},
    };
    // Each case types "xy" and then closes without storing. Escape wins even when it arrives on
    // the frame that releases over OK.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialog->Show(0);
        Type('x');
        Type('y');
        Edit(c.releasedOver, kButtonY, false, 0, 0);
        Edit(c.releasedOver, kButtonY, true, 0, 0);
        bool closed = c.byEscape ? Edit(c.releasedOver, kButtonY, false, kEscape, kEscape)
                                 : Edit(c.releasedOver, kButtonY, false, 0, 0);
        EXPECT_TRUE(closed);
        EXPECT_FALSE(dialog->IsVisible());
        EXPECT_FALSE(dialog->StoredOnClose());
        EXPECT_EQ(session.notches[0].comments, "old");
    }
}

TEST_F(CommentsTest, AReshownDialogDoesNotCloseOnAClickOfItsFormerShowing) {
    CComments* dialog = CComments::Instance();
    for (bool heldAtReshow : {false, true}) {
        SCOPED_TRACE(heldAtReshow ? "button still held" : "button released while hidden");
        dialog->Show(0);
        Edit(kFirstX, kButtonY, false, 0, 0);
        Edit(kFirstX, kButtonY, true, 0, 0);  // pressed on "OK"
        // Escape closes the dialog on the frame where the button is still down over OK, leaving
        // that press unfinished.
        ASSERT_TRUE(Edit(kFirstX, kButtonY, true, kEscape, kEscape));
        Input(kFirstX, kButtonY, heldAtReshow);
        engine.EndFrame();

        dialog->Show(1);
        // After reshowing, releases over OK that were not pressed in this showing must not close
        // the dialog.
        for (int frame = 0; frame < 3; ++frame) EXPECT_FALSE(Edit(kFirstX, kButtonY, false, 0, 0)) << frame;
        EXPECT_TRUE(dialog->IsVisible());
        EXPECT_FALSE(Edit(kFirstX, kButtonY, true, 0, 0));
        EXPECT_TRUE(Edit(kFirstX, kButtonY, false, 0, 0)) << "a click made now closes it";
    }
}

TEST_F(CommentsTest, ReturnStoresEvenWhileCancelIsClicked) {
    CComments::Instance()->Show(0);
    Type('!');
    Edit(kSecondX, kButtonY, false, 0, 0);
    Edit(kSecondX, kButtonY, true, 0, 0);
    // Return on the release frame over Cancel stores rather than cancels, so "old" gains the typed
    // "!".
    EXPECT_TRUE(Edit(kSecondX, kButtonY, false, kReturn, kReturn));
    EXPECT_EQ(session.notches[0].comments, "old!");
}

TEST_F(CommentsTest, CommentsOutsideAsciiSurviveTheRoundTrip) {
    const std::string text = "Gr\xC3\xB6\xC3\x9F" "e \xE2\x9C\x93 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x99\x82";  // Größe ✓ 日本 🙂
    // The UTF-8 comment converts to UTF-16 for editing and back again unchanged when Return stores
    // it.
    session.notches[1].comments = text;
    CComments* dialog = CComments::Instance();
    dialog->Show(1);
    EXPECT_EQ(dialog->GetEditText(), u"Gr\u00F6\u00DFe \u2713 \u65E5\u672C \U0001F642");
    Type(kReturn);
    EXPECT_EQ(session.notches[1].comments, text);

    // Typed one UTF-16 unit a frame, a pair among them.
    dialog->Show(2);
    // "old" is cleared, then four UTF-16 units arrive one per frame, the last two forming a pair.
    for (int i = 0; i < 3; ++i) Type(kBackspace);
    for (int unit : {0x00E9, 0x20AC, 0xD83D, 0xDE42}) Type(unit);
    Type(kReturn);
    EXPECT_EQ(session.notches[2].comments, "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x99\x82");  // é€🙂
}

TEST_F(CommentsTest, BackspaceRemovesAWholeSurrogatePair) {
    CComments* dialog = CComments::Instance();
    dialog->Show(0);
    // The pair is typed as two separate frames. One Backspace removes both units, so the text goes
    // back to "old".
    Type(0xD83D);
    Type(0xDE42);
    Type(kBackspace);
    EXPECT_EQ(dialog->GetEditText(), u"old");
    // A lone second half is never taken.
    Type(0xDE42);
    EXPECT_EQ(dialog->GetEditText(), u"old");
}

TEST_F(CommentsTest, AtMostThreeHundredCharacters) {
    CComments* dialog = CComments::Instance();
    dialog->Show(0);
    for (int i = 0; i < 3; ++i) Type(kBackspace);
    // The limit counts UTF-16 units: 300 letters cycling a..z fill it. The last letter is 'a' +
    // 299 % 26 = 'a' + 13.
    for (int i = 0; i < 300; ++i) Type('a' + i % 26);
    EXPECT_EQ(dialog->GetEditText().size(), 300u);
    Type('Z');  // the 301st
    // At 300 units neither a 301st letter nor the first half of a pair is taken.
    Type(0xD83D);  // a pair would not fit either
    EXPECT_EQ(dialog->GetEditText().size(), 300u);
    EXPECT_EQ(dialog->GetEditText().back(), u'a' + 299 % 26);
    Type(kReturn);
    // All 300 units are ASCII, so the stored UTF-8 string is also 300 bytes long.
    EXPECT_EQ(session.notches[0].comments.str().size(), 300u);

    // A longer stored comment is cut to the same limit when shown.
    session.notches[1].comments = std::string(450, 'q');
    dialog->Show(1);
    EXPECT_EQ(dialog->GetEditText(), std::u16string(300, u'q'));
}

TEST_F(CommentsTest, ControlCharactersAreNeverStored) {
    CComments* dialog = CComments::Instance();
    dialog->Show(0);
    // Line feed, tab, 1, 31 and 0x0B are all refused, while a space is accepted.
    for (int chr : {10, 9, 1, 31, 0x0B}) Type(chr);
    EXPECT_EQ(dialog->GetEditText(), u"old");
    Type(' ');
    Type(kReturn);
    EXPECT_EQ(session.notches[0].comments, "old ");

    // Nor are line breaks that a stored comment brought along.
    session.notches[1].comments = "two\nlines\r";
    dialog->Show(1);
    EXPECT_EQ(dialog->GetEditText(), u"twolines");
}

TEST_F(CommentsTest, ANotchThatNoLongerExistsGetsNothing) {
    CComments* dialog = CComments::Instance();
    // Indexes 3, -1 and 500 lie outside notches 0..2. The dialog still opens with an empty text
    // and closes on Return, but stores nothing.
    for (int index : {3, -1, 500}) {
        dialog->Show(index);
        EXPECT_TRUE(dialog->IsVisible());
        EXPECT_EQ(dialog->GetEditText(), u"");
        Type('x');
        EXPECT_TRUE(Type(kReturn));
        EXPECT_FALSE(dialog->StoredOnClose());
    }
    // Shown for an existing notch that is deleted before OK.
    dialog->Show(2);
    // Notch 2 is removed while its dialog is open, so Return at close finds no notch and stores
    // nothing.
    session.notches.pop_back();
    EXPECT_TRUE(Type(kReturn));
    EXPECT_FALSE(dialog->StoredOnClose());
    // With no session attached, Return still closes the dialog. The two remaining notches keep
    // "old".
    CProfileData::Instance()->Attach(nullptr);
    dialog->Show(0);
    EXPECT_TRUE(Type(kReturn));
    for (const Notch& n : session.notches) EXPECT_EQ(n.comments, "old");
}

TEST_F(CommentsTest, TheCaretBlinksEveryHalfSecondAfterTheText) {
    session.notches[0].comments = "ok";
    CComments* dialog = CComments::Instance();
    dialog->Show(0);
    auto glyphs = [&] {
        engine.ClearDrawn();
        dialog->Render();
        return QuadsOfColor(kTextColor).count;
    };
    EXPECT_TRUE(dialog->IsCaretOn());
    // Two letters plus the caret bar make three quads in the text colour.
    EXPECT_EQ(glyphs(), 3);  // "ok|"
    // Frames of 1/16 s: the caret changes on the eighth.
    for (int frame = 1; frame <= 16; ++frame) {
        Edit(kAwayX, kAwayY, false, 0, 0);
        // At 1/16 s a frame, frames 1..7 keep the caret on. Frame 8 reaches 0.5 s and hides it,
        // and frame 16 reaches 1 s and shows it again.
        bool on = frame < 8 || frame >= 16;
        EXPECT_EQ(dialog->IsCaretOn(), on) << frame;
        EXPECT_EQ(glyphs(), on ? 3 : 2) << frame;
    }
    // Showing again starts with the caret on.
    dialog->Show(0);
    EXPECT_TRUE(dialog->IsCaretOn());
}

TEST_F(CommentsTest, ShowingAnOpenDialogStartsOverOnTheNewNotch) {
    CComments* dialog = CComments::Instance();
    session.notches[2].comments = "third";
    dialog->Show(0);
    Type('x');
    // Showing again while open drops the unsaved 'x' on notch 0 and loads notch 2's text.
    dialog->Show(2);
    EXPECT_EQ(dialog->GetIndex(), 2);
    EXPECT_EQ(dialog->GetEditText(), u"third");
    Type(kReturn);
    // Return stores into notch 2 only, and notch 0 keeps "old".
    EXPECT_EQ(session.notches[0].comments, "old");
    EXPECT_EQ(session.notches[2].comments, "third");
}

TEST_F(CommentsTest, TheTextIsDrawnFromTheTopLeftOfItsBox) {
    session.notches[0].comments = "word";
    CComments* dialog = CComments::Instance();
    dialog->Show(0);
    engine.ClearDrawn();
    dialog->Render();
    Drawn text = QuadsOfColor(kTextColor);
    // Four letters plus the caret give five quads. The text's left edge sits near the box's x 210,
    // within 20 pixels below its top.
    EXPECT_EQ(text.count, 5);
    EXPECT_NEAR(text.x1, 210, 3);
    EXPECT_GE(text.y1, 256);
    EXPECT_LT(text.y1, 256 + 20);
    // Dimmer and frame first, the buttons last.
    EXPECT_FLOAT_EQ(engine.quads[1].v[0].x, 190);
    EXPECT_FLOAT_EQ(engine.quads.back().v[0].x, 406);
}

}  // namespace

namespace {

TEST_F(CommentsTest, TheCaretMovesAndEditsWhereItStands) {
    struct Case {
        const char* what;
        std::u16string start;
        std::vector<Stroke> strokes;
        std::u16string text;
        size_t caret;
    };
    // Carets count UTF-16 units. In "a🙂b", two Lefts from 4 step over "b" to 3 and then over the
    // pair to 1. Rights from Home go 0, 1, then 3.
    const Case cases[] = {
        {"typing after two steps left", u"abc", {kLeft, kLeft, Char('X')}, u"aXbc", 2},
        {"Home and End", u"abc", {kHome, Char('1'), kEnd, Char('2')}, u"1abc2", 5},
        {"Backspace before the caret, Delete after it", u"abcd", {kLeft, kLeft, kBack, kDel}, u"ad", 1},
        {"nothing to remove at either edge", u"ab", {kDel, kHome, kBack, kLeft}, u"ab", 0},
        {"Right stops at the end", u"ab", {kHome, kRight, kRight, kRight}, u"ab", 2},
        {"a pair is one step", u"a" + kSmile + u"b", {kLeft, kLeft}, u"a" + kSmile + u"b", 1},
        {"a pair is one step to the right too", u"a" + kSmile + u"b", {kHome, kRight, kRight}, u"a" + kSmile + u"b", 3},
        {"Delete takes a whole pair", u"a" + kSmile + u"b", {kLeft, kLeft, kDel}, u"ab", 1},
        {"Backspace takes a whole pair", u"a" + kSmile + u"b", {kLeft, kBack}, u"ab", 1},
        {"a typed pair lands whole at the caret", u"ab", {kLeft, Char(kHigh), Char(kLow)}, u"a" + kSmile + u"b", 3},
        {"half a pair is never stored", u"ab", {Char(kLow), kLeft, Char(kHigh), kRight, Char('x')}, u"abx", 3},
        {"control characters are never stored", u"ab", {kLeft, Char(9), Char(10), Char(1)}, u"ab", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CComments* dialog = Open(c.start);
        // None of these strokes closes the dialog; the separate Enter frame does.
        EXPECT_FALSE(Frame(c.strokes));
        EXPECT_EQ(dialog->GetEditText(), c.text);
        EXPECT_EQ(dialog->GetCaret(), c.caret);
        EXPECT_TRUE(Frame({kEnter}));
        // Storing must write the UTF-8 form of exactly the edited UTF-16 text.
        EXPECT_EQ(session.notches[0].comments, utf8::Utf16ToUtf8(c.text));
    }
}

TEST_F(CommentsTest, ABurstOfTypingArrivesWholeInOneFrame) {
    CComments* dialog = Open(u"");
    std::u16string typed;
    // 150 letters from (i * 7) % 26, plus one BMP character and a pair, make 153 units, under the
    // limit.
    for (int i = 0; i < 150; ++i) typed.push_back(static_cast<char16_t>(u'a' + (i * 7) % 26));
    typed += u"\u65E5" + kSmile;
    std::vector<Stroke> strokes = Chars(typed);
    strokes.push_back(kEnter);
    // Strokes after Return stay queued: one is left waiting, and Return stays this frame's stroke
    // key.
    strokes.push_back(Char('s'));  // typed after Return: the screen's, not the comment's
    Input(kAwayX, kAwayY, false);
    engine.TypeInOneFrame(strokes);
    EXPECT_TRUE(dialog->Update());
    EXPECT_EQ(session.notches[0].comments, utf8::Utf16ToUtf8(typed));
    ASSERT_EQ(engine.waitingStrokes.size(), 1u);
    EXPECT_EQ(engine.Input_StrokeKey(), KEY_RETURN);  // what closed the dialog stays the frame's
    engine.EndFrame();
    // After EndFrame the queued 's' becomes the next frame's typed character.
    EXPECT_EQ(engine.Input_TypedChar(), 's');
}

TEST_F(CommentsTest, AShortcutAmongTheStrokesIsLeftToTheShortcuts) {
    CComments* dialog = Open(u"");
    Input(kAwayX, kAwayY, false);
    // Ctrl+S ends the dialog's handling of this frame's strokes. 'a' is taken, the frame's stroke
    // key becomes S, and 'b' waits.
    engine.TypeInOneFrame({Char('a'), Key(KEY_S, KEYMOD_CTRL), Char('b')});
    EXPECT_FALSE(dialog->Update());
    EXPECT_EQ(dialog->GetEditText(), u"a");
    EXPECT_EQ(engine.Input_StrokeKey(), KEY_S);  // the screenshot's key, for this frame
    engine.EndFrame();
    // The second Update, one frame later, takes the waiting 'b'. The Ctrl+S never triggered a
    // paste.
    EXPECT_FALSE(dialog->Update());
    EXPECT_EQ(dialog->GetEditText(), u"ab");
    EXPECT_EQ(engine.pastes, 0);
}

TEST_F(CommentsTest, AtTheLimitTheDialogSaysSo) {
    auto noteGlyphs = [&] {
        engine.ClearDrawn();
        CComments::Instance()->Render();
        // The limit note is counted by its own colour, separate from the text colour.
        return QuadsOfColor(CComments::kLimitNoteColor).count;
    };
    CComments* dialog = Open(std::u16string(300, u'q'));
    // A full 300-unit text does not by itself raise the note; only a refused character does.
    EXPECT_FALSE(dialog->SaysFull());
    EXPECT_EQ(noteGlyphs(), 0);
    // Left moves the caret, but the 'x' is still refused with no room, raising the note.
    Frame({kLeft, Char('x')});  // no room, wherever the caret is
    EXPECT_EQ(dialog->GetEditText(), std::u16string(300, u'q'));
    EXPECT_TRUE(dialog->SaysFull());
    EXPECT_GT(noteGlyphs(), 10);  // "300 characters at most"
    // The text's own colour is back for the text.
    EXPECT_GT(QuadsOfColor(kTextColor).count, 300);
    // Backspace leaves 299 units, and the note goes away.
    Frame({kBack});
    EXPECT_FALSE(dialog->SaysFull()) << "room again";
    EXPECT_EQ(noteGlyphs(), 0);
    // Two units are needed with one free, so the pair is refused and the note returns. A following
    // 'y' fits, reaching 300 with no note.
    Frame({Char(kHigh), Char(kLow)});  // a pair needs two units, one is left
    EXPECT_TRUE(dialog->SaysFull());
    Frame({Char('y')});
    EXPECT_EQ(dialog->GetEditText().size(), 300u);
    EXPECT_FALSE(dialog->SaysFull());
    EXPECT_TRUE(Frame({kEnter}));
    EXPECT_EQ(session.notches[0].comments.str().size(), 300u);

    // A longer stored comment is shown cut, and says so before it is stored so.
    Open(std::u16string(450, u'q'));
    EXPECT_TRUE(dialog->SaysFull());
    EXPECT_EQ(dialog->GetEditText(), std::u16string(300, u'q'));
}

TEST_F(CommentsTest, CtrlVPastesAtTheCaretOnOneLine) {
    struct Case {
        const char* what;
        std::u16string start;
        std::string clipboard;
        std::u16string text;
        bool full;
    };
    // CR LF becomes a single space, lone LF and tab become spaces, and 1 and 0x7F are dropped.
    // Non-ASCII text is kept.
    const Case cases[] = {
        {"line breaks and tabs become spaces, other control characters go", u"ab",
         "one\r\ntwo\nthree\tfour\x01\x7F" "five \xE6\x97\xA5\xF0\x9F\x99\x82", u"aone two three fourfive \u65E5" + kSmile + u"b",
         false},
        {"over the limit: cut there", std::u16string(295, u'q') + u"b", "123456789",
         std::u16string(295, u'q') + u"1234b", true},
        {"a pair across the limit is left out whole", std::u16string(297, u'q') + u"b", "x\xF0\x9F\x99\x82y",
         std::u16string(297, u'q') + u"xb", true},
        {"an empty clipboard pastes nothing", u"ab", "", u"ab", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CComments* dialog = Open(c.start);
        engine.pasteText = c.clipboard;
        const int pastes = engine.pastes;
        // Left puts the caret before the last character, so the paste lands before it.
        Frame({kLeft, kPaste});
        EXPECT_EQ(engine.pastes, pastes + 1);
        EXPECT_EQ(dialog->GetEditText(), c.text);
        EXPECT_EQ(dialog->SaysFull(), c.full);
        // The caret ends right after the pasted text, before the one original character that
        // followed it.
        EXPECT_EQ(dialog->GetCaret(), c.text.size() - 1) << "after the pasted text";
        EXPECT_TRUE(Frame({kEnter}));
        EXPECT_EQ(session.notches[0].comments, utf8::Utf16ToUtf8(c.text));
    }
}

TEST_F(CommentsTest, EveryMoveShowsTheCaretAtOnce) {
    CComments* dialog = Open(u"abc");
    // Eight idle frames add up to 0.5 s, so the caret is off before the move.
    for (int frame = 0; frame < 8; ++frame) Frame({});
    ASSERT_FALSE(dialog->IsCaretOn());
    Frame({kLeft});
    EXPECT_TRUE(dialog->IsCaretOn());
    // The move restarts the blink timer: seven more frames keep the caret on, and the eighth turns
    // it off.
    for (int frame = 0; frame < 7; ++frame) Frame({});
    EXPECT_TRUE(dialog->IsCaretOn()) << "a whole half second on from the move";
    Frame({});
    EXPECT_FALSE(dialog->IsCaretOn());
}

// The caret stands in the gap before the character after it, wherever the
// box wrapped the text: a wide W among narrow i's tells that character.
TEST_F(CommentsTest, TheCaretIsDrawnInTheGapBeforeTheNextCharacter) {
    bool sawSecondLine = false;
    // Each text is twenty words of eight 'i's, each word plus its space taking nine units. The
    // caret sits at word * 9 + letter; for example word 2, letter 3 gives 21.
    for (int word = 0; word < 20; ++word) {      // of twenty words of eight letters
        for (int letter : {0, 3, 8}) {  // 8: after the word's last letter, the W
            SCOPED_TRACE(::testing::Message() << "word " << word << " letter " << letter);
            std::u16string text;
            size_t caret = 0;
            for (int w = 0; w < 20; ++w) {
                if (w > 0) text += u' ';
                std::u16string letters(8, u'i');
                if (w == word) {
                    // For letter 8 the W is the word's last letter, at 7, and the caret stands
                    // after it.
                    letters[letter == 8 ? 7 : letter] = u'W';
                    caret = text.size() + static_cast<size_t>(letter);
                }
                text += letters;
            }
            CComments* dialog = Open(text);
            std::vector<Stroke> moves{kHome};
            // The caret is walked from Home with Right strokes and then checked against the
            // expected unit index.
            for (size_t i = 0; i < caret; ++i) moves.push_back(kRight);
            Frame(moves);
            ASSERT_EQ(dialog->GetCaret(), caret);
            engine.ClearDrawn();
            dialog->Render();
            std::vector<Drawn> glyphs;
            for (size_t i = 0; i < engine.quads.size(); ++i) {
                // Only quads in the text colour are kept, measured by the box around their four
                // vertices.
                if (VertexColorToArgb(engine.quads[i].v[0].col) != kTextColor) continue;
                Drawn one;
                one.count = 1;
                for (const Vertex& v : engine.quads[i].v) {
                    one.x1 = std::min(one.x1, v.x);
                    one.y1 = std::min(one.y1, v.y);
                    one.x2 = std::max(one.x2, v.x);
                    one.y2 = std::max(one.y2, v.y);
                }
                glyphs.push_back(one);
            }
            ASSERT_GT(glyphs.size(), 2u);
            // The caret bar is the last text-colour quad drawn, and the widest remaining quad is
            // the W.
            const Drawn bar = glyphs.back();  // drawn last
            glyphs.pop_back();
            const Drawn w = *std::max_element(glyphs.begin(), glyphs.end(), [](const Drawn& a, const Drawn& b) {
                return a.x2 - a.x1 < b.x2 - b.x1;
            });
            // A caret before the W centres near the W's left edge; one after it centres near the
            // right edge.
            EXPECT_NEAR(bar.CentreX(), letter == 8 ? w.x2 : w.x1, 2.5f);
            // The bar must overlap the W vertically, so it is on the W's wrapped line.
            EXPECT_LT(bar.y1, w.y2);  // on the W's line
            EXPECT_GT(bar.y2, w.y1);
            // A W whose top lies below the bottom of the first glyph proves that some case wrapped
            // onto a later line.
            sawSecondLine = sawSecondLine || w.y1 > glyphs.front().y2;
        }
    }
    EXPECT_TRUE(sawSecondLine) << "the text must wrap for this test to mean anything";
}

}  // namespace
