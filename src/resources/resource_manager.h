// qvxResourceManager: the descriptors declared by one resource script (and
// its includes), the objects created from them on first request, handed out
// by name.
//
// Everything a getter returns is owned by the manager: callers never delete
// it, and it stays valid until FreeGroup, ReplaceScript or the manager's
// destruction. Lookups are by exact, case-sensitive name within one kind.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/qvx.h"
#include "resources/resource.h"

class qvxSprite;
class qvxAnimation;
class qvxFontX;
class qvxFont;
class qvxParticleSystem;
class qvxDistortionMesh;
class qvxStringTable;

class qvxResourceManager {
public:
    // Acquires the engine; loads `script` when it is not null.
    explicit qvxResourceManager(const char* script = nullptr);
    virtual ~qvxResourceManager();
    qvxResourceManager(const qvxResourceManager&) = delete;
    qvxResourceManager& operator=(const qvxResourceManager&) = delete;

    // Parses `script` (null: nothing) into this manager's lists.
    void LoadScript(const char* script);
    // Frees and forgets every descriptor, then loads `script`.
    void ReplaceScript(const char* script);
    // Creates the objects of `group` (0 = every group); stops creating after
    // the first failure and answers whether every creation succeeded.
    bool LoadGroup(int group);
    // Frees the objects of `group` (0 = every group); descriptors stay.
    void FreeGroup(int group);

    // Kinds backed by a plain file also take an undeclared file name: it is
    // loaded directly and, on success, registered under that name.
    void* GetRawData(const char* name);
    qvxTexture* GetTexture(const char* name);
    qvxEffect GetEffect(const char* name);
    qvxMusic GetStream(const char* name);
    qvxSprite* GetSprite(const char* name);
    qvxAnimation* GetAnimation(const char* name);
    qvxFontX* GetFontX(const char* name);
    qvxFont* GetFont(const char* name);
    qvxParticleSystem* GetParticleSystem(const char* name);
    qvxDistortionMesh* GetDistortionMesh(const char* name);
    // An undeclared name is loaded as a string-table file and registered even
    // when the file is missing or malformed (an empty table).
    qvxStringTable* GetStringTable(const char* name);

    // printf-style forms: the name is formatted first.
    qvxTexture* GetTextureF(const char* format, ...) __attribute__((format(printf, 2, 3)));
    qvxEffect GetEffectF(const char* format, ...) __attribute__((format(printf, 2, 3)));
    qvxMusic GetStreamF(const char* format, ...) __attribute__((format(printf, 2, 3)));
    qvxSprite* GetSpriteF(const char* format, ...) __attribute__((format(printf, 2, 3)));
    qvxAnimation* GetAnimationF(const char* format, ...) __attribute__((format(printf, 2, 3)));
    qvxFontX* GetFontXF(const char* format, ...) __attribute__((format(printf, 2, 3)));
    qvxParticleSystem* GetParticleSystemF(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // ---- Registry, for the script parser and the descriptors
    QVX* Engine() const { return m_engine; }
    // The descriptor of `kind` named `name`, or null.
    ResDesc* FindDesc(int kind, const char* name) const;
    // Takes ownership of `desc` and puts it into the list of its kind, where
    // iteration meets it first.
    void AddDesc(ResDesc* desc);

private:
    void ClearList(int kind);
    // Visits the descriptors of every list, 0 to 13, newest first.
    template <typename Visit> void ForEachDesc(Visit visit);

    QVX* m_engine;
    // Each list in declaration order; iteration runs from the back, so the
    // newest descriptor is met first.
    std::vector<std::unique_ptr<ResDesc>> m_lists[RES_KIND_COUNT];
};
