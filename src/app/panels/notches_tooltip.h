// CNotchesTooltip: the card that pops up over one recorded solve, with its
// date, its number in the list, its time, its penalty, and its scramble with
// the comment. The time list, the chart and the statistics column call Show
// every frame while the cursor rests on a solve; the card fades in and out
// like the general tooltip and refuses requests while a solve runs. One
// shared instance.
//
// Resources, from "res/tooltip/notchestooltip.res": the card "sprTooltip",
// the fonts "fntSmall" (date, number, time, penalty) and "fntScramble"
// (scramble and comment), and the layout rectangle "posComments" (the
// scramble box, relative to the card).
#pragma once

#include <memory>

#include "app/widgets/tooltip_fade.h"
#include "app/widgets/widget_resources.h"
#include "base/shared_object.h"

class QVX;
class qvxResourceManager;
class qvxSprite;
class qvxFontX;

class CNotchesTooltip : public SharedObject<CNotchesTooltip> {
public:
    virtual ~CNotchesTooltip();
    CNotchesTooltip(const CNotchesTooltip&) = delete;
    CNotchesTooltip& operator=(const CNotchesTooltip&) = delete;

    // A request for this frame: show solve `index` of the attached session,
    // to the left of the cursor or to its right.
    void Show(int index, bool leftOfCursor);
    // Once a frame, before that frame's requests; dt in seconds.
    void Update(float dt);
    // Draws nothing for an index outside the current list.
    void Render();

    int GetIndex() const { return m_index; }  // -1 once faded out
    float GetAlpha() const { return m_fade.GetAlpha(); }
    // No fade or hold under way (CTooltipFade::Settled).
    bool IsSettled() const { return m_fade.Settled(); }

private:
    friend class SharedObject<CNotchesTooltip>;
    CNotchesTooltip();

    QVX* m_engine;
    std::unique_ptr<qvxResourceManager> m_resources;
    int m_index = -1;
    CTooltipFade m_fade;
    bool m_leftOfCursor = false;
    qvxSprite* m_background = nullptr;  // owned by m_resources
    qvxFontX* m_small = nullptr;        // owned by m_resources
    qvxFontX* m_scramble = nullptr;     // owned by m_resources
    WidgetBox m_box;                    // relative to the card
    float m_cursorX = 0.0f, m_cursorY = 0.0f;  // the pointer at the last request
};
