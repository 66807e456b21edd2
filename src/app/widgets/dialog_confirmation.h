// CDialogConfirmation: the modal yes/no question of the timing screen. The
// caller shows it with a question and its own kind number, runs Update every
// frame while it is visible, and hides it again (Show with a null text) once
// it has the answer. While it is visible the other panels ignore input.
//
// Resources, from "res/confirmation/resources": "sprBlack" (screen dimmer),
// "sprDialog" (frame), both drawn at their stored positions; "textBox"
// (layout rectangle of the question); "fntTitle"; "btnYes" and "btnNo"
// (buttons with ids 1 and 2, at their stored positions).
#pragma once

#include <memory>
#include <string>

#include "base/shared_object.h"

class QVX;
class CDialogFrame;

class CDialogConfirmation : public SharedObject<CDialogConfirmation> {
public:
    // Answers of Update; yes and no are also the ids of their buttons.
    static constexpr int kNoAnswer = 0;
    static constexpr int kYes = 1;
    static constexpr int kNo = 2;

    virtual ~CDialogConfirmation();
    CDialogConfirmation(const CDialogConfirmation&) = delete;
    CDialogConfirmation& operator=(const CDialogConfirmation&) = delete;

    // Stores the kind. With a text (UTF-8): asks it and becomes visible.
    // With null: hides the dialog and keeps the previous question.
    void Show(int kind, const char* message);
    bool IsVisible() const { return m_visible; }
    int GetKind() const { return m_kind; }
    const std::string& GetMessage() const { return m_message; }

    // One frame: kNoAnswer while hidden or unanswered, else kYes or kNo.
    // Return answers yes and Escape no, whatever the mouse does. The answer
    // repeats every frame until the caller hides the dialog.
    int Update();
    void Render();  // only while visible

private:
    friend class SharedObject<CDialogConfirmation>;
    CDialogConfirmation();

    QVX* m_engine;
    bool m_visible = false;
    int m_kind = 0;
    std::unique_ptr<CDialogFrame> m_frame;
    std::string m_message;
};
