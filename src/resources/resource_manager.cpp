/*
 * Keeps one vector of owned descriptors per resource kind, filled by the script parser through
 * AddDesc and searched newest first by FindDesc. Each getter looks a name up in its kind's list
 * and asks the descriptor for its object, or for a handle in the case of effects and streams. Raw
 * data, textures, effects and streams fall back to loading an unknown name as a file through a
 * fresh descriptor, registered only when the load works, while string tables are registered either
 * way. The engine is acquired before the first script is parsed and released after every list is
 * cleared.
 */
#include "resources/resource_manager.h"

#include <cstdarg>
#include <string>

#include "base/text_format.h"
#include "resources/resource_kinds.h"
#include "resources/resource_script.h"

// m_engine is set in the initializer list, before LoadScript runs, because the parser reaches the
// engine through Engine().
qvxResourceManager::qvxResourceManager(const char* script) : m_engine(Engine_Acquire()) { LoadScript(script); }

qvxResourceManager::~qvxResourceManager() {
    for (int kind = 0; kind < RES_KIND_COUNT; ++kind) ClearList(kind);
    m_engine->Engine_Release();
}

void qvxResourceManager::ClearList(int kind) {
    auto& list = m_lists[kind];
    // Newest first, as the objects were handed out.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        (*it)->FreeObject();
        it->reset();
    }
    list.clear();
}

template <typename Visit>
void qvxResourceManager::ForEachDesc(Visit visit) {
    for (int kind = 0; kind < RES_KIND_COUNT; ++kind) {
        // The start index comes from the size before the first visit, so descriptors appended
        // during the walk sit past it and are not visited this time; with three entries the visits
        // go 2, 1, 0.
        auto& list = m_lists[kind];
        // By index: a visit may register new descriptors (a sprite loading
        // its texture file), which must not invalidate the walk.
        for (size_t i = list.size(); i-- > 0;) visit(*list[i]);
    }
}

void qvxResourceManager::LoadScript(const char* script) {
    if (!script) return;
    ParseResourceScript(*this, script);
    // Script descriptors mark names already parsed; dropping them here lets a later LoadScript or
    // ReplaceScript parse the same script name again instead of refusing it as already parsed.
    ClearList(RES_SCRIPT);
}

void qvxResourceManager::ReplaceScript(const char* script) {
    for (int kind = 0; kind < RES_KIND_COUNT; ++kind) ClearList(kind);
    LoadScript(script);
}

bool qvxResourceManager::LoadGroup(int group) {
    bool ok = true;
    ForEachDesc([&](ResDesc& desc) {
        // Group 0 matches every descriptor; once ok turns false the remaining visits return at
        // once, so descriptors visited after a failure are never created.
        if (!ok || (group != 0 && desc.Group() != group)) return;
        // Sound effects and streams are created through their handle getter,
        // so that a group holding sounds can load at all.
        bool handleKind = desc.Kind() == RES_EFFECT || desc.Kind() == RES_STREAM;
        ok = (handleKind ? desc.GetHandle(this) : desc.GetObject(this)) != nullptr;
    });
    return ok;
}

void qvxResourceManager::FreeGroup(int group) {
    ForEachDesc([&](ResDesc& desc) {
        // Only objects are freed; the descriptors stay in their lists under their names, so
        // FindDesc still finds them.
        if (group == 0 || desc.Group() == group) desc.FreeObject();
    });
}

ResDesc* qvxResourceManager::FindDesc(int kind, const char* name) const {
    // Because a null name answers null here, the sprite-style getters can pass a null name
    // straight through without a check of their own.
    if (kind < 0 || kind >= RES_KIND_COUNT || !name) return nullptr;
    const auto& list = m_lists[kind];
    for (size_t i = list.size(); i-- > 0;) {
        if (list[i]->Name() == name) return list[i].get();
    }
    return nullptr;
}

void qvxResourceManager::AddDesc(ResDesc* desc) {
    if (!desc) return;
    int kind = desc->Kind();
    // A descriptor whose kind has no list is deleted, so the caller gives it up either way once it
    // is passed in.
    if (kind < 0 || kind >= RES_KIND_COUNT) {
        delete desc;
        return;
    }
    m_lists[kind].emplace_back(desc);
}

// ---- Getters --------------------------------------------------------------

namespace {

// A file that no script declared: loaded through a new descriptor of the
// kind, kept only when the load worked.
template <typename Get>
void* LoadUndeclared(qvxResourceManager& rm, ResDesc* (*make)(const ResDesc*), const char* name, Get get) {
    // Created with no base; the unique_ptr deletes it on every path that does not hand it to the
    // manager.
    std::unique_ptr<ResDesc> desc(make(nullptr));
    desc->SetName(name);
    desc->SetFileName(name);
    void* object = get(*desc);
    // On failure the descriptor is dropped, so the next request for the same name tries the file
    // again.
    if (object) rm.AddDesc(desc.release());
    return object;
}

}  // namespace

void* qvxResourceManager::GetRawData(const char* name) {
    if (!name) return nullptr;
    if (ResDesc* desc = FindDesc(RES_RAWDATA, name)) return desc->GetObject(this);
    return LoadUndeclared(*this, MakeRResource, name, [this](ResDesc& d) { return d.GetObject(this); });
}

qvxTexture* qvxResourceManager::GetTexture(const char* name) {
    if (!name) return nullptr;
    if (ResDesc* desc = FindDesc(RES_TEXTURE, name)) return static_cast<qvxTexture*>(desc->GetObject(this));
    return static_cast<qvxTexture*>(
        LoadUndeclared(*this, MakeRTexture, name, [this](ResDesc& d) { return d.GetObject(this); }));
}

// Effects and streams go through GetHandle on both paths, the declared one and the undeclared one.
qvxEffect qvxResourceManager::GetEffect(const char* name) {
    if (!name) return nullptr;
    if (ResDesc* desc = FindDesc(RES_EFFECT, name)) return desc->GetHandle(this);
    return LoadUndeclared(*this, MakeREffect, name, [this](ResDesc& d) { return d.GetHandle(this); });
}

qvxMusic qvxResourceManager::GetStream(const char* name) {
    if (!name) return nullptr;
    if (ResDesc* desc = FindDesc(RES_STREAM, name)) return desc->GetHandle(this);
    return LoadUndeclared(*this, MakeRStream, name, [this](ResDesc& d) { return d.GetHandle(this); });
}

qvxSprite* qvxResourceManager::GetSprite(const char* name) {
    // No file fallback: an undeclared sprite name, like a null one, gives null.
    ResDesc* desc = FindDesc(RES_SPRITE, name);
    return desc ? static_cast<qvxSprite*>(desc->GetObject(this)) : nullptr;
}

qvxAnimation* qvxResourceManager::GetAnimation(const char* name) {
    ResDesc* desc = FindDesc(RES_ANIMATION, name);
    return desc ? static_cast<qvxAnimation*>(desc->GetObject(this)) : nullptr;
}

qvxFontX* qvxResourceManager::GetFontX(const char* name) {
    ResDesc* desc = FindDesc(RES_FONTX, name);
    return desc ? static_cast<qvxFontX*>(desc->GetObject(this)) : nullptr;
}

qvxFont* qvxResourceManager::GetFont(const char* name) {
    ResDesc* desc = FindDesc(RES_FONT, name);
    return desc ? static_cast<qvxFont*>(desc->GetObject(this)) : nullptr;
}

qvxParticleSystem* qvxResourceManager::GetParticleSystem(const char* name) {
    ResDesc* desc = FindDesc(RES_PARTICLE, name);
    return desc ? static_cast<qvxParticleSystem*>(desc->GetObject(this)) : nullptr;
}

qvxDistortionMesh* qvxResourceManager::GetDistortionMesh(const char* name) {
    ResDesc* desc = FindDesc(RES_DISTORT, name);
    return desc ? static_cast<qvxDistortionMesh*>(desc->GetObject(this)) : nullptr;
}

qvxStringTable* qvxResourceManager::GetStringTable(const char* name) {
    if (!name) return nullptr;
    if (ResDesc* desc = FindDesc(RES_STRINGTABLE, name)) return static_cast<qvxStringTable*>(desc->GetObject(this));
    // Registered even when the file is missing or malformed: an empty table.
    ResDesc* desc = MakeRStringTable(nullptr);
    desc->SetName(name);
    desc->SetFileName(name);
    AddDesc(desc);
    return static_cast<qvxStringTable*>(desc->GetObject(this));
}

// ---- Formatted getters ----------------------------------------------------

#define QVX_FORMATTED_GETTER(Type, Name, Plain)            \
    Type qvxResourceManager::Name(const char* format, ...) { \
        va_list args;                                       \
        va_start(args, format);                             \
        std::string name = FormatTextV(format, args);       \
        va_end(args);                                       \
        return Plain(name.c_str());                         \
    }

// Each line defines a printf-style getter: the name is formatted into a std::string that lives
// until the plain getter returns, and va_end runs before that call.
QVX_FORMATTED_GETTER(qvxTexture*, GetTextureF, GetTexture)
QVX_FORMATTED_GETTER(qvxEffect, GetEffectF, GetEffect)
QVX_FORMATTED_GETTER(qvxMusic, GetStreamF, GetStream)
QVX_FORMATTED_GETTER(qvxSprite*, GetSpriteF, GetSprite)
QVX_FORMATTED_GETTER(qvxAnimation*, GetAnimationF, GetAnimation)
QVX_FORMATTED_GETTER(qvxFontX*, GetFontXF, GetFontX)
QVX_FORMATTED_GETTER(qvxParticleSystem*, GetParticleSystemF, GetParticleSystem)

#undef QVX_FORMATTED_GETTER
