// Fetching the resources a widget needs from its resource manager, with one
// log line for each one that is missing: the widget then draws without it
// rather than failing.
#pragma once

class qvxResourceManager;
class qvxSprite;
class qvxAnimation;
class qvxFontX;

// The script name goes into the log line, to say whose resource is missing.
qvxSprite* WidgetSprite(qvxResourceManager& resources, const char* script, const char* name);
qvxAnimation* WidgetAnimation(qvxResourceManager& resources, const char* script, const char* name);
qvxFontX* WidgetFont(qvxResourceManager& resources, const char* script, const char* name);

// A layout rectangle: the texture rectangle (x, y, width, height) of a sprite
// resource that is never drawn. All zero when the sprite is missing.
struct WidgetBox {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
};
WidgetBox WidgetLayoutBox(qvxResourceManager& resources, const char* script, const char* name);
