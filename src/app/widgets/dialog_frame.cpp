/*
 * Builds the parts every modal dialog shares from one resource script. The constructor creates the
 * resource manager and the GUI manager, adds the one or two buttons, then looks up the dimmer,
 * frame, font and text rectangle by name. A dialog calls Restart when it is shown, UpdateButtons
 * each frame, and for drawing RenderBackground, then its own text, then RenderButtons.
 */
#include "app/widgets/dialog_frame.h"

#include "app/widgets/gui_button.h"
#include "helpers/qvxGUIManager.h"
#include "helpers/qvxSprite.h"
#include "resources/resource_manager.h"

CDialogFrame::CDialogFrame(const char* script, const char* firstButton, const char* secondButton)
    : m_script(script),
      m_resources(std::make_unique<qvxResourceManager>(script)),
      m_controls(std::make_unique<qvxGUIManager>()) {
    AddButton(kFirstButton, firstButton);
    // A null second name gives a one-button dialog.
    if (secondButton) AddButton(kSecondButton, secondButton);
    m_black = WidgetSprite(*m_resources, script, "sprBlack");
    m_dialog = WidgetSprite(*m_resources, script, "sprDialog");
    m_font = WidgetFont(*m_resources, script, "fntTitle");
    m_textBox = WidgetLayoutBox(*m_resources, script, "textBox");
}

CDialogFrame::~CDialogFrame() {
    // The buttons draw from textures the resource manager owns: they go first.
    m_controls.reset();
    m_resources.reset();
}

void CDialogFrame::Restart() { m_controls->Restart(); }

int CDialogFrame::UpdateButtons(float dt) { return m_controls->Update(dt); }

CGUIButton* CDialogFrame::AddButton(int id, const char* name) {
    // The button copies the animation, so the resource manager's own copy stays untouched.
    auto* button = new CGUIButton(id, WidgetAnimation(*m_resources, m_script, name), nullptr, nullptr);
    // From here the GUI manager holds the button and deletes it.
    m_controls->AddControl(button);
    return button;
}

void CDialogFrame::RenderBackground() {
    // A script lacking either sprite simply draws without it.
    if (m_black) m_black->RenderAtPosition();
    if (m_dialog) m_dialog->RenderAtPosition();
}

void CDialogFrame::RenderButtons() { m_controls->Render(); }
