// CScreenNote: a short note on the timing screen, where the user is looking:
// what just happened (a screenshot saved, a page exported, nothing to export,
// a failure), for a few seconds or until the next key or click, whichever
// comes first. One note at a time: a new one replaces the old; each is also
// written to the log. It is drawn centred in the session line at the top of
// the screen, in place of the session label.
//
// A lasting warning (the data folder cannot be written) takes the session
// label's place for the whole run; a note still shows over it for its time.
#pragma once

#include <cstdint>
#include <string>

class QVX;
class qvxFontX;

class CScreenNote {
public:
    static constexpr float kSeconds = 3.0f;  // how long a note stays without a key

    explicit CScreenNote(qvxFontX* font);  // not owned; null draws nothing
    virtual ~CScreenNote();
    CScreenNote(const CScreenNote&) = delete;
    CScreenNote& operator=(const CScreenNote&) = delete;

    // Shows `text` (one line) for kSeconds, replacing any note shown, and
    // writes it to the log.
    void Show(const std::string& text);
    // Once a frame, before anything in that frame may call Show: counts the
    // seconds that really passed since the last frame down (the loop may
    // rest for all of them in one go), and a key or button pressed in this
    // frame hides the note.
    void Update(float seconds);
    // Draws the note while it shows, else the lasting warning; the caller
    // draws its session label only while Covers() is false.
    void Render();

    // Shown, in red, whenever no note is; written to the log once.
    void SetLasting(const std::string& text);
    bool HasLasting() const { return !m_lasting.empty(); }
    const std::string& GetLasting() const { return m_lasting; }

    bool IsVisible() const { return m_left > 0.0f; }
    bool Covers() const { return IsVisible() || HasLasting(); }
    float SecondsLeft() const { return m_left > 0.0f ? m_left : 0.0f; }
    const std::string& GetText() const { return m_text; }

private:
    void Draw(const std::string& text, uint32_t colour);

    QVX* m_engine;      // own reference, released in the destructor
    qvxFontX* m_font;   // not owned
    std::string m_text;
    std::string m_lasting;
    float m_left = 0.0f;  // seconds until the note goes
};
