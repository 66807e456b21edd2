// CComments: the modal dialog in which the user types or edits the comment of
// one solve (notch) of the attached session. Text is edited at its end only
// (typing and Backspace), at most 300 characters; OK or Return stores it in
// the notch, Cancel or Escape leaves the old comment. Control characters are
// never stored. While it is visible the other panels ignore input. One shared
// instance.
//
// Resources, from "res/comments/resources": "sprBlack" (screen dimmer),
// "sprDialog" (frame), both at their stored positions; "textBox" (layout
// rectangle of the text); "fntTitle"; "btnOk" and "btnCancel" (buttons with
// ids 1 and 2, at their stored positions).
#pragma once

#include <memory>
#include <string>

#include "base/shared_object.h"

class QVX;
class CDialogFrame;

class CComments : public SharedObject<CComments> {
public:
    // Longest comment, in UTF-16 code units (as typed).
    static constexpr size_t kMaxLength = 300;
    // Seconds the caret stays on, then off.
    static constexpr float kBlinkSeconds = 0.5f;

    virtual ~CComments();
    CComments(const CComments&) = delete;
    CComments& operator=(const CComments&) = delete;

    // Opens the dialog on notch `index` of the attached session, with its
    // comment (cut to kMaxLength). An index with no notch opens an empty text
    // and stores nothing. Showing an open dialog starts over.
    void Show(int index);
    bool IsVisible() const { return m_visible; }

    // One frame; true in the frame in which the dialog closes.
    bool Update();
    // True when the last close stored a comment in the notch: the owner of
    // the profile saves it then.
    bool StoredOnClose() const { return m_stored; }
    void Render();  // only while visible

    // ---- State, for drawing and tests
    const std::u16string& GetEditText() const { return m_editText; }
    int GetIndex() const { return m_index; }
    bool IsCaretOn() const { return m_caretOn; }

private:
    friend class SharedObject<CComments>;
    CComments();
    // Applies one typed UTF-16 unit to the text; true for Return.
    bool Type(int chr);
    void Close(bool store);

    QVX* m_engine;
    bool m_visible = false;
    std::unique_ptr<CDialogFrame> m_frame;
    std::u16string m_editText;
    std::u16string m_shown;  // the text as drawn, with the caret; reused every frame
    int m_index = 0;
    float m_blinkTime = 0.0f;
    bool m_caretOn = true;
    bool m_stored = false;
};
