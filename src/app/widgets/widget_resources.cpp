/*
 * Looks up sprites, animations, fonts and layout boxes by name, each through one check that logs a
 * missing one and passes the result on unchanged.
 */
#include "app/widgets/widget_resources.h"

#include "helpers/qvxAnimation.h"
#include "helpers/qvxSprite.h"
#include "resources/resource_manager.h"

namespace {

template <typename T>
T* Checked(qvxResourceManager& resources, T* found, const char* script, const char* name) {
    // The log line names both the resource and its script; the null result is still returned, so
    // the caller draws without it.
    if (!found) resources.Engine()->Log_Write("(EE) Resource %s is missing from %s", name, script);
    return found;
}

}  // namespace

qvxSprite* WidgetSprite(qvxResourceManager& resources, const char* script, const char* name) {
    return Checked(resources, resources.GetSprite(name), script, name);
}

qvxAnimation* WidgetAnimation(qvxResourceManager& resources, const char* script, const char* name) {
    return Checked(resources, resources.GetAnimation(name), script, name);
}

qvxFontX* WidgetFont(qvxResourceManager& resources, const char* script, const char* name) {
    return Checked(resources, resources.GetFontX(name), script, name);
}

WidgetBox WidgetLayoutBox(qvxResourceManager& resources, const char* script, const char* name) {
    WidgetBox box;
    // The layout sprite is only read for its texture rectangle; when it is missing, the box keeps
    // its zero defaults.
    if (qvxSprite* sprite = WidgetSprite(resources, script, name)) {
        sprite->GetTextureRect(&box.x, &box.y, &box.width, &box.height);
    }
    return box;
}
