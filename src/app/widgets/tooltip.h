// CTooltip: the program's general tooltip, a small framed text that follows
// the mouse cursor. Its owners call Show every frame for as long as they want
// it; it fades in while they do and fades out shortly after they stop. It
// refuses requests while a solve runs. One shared instance.
//
// Resources, from "res/tooltip/tooltip.res": the frame "sprTooltip" (drawn
// with its hot spot at the tooltip's place), the font "fntFont", and the
// layout rectangle "posText" (the text box, relative to the frame).
#pragma once

#include <memory>
#include <string>

#include "app/widgets/tooltip_fade.h"
#include "base/shared_object.h"

class QVX;
class qvxResourceManager;
class qvxSprite;
class qvxFontX;

class CTooltip : public SharedObject<CTooltip> {
public:
    virtual ~CTooltip();
    CTooltip(const CTooltip&) = delete;
    CTooltip& operator=(const CTooltip&) = delete;

    // A request for this frame (UTF-8; "\n" breaks lines). Null, or a running
    // solve, is ignored.
    void Show(const char* text);
    // Once a frame, before the owners' requests of that frame; dt in seconds.
    void Update(float dt);
    // Near the end of the screen's drawing; draws nothing once faded out.
    void Render();

    float GetAlpha() const { return m_fade.GetAlpha(); }
    // No fade or hold under way (CTooltipFade::Settled).
    bool IsSettled() const { return m_fade.Settled(); }
    const std::string& GetText() const { return m_text; }

private:
    friend class SharedObject<CTooltip>;
    CTooltip();

    QVX* m_engine;
    std::unique_ptr<qvxResourceManager> m_resources;
    CTooltipFade m_fade;
    std::string m_text;  // empty once fully faded out
    qvxSprite* m_background = nullptr;  // owned by m_resources
    qvxFontX* m_font = nullptr;         // owned by m_resources
    float m_boxX = 0.0f, m_boxY = 0.0f, m_boxWidth = 0.0f, m_boxHeight = 0.0f;
    float m_cursorX = 0.0f, m_cursorY = 0.0f;  // the pointer at the last request
};
