// CDialogFrame: what the modal dialogs have in common. It loads a dialog's
// resource script and holds its screen dimmer ("sprBlack"), its frame
// ("sprDialog"), both drawn at their stored positions, the layout rectangle of
// its text ("textBox"), its font ("fntTitle") and its buttons: one or two
// (ids 1 and 2, at their stored positions), and any the dialog adds. The
// dialog itself decides what the text is and what the buttons and keys mean.
#pragma once

#include <memory>

#include "app/widgets/widget_resources.h"

class qvxResourceManager;
class qvxGUIManager;
class CGUIButton;
class qvxSprite;
class qvxFontX;

class CDialogFrame {
public:
    static constexpr int kFirstButton = 1;
    static constexpr int kSecondButton = 2;

    // `script`: the dialog's resource script; the two names are its buttons'
    // animations, for ids kFirstButton and kSecondButton. A null
    // `secondButton`: the dialog has one button.
    CDialogFrame(const char* script, const char* firstButton, const char* secondButton);
    ~CDialogFrame();
    CDialogFrame(const CDialogFrame&) = delete;
    CDialogFrame& operator=(const CDialogFrame&) = delete;

    // When the dialog is shown: its buttons take the mouse as it is now, so
    // that an answer needs input made while the dialog is on screen.
    void Restart();
    // One frame of the buttons: the id of a button clicked, else 0.
    int UpdateButtons(float dt);
    // One more button, from the script's animation `name` at its stored
    // position; its id must differ from the others'. The frame owns it; the
    // dialog may move, disable or colour it.
    CGUIButton* AddButton(int id, const char* name);

    // Dimmer and frame; the dialog then draws its text, then the buttons.
    void RenderBackground();
    void RenderButtons();

    qvxFontX* GetFont() const { return m_font; }  // null when the script has none
    const WidgetBox& GetTextBox() const { return m_textBox; }
    // For the resources a dialog has beyond the common ones (see
    // widget_resources.h): the script's manager and its name.
    qvxResourceManager& GetResources() const { return *m_resources; }
    const char* GetScript() const { return m_script; }

private:
    const char* m_script;  // a literal of the dialog's
    std::unique_ptr<qvxResourceManager> m_resources;
    std::unique_ptr<qvxGUIManager> m_controls;
    qvxSprite* m_black = nullptr;   // owned by m_resources
    qvxSprite* m_dialog = nullptr;  // owned by m_resources
    qvxFontX* m_font = nullptr;     // owned by m_resources
    WidgetBox m_textBox;
};
