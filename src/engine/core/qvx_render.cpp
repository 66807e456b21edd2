// What the renderer looks up and creates on a new GL context, and gives
// back before the context goes; the other render files rely on it.
#include <SDL.h>
#include <SDL_opengl.h>

#include <cstring>

#include "engine/core/qvx_main.h"
#include "engine/core/render_gl.h"

namespace {

template <typename Fn>
bool LookUp(Fn& entry, const char* name) {
    entry = reinterpret_cast<Fn>(SDL_GL_GetProcAddress(name));
    return entry != nullptr;
}

}  // namespace

// Set only by tests through PretendMissing: nothing in a user's environment
// can switch off a capability of the shipped program.
unsigned QVX_main::PretendedMissing() const { return m_pretendMissing; }

void QVX_main::PretendMissing(unsigned features) {
    m_pretendMissing = features;
    if (!VideoRunning()) return;
    SubmitRecorded();
    MarkScreenChanged();
    // Re-run the renderer's set-up on the real extension list, as a video
    // set-up would, so that a test can switch back and forth.
    RenderRelease();
    DetectGlExtensions();
    // RenderSetup starts its tracking from GL's initial state (no texture,
    // modulate); the context is older here, so it is put back first.
    glBindTexture(GL_TEXTURE_2D, 0);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    RenderSetup();
}

void QVX_main::DetectGlExtensions() {
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    auto has = [extensions](const char* name) {
        return extensions && std::strstr(extensions, name) != nullptr;
    };
    m_render.vboAvailable = has("GL_ARB_vertex_buffer_object");
    m_render.fboAvailable = has("GL_EXT_framebuffer_object");
    m_render.npotAvailable = has("GL_ARB_texture_non_power_of_two");
}

void QVX_main::RenderSetup() {
    unsigned missing = PretendedMissing();
    if (missing & kMissingVbo) m_render.vboAvailable = false;
    if (missing & kMissingFbo) m_render.fboAvailable = false;
    if (missing & kMissingNpot) m_render.npotAvailable = false;

    GlEntryPoints& gl = m_render.gl;
    if (m_render.vboAvailable) {
        bool all = LookUp(gl.GenBuffers, "glGenBuffersARB");
        all = LookUp(gl.BindBuffer, "glBindBufferARB") && all;
        all = LookUp(gl.BufferData, "glBufferDataARB") && all;
        all = LookUp(gl.DeleteBuffers, "glDeleteBuffersARB") && all;
        all = LookUp(gl.MapBuffer, "glMapBufferARB") && all;
        all = LookUp(gl.UnmapBuffer, "glUnmapBufferARB") && all;
        if (all) {
            for (int i = 0; i < kVertexBufferVertices; ++i)
                m_render.indices[i] = static_cast<uint16_t>(i);
            gl.GenBuffers(1, &m_render.vertexBuffer);
            gl.BindBuffer(kArrayBuffer, m_render.vertexBuffer);
            gl.BufferData(kArrayBuffer, kVertexBufferVertices * sizeof(Vertex), nullptr, kDynamicDraw);
            glEnableClientState(GL_VERTEX_ARRAY);
            glEnableClientState(GL_COLOR_ARRAY);
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            // With a buffer bound, the pointers are offsets into it.
            glVertexPointer(3, GL_FLOAT, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, x)));
            glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex),
                           reinterpret_cast<const void*>(offsetof(Vertex, col)));
            glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, tx)));
            m_render.mapped = static_cast<Vertex*>(gl.MapBuffer(kArrayBuffer, kWriteOnly));
        } else {
            m_render.vboAvailable = false;
            Log_Write("(WW) Cannot get VBO related proc addresses");
        }
    }
    if (m_render.fboAvailable) {
        bool all = LookUp(gl.GenFramebuffers, "glGenFramebuffersEXT");
        all = LookUp(gl.BindFramebuffer, "glBindFramebufferEXT") && all;
        all = LookUp(gl.FramebufferTexture2D, "glFramebufferTexture2DEXT") && all;
        all = LookUp(gl.DeleteFramebuffers, "glDeleteFramebuffersEXT") && all;
        if (!all) {
            m_render.fboAvailable = false;
            Log_Write("(WW) Cannot get FBO related proc addresses");
        }
    }

    m_render.lastClearColor = 0;
    m_render.currentTexture = 0;
    m_render.currentBlend = 0;
    m_render.batchKind = -1;
    m_render.batchCount = 0;
    DirectSetLineWidth(1.0f);
    ApplyBlend(BLEND_DEFAULT);
}

void QVX_main::RenderRelease() {
    if (!m_render.vboAvailable || !m_render.vertexBuffer) return;
    GlEntryPoints& gl = m_render.gl;
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    gl.BindBuffer(kArrayBuffer, m_render.vertexBuffer);
    if (m_render.mapped) gl.UnmapBuffer(kArrayBuffer);
    gl.BindBuffer(kArrayBuffer, 0);
    gl.DeleteBuffers(1, &m_render.vertexBuffer);
    m_render.vertexBuffer = 0;
    m_render.mapped = nullptr;
    m_render.batchCount = 0;
    m_render.batchKind = -1;
}

void QVX_main::Render_Reserved() {}
