#include "app/widgets/comments.h"

#include <algorithm>
#include <cmath>

#include "app/widgets/dialog_frame.h"
#include "app/widgets/plain_key.h"
#include "base/utf8.h"
#include "engine/core/qvx.h"
#include "helpers/qvxxFont/qvxFontX.h"
#include "helpers/vertex_color.h"
#include "session/profile_data.h"

namespace {

constexpr int kButtonOk = CDialogFrame::kFirstButton;
constexpr int kButtonCancel = CDialogFrame::kSecondButton;
constexpr int kCharBackspace = 8;
constexpr int kCharReturn = 13;  // Return and the keypad's Enter alike
constexpr int kCharDelete = 127;
// The caret's reach above and below the baseline, in font sizes: DejaVu's
// ascenders and descenders.
constexpr float kCaretAbove = 0.8f;
constexpr float kCaretBelow = 0.2f;
// Room between the text and the line that says it is full.
constexpr float kNoteGap = 6.0f;

// The notch the dialog edits, or null when the attached session has none
// with that index.
Notch* FindNotch(int index) {
    PuzzleSession* session = CProfileData::Instance()->GetSession();
    if (!session || index < 0 || static_cast<size_t>(index) >= session->notches.size()) return nullptr;
    return &session->notches[static_cast<size_t>(index)];
}

}  // namespace

CComments::CComments()
    : m_engine(Engine_Acquire()),
      m_frame(std::make_unique<CDialogFrame>("res/comments/resources", "btnOk", "btnCancel")) {}

CComments::~CComments() {
    m_frame.reset();
    m_engine->Engine_Release();
}

void CComments::Show(int index) {
    if (!m_visible) m_frame->Restart();  // an answer needs input made while shown
    m_visible = true;
    m_index = index;
    m_blinkTime = 0.0f;
    m_caretOn = true;
    m_stored = false;
    const Notch* notch = FindNotch(index);
    // A longer stored comment is shown cut, and the dialog says why.
    m_full = m_edit.Reset(notch ? utf8::Utf8ToUtf16(notch->comments.str()) : std::u16string());
}

void CComments::Paste() {
    const char* pasted = m_engine->Input_PasteText();
    if (!pasted || !*pasted) return;
    m_full = !m_edit.Paste(utf8::Utf8ToUtf16(pasted));
}

CComments::Stroke CComments::TakeStroke() {
    if (StrokeWith(*m_engine, KEYMOD_CTRL, KEY_V)) {
        Paste();
        return Stroke::kEdited;
    }
    // Left to the shortcuts, which read it as the frame's press.
    if (StrokeIsShortcut(*m_engine)) return Stroke::kShortcut;
    const int key = PlainStrokeKey(*m_engine);
    const int chr = PlainTypedChar(*m_engine);
    if (key == KEY_ESCAPE) return Stroke::kCancel;
    if (chr == kCharReturn) return Stroke::kOk;
    const size_t length = m_edit.Text().size();
    switch (key) {
    case KEY_LEFT: m_edit.Left(); return Stroke::kEdited;
    case KEY_RIGHT: m_edit.Right(); return Stroke::kEdited;
    case KEY_HOME: m_edit.Home(); return Stroke::kEdited;
    case KEY_END: m_edit.End(); return Stroke::kEdited;
    default: break;
    }
    if (key == KEY_BACKSPACE || chr == kCharBackspace) {
        m_edit.Backspace();
    } else if (key == KEY_DELETE || chr == kCharDelete) {
        m_edit.Delete();
    } else if (chr > 0 && chr <= 0xFFFF) {
        if (!m_edit.Type(static_cast<char16_t>(chr))) m_full = true;
    } else {
        return Stroke::kNone;  // a key the text has no use for
    }
    if (m_edit.Text().size() != length) m_full = false;
    return Stroke::kEdited;
}

void CComments::Close(bool store) {
    m_visible = false;
    m_stored = false;
    if (!store) return;
    if (Notch* notch = FindNotch(m_index)) {
        notch->comments = utf8::Utf16ToUtf8(m_edit.Text());
        m_stored = true;
    }
}

bool CComments::Update() {
    if (!m_visible) return false;

    float dt = m_engine->Timer_FrameDelta();
    m_blinkTime += dt;
    if (m_blinkTime >= kBlinkSeconds) {
        m_caretOn = !m_caretOn;
        m_blinkTime = 0.0f;
    }

    int button = m_frame->UpdateButtons(dt);
    // Every keystroke since the last frame, in the order typed; Return and
    // Escape win over whatever the mouse did in the same frame.
    for (bool more = true; more; more = m_engine->Input_NextStroke()) {
        const Stroke stroke = TakeStroke();
        if (stroke == Stroke::kCancel) {
            Close(false);
            return true;
        }
        if (stroke == Stroke::kOk) {
            button = kButtonOk;
            break;
        }
        if (stroke == Stroke::kShortcut) break;
        if (stroke == Stroke::kEdited) {
            // The caret shows at once where it went.
            m_caretOn = true;
            m_blinkTime = 0.0f;
        }
    }
    if (button == kButtonOk) {
        Close(true);
        return true;
    }
    if (button != kButtonCancel) return false;
    Close(false);
    return true;
}

void CComments::RenderCaret(qvxFontX& font) {
    const WidgetBox& box = m_frame->GetTextBox();
    const std::u16string& text = m_edit.Text();
    const size_t caret = m_edit.Caret();
    // The box wraps whole words, so the text up to the end of the word the
    // caret is in (or before) is laid out as in the whole text; the caret
    // stands that word's rest to the left of where that layout ends.
    size_t wordEnd = caret;
    while (wordEnd < text.size() && text[wordEnd] != u' ') ++wordEnd;
    m_part.assign(text, 0, wordEnd);
    float x = 0.0f, y = 0.0f;
    font.GetBoxEnd(box.width, m_part.c_str(), &x, &y);
    m_part.assign(text, caret, wordEnd - caret);
    x -= font.GetTextWidth(m_part.c_str(), false);
    // A line one pixel wide in the gap between two characters (a glyph such
    // as '|' is wider than the gap, and would cover a letter's edge), from
    // the ascenders' height to the descenders' depth.
    const float left = std::floor(box.x + x);
    const float baseline = box.y + y + font.LineHeight();
    const float top = baseline - kCaretAbove * font.GetSize(), bottom = baseline + kCaretBelow * font.GetSize();
    Quad bar{};
    bar.blend = BLEND_DEFAULT;
    const float corners[4][2] = {{left, top}, {left + 1.0f, top}, {left + 1.0f, bottom}, {left, bottom}};
    for (int i = 0; i < 4; ++i) {
        bar.v[i] = Vertex{corners[i][0], corners[i][1], font.GetZ(), ArgbToVertexColor(font.GetColor()), 0.0f, 0.0f};
    }
    m_engine->Render_Quad(&bar);
}

void CComments::Render() {
    if (!m_visible) return;
    m_frame->RenderBackground();
    if (qvxFontX* font = m_frame->GetFont()) {
        const WidgetBox& box = m_frame->GetTextBox();
        const std::u16string& text = m_edit.Text();
        font->RenderBox(box.x, box.y, box.width, box.height, ALIGN_LEFT | ALIGN_TOP, text.c_str());
        if (m_caretOn) RenderCaret(*font);
        if (m_full) {
            const float textHeight = font->GetBoxHeight(box.x, box.y, box.width, ALIGN_LEFT, text.c_str());
            const float below = box.y + textHeight + kNoteGap;
            const uint32_t color = font->GetColor();
            font->SetColor(kLimitNoteColor);
            font->RenderTextF(box.x, std::min(below, box.y + box.height), ALIGN_LEFT, "%d characters at most",
                              static_cast<int>(kMaxLength));
            font->SetColor(color);
        }
    }
    m_frame->RenderButtons();
}
