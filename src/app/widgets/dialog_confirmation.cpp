#include "app/widgets/dialog_confirmation.h"

#include "app/widgets/gui_button.h"
#include "app/widgets/plain_key.h"
#include "engine/core/qvx.h"
#include "engine/resources/resource_manager.h"
#include "helpers/qvxGUIManager.h"
#include "helpers/qvxSprite.h"
#include "helpers/qvxxFont/qvxFontX.h"

namespace {

constexpr const char* kScript = "res/confirmation/resources";

}  // namespace

CDialogConfirmation::CDialogConfirmation()
    : m_engine(Engine_Acquire()),
      m_resources(std::make_unique<qvxResourceManager>(kScript)),
      m_controls(std::make_unique<qvxGUIManager>()) {
    m_controls->AddControl(new CGUIButton(kYes, WidgetAnimation(*m_resources, kScript, "btnYes"), nullptr, nullptr));
    m_controls->AddControl(new CGUIButton(kNo, WidgetAnimation(*m_resources, kScript, "btnNo"), nullptr, nullptr));
    m_black = WidgetSprite(*m_resources, kScript, "sprBlack");
    m_dialog = WidgetSprite(*m_resources, kScript, "sprDialog");
    m_title = WidgetFont(*m_resources, kScript, "fntTitle");
    m_textBox = WidgetLayoutBox(*m_resources, kScript, "textBox");
}

CDialogConfirmation::~CDialogConfirmation() {
    // The buttons draw from textures the resource manager owns: they go first.
    m_controls.reset();
    m_resources.reset();
    m_engine->Engine_Release();
}

void CDialogConfirmation::Show(int kind, const char* message) {
    m_kind = kind;
    if (message) {
        m_message = message;
        if (!m_visible) m_controls->Restart();  // an answer needs input made while shown
        m_visible = true;
    } else {
        m_visible = false;
    }
}

int CDialogConfirmation::Update() {
    if (!m_visible) return kNoAnswer;
    int button = m_controls->Update(m_engine->Timer_FrameDelta());
    int key = PlainPressedKey(*m_engine);  // Alt+Return switches the window mode, never says yes
    if (key == KEY_RETURN) return kYes;
    if (key == KEY_ESCAPE) return kNo;
    return (button == kYes || button == kNo) ? button : kNoAnswer;
}

void CDialogConfirmation::Render() {
    if (!m_visible) return;
    if (m_black) m_black->RenderAtPosition();
    if (m_dialog) m_dialog->RenderAtPosition();
    // The question is drawn as plain text, never used as a format: a "%" in
    // it must show as it is.
    if (m_title) {
        m_title->RenderBox(m_textBox.x, m_textBox.y, m_textBox.width, m_textBox.height, ALIGN_CENTER,
                           m_message.c_str());
    }
    m_controls->Render();
}
