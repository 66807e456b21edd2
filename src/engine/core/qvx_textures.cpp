// Texture area: images from Data_Load decoded by texture_decode, blank textures,
// pixel locks, deletion, and the re-creation around a video mode switch.
#include <SDL.h>
#include <SDL_opengl.h>

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/gl_errors.h"
#include "engine/core/qvx_main.h"
#include "engine/core/texture_decode.h"
#include "engine/core/texture_list.h"

namespace {

// Zero and negatives are rejected; for a positive n, clearing its lowest set bit leaves zero only
// when one bit was set, so 64 passes and 96 (binary 1100000) fails.
bool IsPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

// Doubles from 1 until it reaches n, for example 300 gives 512, and n of 1 or less gives 1. The
// cap at 1 << 30 stops the shift from overflowing int for huge n.
int NextPowerOfTwo(int n) {
    int p = 1;
    while (p < n && p < (1 << 30)) p <<= 1;
    return p;
}

// Callers pass whether both sides are powers of two, so repeat wrapping is asked for only on such
// textures.
void SetFiltersAndWrap(bool repeat) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamped to the edge texels, not to GL_CLAMP's border colour: with
    // linear filtering that border (transparent black) bleeds into the last
    // half texel, a faint dark outline round every sprite drawn larger than
    // its image (window scales above 1, full screen).
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

void Upload(int width, int height, GLint internalFormat, GLenum format, const void* pixels) {
    // Rows are tightly packed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    // The unpack alignment goes back to 4, GL's initial value, so later uploads that expect it
    // read their rows as before.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

}  // namespace

// Keeps the image size when any size is allowed or both sides are already powers of two. Otherwise
// each side grows to the next power of two, for example 300 x 200 becomes 512 x 256 with enlarged
// set. powersOfTwo still describes the image, so the caller picks wrapping from that.
TextureFit FitTextureSize(int imageWidth, int imageHeight, bool anySizeAllowed) {
    TextureFit size;
    size.width = imageWidth;
    size.height = imageHeight;
    size.powersOfTwo = IsPowerOfTwo(imageWidth) && IsPowerOfTwo(imageHeight);
    if (!anySizeAllowed && !size.powersOfTwo) {
        size.width = NextPowerOfTwo(imageWidth);
        size.height = NextPowerOfTwo(imageHeight);
        size.enlarged = true;
    }
    return size;
}

// ---- The list -------------------------------------------------------------

void QVX_main::AppendTexture(qvxTexture* tex) {
    // Appends at the tail, so textures are kept in creation order, which is also the order a mode
    // switch rebuilds them in.
    tex->previous = m_textures.last;
    tex->next = nullptr;
    if (m_textures.last) m_textures.last->next = tex;
    else m_textures.first = tex;
    m_textures.last = tex;
    ++m_textures.count;
}

void QVX_main::UnlinkTexture(qvxTexture* tex) {
    // With an empty list there is nothing to unlink, and the count cannot go below zero.
    if (m_textures.count <= 0) return;
    if (tex->previous) tex->previous->next = tex->next;
    else m_textures.first = tex->next;
    if (tex->next) tex->next->previous = tex->previous;
    else m_textures.last = tex->previous;
    tex->previous = tex->next = nullptr;
    --m_textures.count;
}

// ---- Loading and creating -------------------------------------------------

bool QVX_main::LoadTextureImage(qvxTexture* tex) {
    const char* name = tex->name.c_str();
    uint32_t size = 0;
    void* data = Data_Load(name, &size);
    if (!data) {
        Log_Write("(EE) Could not load texture (%s)", name);
        return false;
    }
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    DecodedImage image;
    const bool decoded = DecodeTextureImage(data, size, m_render.npotAvailable, maxSize, image);
    // The raw file is freed whether or not decoding worked; only the decoded copy is kept.
    Data_Free(data);
    if (!decoded) {
        Log_Write("(EE) Could not load texture (%s)", name);
        return false;
    }
    const TextureFit& target = image.fit;

    TexturesChanging();
    GLuint glName = 0;
    glGenTextures(1, &glName);
    BindTextureName(glName);
    tex->glName = glName;
    tex->imageWidth = image.imageWidth;
    tex->imageHeight = image.imageHeight;
    // The logged size is the enlarged GL size, not the image's.
    if (target.enlarged) Log_Write("  (WW) Correcting texture size %dx%d.", target.width, target.height);
    SetFiltersAndWrap(target.powersOfTwo);
    if (image.bytesPerPixel == 4) Upload(target.width, target.height, GL_RGBA8, GL_RGBA, image.bytes.data());
    else Upload(target.width, target.height, GL_RGB8, GL_RGB, image.bytes.data());
    tex->width = target.width;
    tex->height = target.height;
    // GL now holds the content, so any kept copy or lock buffer is stale and is dropped.
    delete[] tex->pixels;
    tex->pixels = nullptr;
    Log_Write("Texture ID %d (%s) has been loaded.", static_cast<int>(glName), name);
    return true;
}

qvxTexture* QVX_main::Texture_LoadFile(const char* name, uint32_t, bool) {
    if (!name || !*name) return nullptr;
    if (!VideoRunning()) {
        Log_Write("(EE) Could not load texture (%s)", name);
        return nullptr;
    }
    // If loading fails, the unique_ptr frees the record, and it never enters the list. On success
    // the list links it and the caller gets the pointer, which Texture_Delete frees.
    auto tex = std::make_unique<qvxTexture>();
    tex->name = name;
    if (!LoadTextureImage(tex.get())) return nullptr;
    AppendTexture(tex.get());
    return tex.release();
}

void QVX_main::CreateBlankImage(qvxTexture* tex) {
    TexturesChanging();
    GLuint glName = 0;
    glGenTextures(1, &glName);
    BindTextureName(glName);
    tex->glName = glName;
    SetFiltersAndWrap(IsPowerOfTwo(tex->width) && IsPowerOfTwo(tex->height));
    const size_t bytes = static_cast<size_t>(tex->width) * tex->height * 4;
    // A copy already held, kept by TexturesBeforeModeSwitch, is uploaded instead of white, so a
    // blank texture keeps its content across a mode switch. Each pixel is 4 bytes, for example 64
    // x 32 gives 8192.
    if (!tex->pixels) {
        tex->pixels = new (std::nothrow) uint8_t[bytes];
        if (tex->pixels) std::memset(tex->pixels, 255, bytes);  // opaque white
    }
    Upload(tex->width, tex->height, GL_RGBA8, GL_RGBA, tex->pixels);
    delete[] tex->pixels;
    tex->pixels = nullptr;
    Log_Write("Texture ID %d (%d x %d) has been created.", static_cast<int>(glName), tex->width,
              tex->height);
}

qvxTexture* QVX_main::Texture_CreateBlank(int width, int height) {
    GLint maxSize = 0;
    if (VideoRunning()) glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // Without video maxSize stays 0, so every size is refused.
    if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
        Log_Write("(EE) Can't create texture %d x %d.", width, height);
        return nullptr;
    }
    auto tex = std::make_unique<qvxTexture>();
    tex->width = tex->imageWidth = width;
    tex->height = tex->imageHeight = height;
    CreateBlankImage(tex.get());
    AppendTexture(tex.get());
    return tex.release();
}

// ---- Deleting -------------------------------------------------------------

bool QVX_main::ReleaseTextureGl(qvxTexture* tex, bool keepPixels) {
    // This returns false with no video, or when the name is no longer a GL texture, such as 0
    // after a failed reload. Callers then handle the pixels themselves.
    if (!VideoRunning() || !glIsTexture(tex->glName)) return false;
    TexturesChanging();
    if (tex->name.empty()) {
        Log_Write("Texture ID %d (%d x %d) has been removed.", static_cast<int>(tex->glName), tex->width,
                  tex->height);
    } else {
        Log_Write("Texture ID %d (%s) has been removed.", static_cast<int>(tex->glName), tex->name.c_str());
    }
    // This unbinds first, so the renderer's tracked binding never names a deleted texture.
    if (tex->glName == m_render.currentTexture) BindTextureName(0);
    glDeleteTextures(1, &tex->glName);
    // GL hands the name out again; a record that keeps it (a reload that
    // fails after a mode switch) would bind, and delete, another texture.
    tex->glName = 0;
    if (!keepPixels) {
        delete[] tex->pixels;
        tex->pixels = nullptr;
    }
    return true;
}

void QVX_main::DestroyTexture(qvxTexture* tex) {
    // A texture whose reload failed has no GL texture left, but its record
    // still goes; kept in the list, it would come back at the next mode switch.
    ReleaseTextureGl(tex, false);
    // This is repeated here because ReleaseTextureGl may return before touching the pixels.
    delete[] tex->pixels;
    tex->pixels = nullptr;
    UnlinkTexture(tex);
    ForgetRenderTargetsOf(tex);
    delete tex;
}

void QVX_main::Texture_Delete(qvxTexture* tex) {
    if (!tex || !VideoRunning()) return;
    DestroyTexture(tex);
}

void QVX_main::DeleteAllTextures() {
    // Records whose GL texture is gone (a failed reload) go as well: nothing
    // may stay behind once the engine closes.
    while (qvxTexture* tex = m_textures.first) DestroyTexture(tex);
}

// ---- Queries and locks ----------------------------------------------------

int QVX_main::Texture_QueryWidth(qvxTexture* tex, bool imageSize) {
    // With imageSize true this is the image's own size; otherwise it is the GL texture's, which
    // may have been enlarged to powers of two.
    return tex ? (imageSize ? tex->imageWidth : tex->width) : 0;
}

int QVX_main::Texture_QueryHeight(qvxTexture* tex, bool imageSize) {
    return tex ? (imageSize ? tex->imageHeight : tex->height) : 0;
}

uint32_t* QVX_main::Texture_LockPixels(qvxTexture* tex, bool readOnly, int, int, int, int) {
    if (!tex) return nullptr;
    // A texture already locked hands back the same buffer, and its read-only flag is not changed.
    if (tex->pixels) return reinterpret_cast<uint32_t*>(tex->pixels);
    if (!VideoRunning()) return nullptr;
    // The rectangle arguments are not used: the whole texture is read, 4 bytes per RGBA pixel.
    // Rows are then always a multiple of 4 bytes, which matches the pack alignment.
    const size_t bytes = static_cast<size_t>(tex->width) * tex->height * 4;
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[bytes]);
    if (!buffer) return nullptr;
    tex->readOnlyLock = readOnly;
    BindTextureName(tex->glName);
    // Errors left from earlier calls are cleared, so the check below sees only this read. On
    // failure the unique_ptr frees the buffer.
    DiscardGlErrors();
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, buffer.get());
    if (glGetError() != GL_NO_ERROR) {
        Log_Write("(EE) Can't lock texture '%s', ID %d.", tex->name.c_str(), static_cast<int>(tex->glName));
        return nullptr;
    }
    tex->pixels = buffer.release();
    return reinterpret_cast<uint32_t*>(tex->pixels);
}

void QVX_main::Texture_UnlockPixels(qvxTexture* tex) {
    if (!tex || !tex->pixels) return;
    // Only a writable lock with a live context copies the whole buffer back into the texture.
    // Either way the buffer is freed and the lock ends.
    if (!tex->readOnlyLock && VideoRunning()) {
        ++m_textureUnlocks;
        TexturesChanging();
        DirectBindTexture(tex->glName, true);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, tex->width, tex->height, GL_RGBA, GL_UNSIGNED_BYTE,
                        tex->pixels);
        if (glGetError() != GL_NO_ERROR) {
            Log_Write("(EE) Can't unlock texture '%s', ID %d.\n", tex->name.c_str(),
                      static_cast<int>(tex->glName));
        }
    }
    delete[] tex->pixels;
    tex->pixels = nullptr;
}

// ---- Around a video mode switch -------------------------------------------

void QVX_main::TexturesBeforeModeSwitch() {
    for (qvxTexture* tex = m_textures.first; tex; tex = tex->next) {
        const bool blank = tex->name.empty();
        // A blank texture's content exists only in GL; keep a copy to
        // re-create it from.
        if (blank) Texture_LockPixels(tex, true, 0, 0, 0, 0);
        ReleaseTextureGl(tex, blank);
    }
}

void QVX_main::TexturesAfterModeSwitch() {
    for (qvxTexture* tex = m_textures.first; tex; tex = tex->next) {
        // A reload that fails leaves the record in the list with glName 0; deleting it later still
        // frees the record.
        if (tex->name.empty()) CreateBlankImage(tex);
        else LoadTextureImage(tex);
    }
}
