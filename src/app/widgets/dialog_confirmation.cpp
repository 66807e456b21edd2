#include "app/widgets/dialog_confirmation.h"

#include "app/widgets/dialog_frame.h"
#include "app/widgets/plain_key.h"
#include "engine/core/qvx.h"
#include "helpers/qvxxFont/qvxFontX.h"

static_assert(CDialogConfirmation::kYes == CDialogFrame::kFirstButton &&
                  CDialogConfirmation::kNo == CDialogFrame::kSecondButton,
              "an answer is the id of its button");

CDialogConfirmation::CDialogConfirmation()
    : m_engine(Engine_Acquire()),
      m_frame(std::make_unique<CDialogFrame>("res/confirmation/resources", "btnYes", "btnNo")) {}

CDialogConfirmation::~CDialogConfirmation() {
    m_frame.reset();
    m_engine->Engine_Release();
}

void CDialogConfirmation::Show(int kind, const char* message) {
    m_kind = kind;
    if (message) {
        m_message = message;
        if (!m_visible) m_frame->Restart();  // an answer needs input made while shown
        m_visible = true;
    } else {
        m_visible = false;
    }
}

int CDialogConfirmation::Update() {
    if (!m_visible) return kNoAnswer;
    int button = m_frame->UpdateButtons(m_engine->Timer_FrameDelta());
    int key = PlainPressedKey(*m_engine);  // Alt+Return switches the window mode, never says yes
    if (key == KEY_RETURN) return kYes;
    if (key == KEY_ESCAPE) return kNo;
    return (button == kYes || button == kNo) ? button : kNoAnswer;
}

void CDialogConfirmation::Render() {
    if (!m_visible) return;
    m_frame->RenderBackground();
    // The question is drawn as plain text, never used as a format: a "%" in
    // it must show as it is.
    if (qvxFontX* font = m_frame->GetFont()) {
        const WidgetBox& box = m_frame->GetTextBox();
        font->RenderBox(box.x, box.y, box.width, box.height, ALIGN_CENTER, m_message.c_str());
    }
    m_frame->RenderButtons();
}
