/*
 * Implements the four descriptor kinds backed by one file: raw data, textures, sound effects and
 * music streams. Each takes "filename" through ParseFileName (textures also take "mipmap"), loads
 * its engine object on the first GetObject or GetHandle call and returns the cached pointer
 * afterwards. The engine is captured from the manager at load time, because FreeObject gets no
 * manager but must release the object through that same engine. FreeObject nulls the pointer, so a
 * second call, including the one in each destructor, releases nothing more.
 */
#include "resources/r_file_kinds.h"

#include "resources/resource_kinds.h"
#include "resources/resource_manager.h"
#include "resources/script_lexer.h"

namespace {

// The one parameter besides "resgroup" that every plain-file kind takes.
bool ParseFileName(ResDesc& desc, ScriptLexer& lexer, int token) {
    // Returning false for any other token lets the caller's || chain fall through to
    // ResDesc::ParseParameter.
    if (token != TOKEN_PAR_FILENAME) return false;
    desc.SetFileName(lexer.ReadString());
    return true;
}

}  // namespace

// ---- RResource

bool RResource::ParseParameter(ScriptLexer& lexer, int token) {
    // ResDesc::ParseParameter runs only when the token is not "filename"; its false marks the
    // token as unsupported.
    return ParseFileName(*this, lexer, token) || ResDesc::ParseParameter(lexer, token);
}

void* RResource::GetObject(qvxResourceManager* manager) {
    if (!m_data) {
        m_engine = manager->Engine();
        // Data_Load writes the byte count into m_size. If it returns null, m_data stays null and
        // the next call tries the load again.
        m_data = m_engine->Data_Load(FileName().c_str(), &m_size);
    }
    return m_data;
}

void RResource::FreeObject() {
    // m_engine is null until the first load, so a descriptor that never loaded skips the engine
    // call here.
    if (m_data) m_engine->Data_Free(m_data);
    m_data = nullptr;
    // Resetting the size keeps Size() at 0 once the data is gone.
    m_size = 0;
}

// ---- RTexture

bool RTexture::ParseParameter(ScriptLexer& lexer, int token) {
    // "mipmap" is checked before the shared file-name parameter; any other token follows the same
    // chain as the other kinds.
    if (token == TOKEN_PAR_MIPMAP) {
        m_mipmap = lexer.ReadBool();
        return true;
    }
    return ParseFileName(*this, lexer, token) || ResDesc::ParseParameter(lexer, token);
}

void RTexture::CopyParameters(const RTexture& base) {
    CopyCommon(base);
    m_mipmap = base.m_mipmap;
}

void* RTexture::GetObject(qvxResourceManager* manager) {
    if (!m_texture) {
        m_engine = manager->Engine();
        // The mipmap flag read from the script is passed straight to the loader.
        m_texture = m_engine->Texture_LoadFile(FileName().c_str(), 0, m_mipmap);
    }
    return m_texture;
}

void RTexture::FreeObject() {
    if (m_texture) m_engine->Texture_Delete(m_texture);
    m_texture = nullptr;
}

// ---- REffect

bool REffect::ParseParameter(ScriptLexer& lexer, int token) {
    return ParseFileName(*this, lexer, token) || ResDesc::ParseParameter(lexer, token);
}

void* REffect::GetHandle(qvxResourceManager* manager) {
    if (!m_effect) {
        m_engine = manager->Engine();
        // A null handle from Sound_Open leaves m_effect null, so the next call opens again.
        m_effect = m_engine->Sound_Open(FileName().c_str(), 0);
    }
    return m_effect;
}

void REffect::FreeObject() {
    if (m_effect) m_engine->Sound_Close(m_effect);
    m_effect = nullptr;
}

// ---- RStream

bool RStream::ParseParameter(ScriptLexer& lexer, int token) {
    return ParseFileName(*this, lexer, token) || ResDesc::ParseParameter(lexer, token);
}

void* RStream::GetHandle(qvxResourceManager* manager) {
    if (!m_music) {
        m_engine = manager->Engine();
        // As with sound effects, a null music handle is retried on the next call.
        m_music = m_engine->Music_Open(FileName().c_str(), 0);
    }
    return m_music;
}

void RStream::FreeObject() {
    if (m_music) m_engine->Music_Close(m_music);
    m_music = nullptr;
}

// ---- Factories

ResDesc* MakeRResource(const ResDesc* base) { return CopyOf<RResource>(base); }
ResDesc* MakeRTexture(const ResDesc* base) { return CopyOf<RTexture>(base); }
ResDesc* MakeREffect(const ResDesc* base) { return CopyOf<REffect>(base); }
ResDesc* MakeRStream(const ResDesc* base) { return CopyOf<RStream>(base); }
