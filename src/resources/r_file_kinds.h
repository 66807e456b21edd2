// Descriptors of the kinds backed by one plain file: raw data ("Resource"),
// textures ("Texture"), sound effects ("Sound") and streams ("Stream").
// Their objects are engine objects, freed through the engine of the manager
// that created them (which outlives its descriptors).
#pragma once

#include <cstdint>

#include "engine/core/qvx.h"
#include "resources/resource.h"

// "Resource": the file's bytes through Data_Load.
class RResource : public ResDesc {
public:
    RResource() : ResDesc(RES_RAWDATA) {}
    ~RResource() override { FreeObject(); }
    void* GetObject(qvxResourceManager* manager) override;
    void FreeObject() override;
    uint32_t Size() const { return m_size; }

protected:
    bool ParseParameter(ScriptLexer& lexer, int token) override;

private:
    QVX* m_engine = nullptr;
    void* m_data = nullptr;
    uint32_t m_size = 0;
};

// "Texture": Texture_LoadFile with the "mipmap" flag.
class RTexture : public ResDesc {
public:
    RTexture() : ResDesc(RES_TEXTURE) {}
    ~RTexture() override { FreeObject(); }
    void* GetObject(qvxResourceManager* manager) override;
    void FreeObject() override;
    bool Mipmap() const { return m_mipmap; }
    void CopyParameters(const RTexture& base);

protected:
    bool ParseParameter(ScriptLexer& lexer, int token) override;

private:
    bool m_mipmap = false;
    QVX* m_engine = nullptr;
    qvxTexture* m_texture = nullptr;
};

// "Sound": a sound effect handle from Sound_Open.
class REffect : public ResDesc {
public:
    REffect() : ResDesc(RES_EFFECT) {}
    ~REffect() override { FreeObject(); }
    void* GetHandle(qvxResourceManager* manager) override;
    void FreeObject() override;

protected:
    bool ParseParameter(ScriptLexer& lexer, int token) override;

private:
    QVX* m_engine = nullptr;
    qvxEffect m_effect = nullptr;
};

// "Stream": a music handle from Music_Open.
class RStream : public ResDesc {
public:
    RStream() : ResDesc(RES_STREAM) {}
    ~RStream() override { FreeObject(); }
    void* GetHandle(qvxResourceManager* manager) override;
    void FreeObject() override;

protected:
    bool ParseParameter(ScriptLexer& lexer, int token) override;

private:
    QVX* m_engine = nullptr;
    qvxMusic m_music = nullptr;
};
