// CWindowCard: the card over an average or a mean of three in the statistics
// column. It names the window and its value, says which solves it is of and
// when they were made, and lists their times, those the average leaves out in
// parentheses (as cubers write an average down). For windows of more than a
// hundred solves the list would fill the screen, so it says how many solves
// each end leaves out instead. The column calls Show every frame while the
// cursor rests on the value; the card fades in and out like the solve card.
//
// Resources, from "res/tooltip/windowcard.res": the card "sprCard" (its top
// and bottom 20 pixels drawn as they are, the middle stretched to the text),
// the fonts "fntTitle" and "fntTimes", and the layout rectangle "posText"
// (left, top and width of the text, relative to the card).
#pragma once

#include <memory>
#include <string>

#include "app/widgets/tooltip_fade.h"
#include "app/widgets/widget_resources.h"

class QVX;
class qvxResourceManager;
class qvxSprite;
class qvxFontX;
struct WcaValue;

class CWindowCard {
public:
    CWindowCard();
    ~CWindowCard();
    CWindowCard(const CWindowCard&) = delete;
    CWindowCard& operator=(const CWindowCard&) = delete;

    // A request for this frame: `value` is a window of `window`'s size (a
    // WcaWindow) of the attached session, `label` what the column calls it
    // ("Best ao12"). Ignored while a solve runs or for a value of no solves.
    void Show(int window, const WcaValue& value, const std::string& label);
    // Once a frame, before that frame's requests; dt in seconds.
    void Update(float dt);
    void Render();

    float GetAlpha() const { return m_fade.GetAlpha(); }
    // No fade or hold under way (CTooltipFade::Settled).
    bool IsSettled() const { return m_fade.Settled(); }
    const std::string& GetTitle() const { return m_title; }  // empty once faded out
    const std::string& GetBody() const { return m_body; }

private:
    // The card's texts for the window of `size` solves from `first`.
    void Describe(int window, const WcaValue& value, const std::string& label);

    QVX* m_engine;
    std::unique_ptr<qvxResourceManager> m_resources;
    CTooltipFade m_fade;
    std::string m_title, m_body;
    int m_window = -1, m_first = -1;     // what the texts describe
    int64_t m_sumMs = 0;                 // ... and its value, which a penalty changes
    qvxSprite* m_card = nullptr;         // owned by m_resources
    std::unique_ptr<qvxSprite> m_top, m_middle, m_bottom;  // pieces of m_card
    qvxFontX* m_titleFont = nullptr;     // owned by m_resources
    qvxFontX* m_timesFont = nullptr;     // owned by m_resources
    WidgetBox m_text;                    // relative to the card
    float m_cursorX = 0.0f, m_cursorY = 0.0f;  // the pointer at the last request
};
