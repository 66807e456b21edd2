// CScreenNote: a short note on the timing screen that says what just
// happened where the user is looking: a screenshot saved, a page exported,
// nothing to export, a failure. It takes the place of the session line for
// about three seconds, or until the next key or click. One note at a time: a
// new one replaces the old. The timing screen owns one.
#pragma once

#include <string>

class QVX;
class qvxFontX;

class CScreenNote {
public:
    static constexpr float kSeconds = 3.0f;
    // The session line, where the note is drawn centred.
    static constexpr float kX = 400.0f, kY = 24.0f;

    CScreenNote();
    virtual ~CScreenNote();
    CScreenNote(const CScreenNote&) = delete;
    CScreenNote& operator=(const CScreenNote&) = delete;

    // Shows `text` from now on, and writes it to the log as well.
    void Show(const std::string& text);
    // Once per frame, before the frame acts on its keys, so that the key
    // that made a note never dismisses it: the time runs out, and any key
    // or button pressed since the last frame dismisses the note.
    void Update();
    // Draws the note in the session line with `font` (not owned; null draws
    // nothing). False when no note is shown, so the caller draws the line.
    bool Render(qvxFontX* font) const;

    bool IsVisible() const { return m_secondsLeft > 0.0f; }
    const std::string& GetText() const { return m_text; }

private:
    QVX* m_engine;  // own reference, released in the destructor
    std::string m_text;
    float m_secondsLeft = 0.0f;
};
