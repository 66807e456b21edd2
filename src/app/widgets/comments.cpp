#include "app/widgets/comments.h"

#include "app/widgets/dialog_frame.h"
#include "app/widgets/plain_key.h"
#include "base/utf8.h"
#include "engine/core/qvx.h"
#include "helpers/qvxxFont/qvxFontX.h"
#include "session/profile_data.h"

namespace {

constexpr int kButtonOk = CDialogFrame::kFirstButton;
constexpr int kButtonCancel = CDialogFrame::kSecondButton;
constexpr int kCharBackspace = 8;
constexpr int kCharReturn = 13;
constexpr int kCharEscape = 27;
constexpr int kCharDelete = 127;

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
// Line breaks, tabs and the other control codes never become part of a
// comment: the profile file keeps one comment per line.
bool IsControl(char16_t unit) { return unit < 32 || unit == kCharDelete; }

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
    m_editText.clear();
    const Notch* notch = FindNotch(index);
    if (!notch) return;
    for (char16_t unit : utf8::Utf8ToUtf16(notch->comments.str())) {
        if (IsControl(unit)) continue;
        if (m_editText.size() == kMaxLength) break;
        // A pair cut in half at the limit would be stored as a replacement
        // character: stop before it.
        if (IsHighSurrogate(unit) && m_editText.size() + 1 == kMaxLength) break;
        m_editText.push_back(unit);
    }
}

bool CComments::Type(int chr) {
    if (chr == 0 || chr == kCharEscape) return false;
    if (chr == kCharReturn) return true;
    if (chr == kCharBackspace || chr == kCharDelete) {
        if (m_editText.empty()) return false;
        bool pair = m_editText.size() >= 2 && IsLowSurrogate(m_editText.back()) &&
                    IsHighSurrogate(m_editText[m_editText.size() - 2]);
        m_editText.resize(m_editText.size() - (pair ? 2 : 1));
        return false;
    }
    if (chr < 0 || chr > 0xFFFF) return false;
    char16_t unit = static_cast<char16_t>(chr);
    if (IsControl(unit)) return false;
    if (IsLowSurrogate(unit)) {
        // Only as the second half of a pair whose first half was taken.
        if (!m_editText.empty() && IsHighSurrogate(m_editText.back())) m_editText.push_back(unit);
        return false;
    }
    size_t room = IsHighSurrogate(unit) ? 2 : 1;  // a pair needs both halves to fit
    if (m_editText.size() + room <= kMaxLength) m_editText.push_back(unit);
    return false;
}

void CComments::Close(bool store) {
    m_visible = false;
    m_stored = false;
    if (!store) return;
    if (Notch* notch = FindNotch(m_index)) {
        notch->comments = utf8::Utf16ToUtf8(m_editText);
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
    if (Type(PlainTypedChar(*m_engine))) button = kButtonOk;

    // Escape wins over whatever the mouse did in the same frame.
    if (PlainPressedKey(*m_engine) == kCharEscape) {
        Close(false);
        return true;
    }
    if (button == kButtonOk) {
        Close(true);
        return true;
    }
    if (button != kButtonCancel) return false;
    Close(false);
    return true;
}

void CComments::Render() {
    if (!m_visible) return;
    m_frame->RenderBackground();
    if (qvxFontX* font = m_frame->GetFont()) {
        m_shown = m_editText;
        if (m_caretOn) m_shown.push_back(u'|');
        const WidgetBox& box = m_frame->GetTextBox();
        font->RenderBox(box.x, box.y, box.width, box.height, ALIGN_LEFT | ALIGN_TOP, m_shown.c_str());
    }
    m_frame->RenderButtons();
}
