// Render area: batched primitives through one mapped vertex buffer (or
// immediate mode without buffer objects), blend modes, clipping, projections
// and render targets through framebuffer objects. Screen frames are recorded
// and reach GL only when they differ from the frame on screen.
#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/gl_errors.h"
#include "engine/core/qvx_main.h"
#include "engine/core/texture_list.h"

namespace {

// GL_ARB_vertex_buffer_object and GL_EXT_framebuffer_object constants; the
// extension header is left out on purpose (NO_SDL_GLEXT).
constexpr GLenum kArrayBuffer = 0x8892;       // GL_ARRAY_BUFFER_ARB
constexpr GLenum kDynamicDraw = 0x88E8;       // GL_DYNAMIC_DRAW_ARB
constexpr GLenum kWriteOnly = 0x88B9;         // GL_WRITE_ONLY_ARB
constexpr GLenum kFramebuffer = 0x8D40;       // GL_FRAMEBUFFER_EXT
constexpr GLenum kColorAttachment0 = 0x8CE0;  // GL_COLOR_ATTACHMENT0_EXT

int VerticesPer(int kind) {
    switch (kind) {
    case PRIM_LINES: return 2;
    case PRIM_TRIPLES: return 3;
    case PRIM_QUADS: return 4;
    default: return 0;
    }
}

// Primitives one batch holds: the buffer's 4000 vertices, divided.
int BatchCapacity(int kind) {
    int per = VerticesPer(kind);
    return per ? kVertexBufferVertices / per : 0;
}

GLenum GlMode(int kind) {
    switch (kind) {
    case PRIM_LINES: return GL_LINES;
    case PRIM_TRIPLES: return GL_TRIANGLES;
    default: return GL_QUADS;
    }
}

template <typename Fn>
bool LookUp(Fn& entry, const char* name) {
    entry = reinterpret_cast<Fn>(SDL_GL_GetProcAddress(name));
    return entry != nullptr;
}

// Colours at the interface are 0xAARRGGBB; a vertex stores red, green, blue,
// alpha bytes, which read as a little-endian number is 0xAABBGGRR.
uint32_t VertexColor(uint32_t argb) {
    return (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16);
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

// ---- Set-up and release ---------------------------------------------------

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

// ---- Batching -------------------------------------------------------------

void QVX_main::RenderFlush() {
    if (!m_render.vboAvailable || m_render.batchCount <= 0 || !m_render.vertexBuffer) return;
    int per = VerticesPer(m_render.batchKind);
    GlEntryPoints& gl = m_render.gl;
    gl.UnmapBuffer(kArrayBuffer);
    if (per) {
        glDrawElements(GlMode(m_render.batchKind), m_render.batchCount * per, GL_UNSIGNED_SHORT,
                       m_render.indices);
        ++m_render.drawCalls;
    }
    m_render.batchCount = 0;
    m_render.mapped = static_cast<Vertex*>(gl.MapBuffer(kArrayBuffer, kWriteOnly));
}

void QVX_main::ApplyBlend(int blend) {
    int changed = blend ^ m_render.currentBlend;
    if (changed & BLEND_ALPHABLEND) {
        if (blend & BLEND_ALPHABLEND) glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        else glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    }
    if (changed & BLEND_COLORADD) {
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, (blend & BLEND_COLORADD) ? GL_ADD : GL_MODULATE);
    }
    m_render.currentBlend = blend;
}

void QVX_main::BindTextureName(unsigned int glName) {
    if (glName == m_render.currentTexture) return;
    // Batched primitives were written for the texture bound now; they are
    // drawn before it changes.
    RenderFlush();
    glBindTexture(GL_TEXTURE_2D, glName);
    m_render.currentTexture = glName;
}

void QVX_main::DrawPrimitive(int kind, unsigned int glName, int blend, const Vertex* vertices) {
    const int per = VerticesPer(kind);
    bool fits = m_render.vboAvailable && m_render.batchKind == kind &&
                m_render.batchCount < BatchCapacity(kind) && glName == m_render.currentTexture &&
                blend == m_render.currentBlend;
    if (!fits) {
        RenderFlush();
        m_render.batchKind = kind;
        BindTextureName(glName);
        if (blend != m_render.currentBlend) ApplyBlend(blend);
    }

    if (m_render.vboAvailable) {
        if (!m_render.mapped) return;  // the buffer could not be mapped: dropped
        std::memcpy(m_render.mapped + m_render.batchCount * per, vertices, per * sizeof(Vertex));
        ++m_render.batchCount;
        return;
    }

    glBegin(GlMode(kind));
    for (int i = 0; i < per; ++i) {
        const Vertex& v = vertices[i];
        const auto* rgba = reinterpret_cast<const GLubyte*>(&v.col);
        glColor4ub(rgba[0], rgba[1], rgba[2], rgba[3]);
        glTexCoord2f(v.tx, v.ty);
        glVertex3f(v.x, v.y, v.z);
    }
    glEnd();
    ++m_render.drawCalls;
}

void QVX_main::Render_Quad(const Quad* quad) {
    if (!quad) return;
    ++m_render.primitiveCount;
    const unsigned int glName = quad->tex ? quad->tex->glName : 0;
    if (m_render.recording) m_render.frame.AddPrimitive(PRIM_QUADS, glName, quad->blend, quad->v, 4);
    else DrawPrimitive(PRIM_QUADS, glName, quad->blend, quad->v);
}

void QVX_main::Render_Triangle(const Triple* triple) {
    if (!triple) return;
    ++m_render.primitiveCount;
    const unsigned int glName = triple->tex ? triple->tex->glName : 0;
    if (m_render.recording) m_render.frame.AddPrimitive(PRIM_TRIPLES, glName, triple->blend, triple->v, 3);
    else DrawPrimitive(PRIM_TRIPLES, glName, triple->blend, triple->v);
}

void QVX_main::Render_Line(float x1, float y1, float x2, float y2, uint32_t color, float z) {
    ++m_render.primitiveCount;
    // Half a pixel moves the line onto pixel centres.
    const uint32_t col = VertexColor(color);
    Vertex v[2] = {{x1 + 0.5f, y1 + 0.5f, z, col, 0.0f, 0.0f}, {x2 + 0.5f, y2 + 0.5f, z, col, 0.0f, 0.0f}};
    if (m_render.recording) m_render.frame.AddPrimitive(PRIM_LINES, 0, BLEND_DEFAULT, v, 2);
    else DrawPrimitive(PRIM_LINES, 0, BLEND_DEFAULT, v);
}

Vertex* QVX_main::DirectOpenBatch(int kind, unsigned int glName, int blend) {
    RenderFlush();
    m_render.batchKind = kind;
    BindTextureName(glName);
    if (blend != m_render.currentBlend) ApplyBlend(blend);
    return m_render.vboAvailable ? m_render.mapped : nullptr;
}

Vertex* QVX_main::Render_OpenBatch(int kind, qvxTexture* tex, int blend, int* max) {
    const unsigned int glName = tex ? tex->glName : 0;
    int capacity = BatchCapacity(kind);
    if (capacity && max) *max = capacity;
    if (!m_render.recording) return DirectOpenBatch(kind, glName, blend);
    // The caller writes into a staging area; Render_CloseBatch records what
    // it wrote.
    m_render.frame.AddOpenBatch(kind, glName, blend);
    m_render.recordedBatchKind = kind;
    if (!m_render.vboAvailable || !m_render.mapped) return nullptr;
    if (m_render.batchStaging.size() < static_cast<size_t>(kVertexBufferVertices))
        m_render.batchStaging.resize(kVertexBufferVertices);
    return m_render.batchStaging.data();
}

void QVX_main::DirectCloseBatch(int count) {
    // A count beyond what the buffer holds would draw past the index array.
    int capacity = BatchCapacity(m_render.batchKind);
    if (count < 0) count = 0;
    if (count > capacity) count = capacity;
    m_render.batchCount = count;
    RenderFlush();
}

void QVX_main::Render_CloseBatch(int count) {
    if (!m_render.recording) {
        DirectCloseBatch(count);
        return;
    }
    const int kind = m_render.recordedBatchKind;
    const int used = std::clamp(count, 0, BatchCapacity(kind));
    const bool staged = m_render.batchStaging.size() >= static_cast<size_t>(kVertexBufferVertices);
    m_render.frame.AddCloseBatch(count, staged ? m_render.batchStaging.data() : nullptr,
                                 staged ? used * VerticesPer(kind) : 0);
}

int QVX_main::Render_PrimitiveCount() { return m_render.primitiveCount; }

void QVX_main::DirectBindTexture(unsigned int glName, bool given) {
    if (given && glName == m_render.currentTexture) return;
    BindTextureName(glName);
    DiscardGlErrors();
}

void QVX_main::Render_BindTexture(qvxTexture* tex) {
    const unsigned int glName = tex ? tex->glName : 0;
    if (m_render.recording) m_render.frame.AddBindTexture(glName, tex != nullptr);
    else DirectBindTexture(glName, tex != nullptr);
}

// ---- Frames: recorded, compared, presented --------------------------------

void QVX_main::StartScreenFrame() {
    m_render.frame.Clear();
    m_render.submittedCommands = 0;
    m_render.recordedBatchKind = -1;
    m_render.partlySubmitted = false;
    m_render.drawCallsAtFrameStart = m_render.drawCalls;
    m_render.recording = true;
}

void QVX_main::SubmitRecorded() {
    if (m_render.recording) {
        ExecuteCommands(m_render.frame, m_render.submittedCommands);
        m_render.submittedCommands = m_render.frame.Commands().size();
        m_render.frame.CloseRuns();
        // The back buffer now holds part of this frame, and GL the state of
        // its middle: only the whole frame and its swap set both right.
        m_render.partlySubmitted = true;
    }
    RenderFlush();
}

void QVX_main::TexturesChanging() {
    SubmitRecorded();
    MarkScreenChanged();
}

void QVX_main::EndScreenFrame() {
    m_render.recording = false;
    if (!m_render.screenChanged && !m_render.partlySubmitted && m_render.frame.SameAs(m_render.shown)) {
        // The screen shows this very picture already.
        ++m_render.unchangedFrames;
        m_render.drawCallsOfUnchangedFrames += m_render.shownDrawCalls;
        return;
    }
    ExecuteCommands(m_render.frame, m_render.submittedCommands);
    RenderFlush();
    DiscardGlErrors();
    SDL_GL_SwapBuffers();
    ++m_render.presentedFrames;
    m_render.shownDrawCalls = m_render.drawCalls - m_render.drawCallsAtFrameStart;
    m_render.shown.Swap(m_render.frame);
    m_render.screenChanged = false;
}

void QVX_main::ExecuteCommands(const FrameRecord& record, size_t from) {
    const std::vector<FrameCommand>& commands = record.Commands();
    for (size_t i = from; i < commands.size(); ++i) {
        const FrameCommand& c = commands[i];
        switch (c.kind) {
        case FrameCommand::kPrimitives: {
            const uint32_t per = static_cast<uint32_t>(VerticesPer(c.primitive));
            for (uint32_t v = 0; per && v + per <= c.vertexCount; v += per)
                DrawPrimitive(c.primitive, c.texture, c.blend, record.VertexAt(c.firstVertex + v));
            break;
        }
        case FrameCommand::kOpenBatch: DirectOpenBatch(c.primitive, c.texture, c.blend); break;
        case FrameCommand::kCloseBatch:
            if (m_render.vboAvailable && m_render.mapped && c.vertexCount > 0 &&
                c.vertexCount <= static_cast<uint32_t>(kVertexBufferVertices))
                std::memcpy(m_render.mapped, record.VertexAt(c.firstVertex), c.vertexCount * sizeof(Vertex));
            DirectCloseBatch(c.count);
            break;
        case FrameCommand::kBindTexture: DirectBindTexture(c.texture, c.blend != 0); break;
        case FrameCommand::kClear: DirectClear(c.value); break;
        case FrameCommand::kClip: DirectSetClip(c.x, c.y, c.width, c.height); break;
        case FrameCommand::kLineWidth: {
            float width = 0.0f;
            std::memcpy(&width, &c.value, sizeof width);
            DirectSetLineWidth(width);
            break;
        }
        case FrameCommand::kOrtho2D: DirectOrtho2D(); break;
        case FrameCommand::kPerspective3D: DirectPerspective3D(); break;
        default: break;
        }
    }
}

// ---- Frames, projections, clipping ----------------------------------------

bool QVX_main::Render_Begin(int target) {
    m_render.primitiveCount = 0;
    if (target != 0 && m_render.recording) {
        // A target is drawn at once, after what the screen frame recorded so
        // far; the rest of the frame is recorded again after Render_End.
        SubmitRecorded();
        m_render.recording = false;
        m_render.resumeRecording = true;
    }
    if (target != m_render.currentTarget && m_render.fboAvailable) glDisable(GL_SCISSOR_TEST);
    m_render.currentTarget = target;
    if (target != 0) {
        m_render.drawingIntoTarget = true;
        if (m_render.fboAvailable) {
            bool valid = target >= 1 && target <= kRenderTargetSlots;
            m_render.gl.BindFramebuffer(kFramebuffer, valid ? m_render.targets[target].framebuffer : 0);
            // Targets are drawn with y up, over the screen's size whatever
            // the target's own size, one texel per screen pixel whatever the
            // window's scale.
            glViewport(0, 0, m_width, m_height);
            if (m_render.lineWidth > 0.0f) glLineWidth(m_render.lineWidth);
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            glOrtho(0, m_width, 0, m_height, -1, 1);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
        }
        return true;
    }
    if (!m_render.drawingIntoTarget && !m_render.recording) StartScreenFrame();
    return true;
}

void QVX_main::Render_End() {
    if (m_render.recording) {
        EndScreenFrame();
        return;
    }
    RenderFlush();
    DiscardGlErrors();
    if (!m_render.drawingIntoTarget) {
        // Drawn past the record: the record no longer says what is on screen.
        SDL_GL_SwapBuffers();
        ++m_render.presentedFrames;
        MarkScreenChanged();
        return;
    }
    // Without framebuffer objects nothing was bound; the mark is cleared all
    // the same, or the screen would never be presented again.
    m_render.drawingIntoTarget = false;
    if (m_render.fboAvailable) {
        m_render.gl.BindFramebuffer(kFramebuffer, 0);
        SetOrtho2DProjection();
        ApplyView();
    }
    if (m_render.resumeRecording) {
        m_render.resumeRecording = false;
        m_render.recording = true;
    }
}

void QVX_main::SetOrtho2DProjection() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, m_width, m_height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void QVX_main::DirectOrtho2D() {
    SetOrtho2DProjection();
    glDisable(GL_CULL_FACE);
    if (m_depthTest) glEnable(GL_DEPTH_TEST);
    else glDisable(GL_DEPTH_TEST);
}

void QVX_main::Render_Ortho2D() {
    if (m_render.recording) m_render.frame.AddOrtho2D();
    else DirectOrtho2D();
}

void QVX_main::DirectPerspective3D() {
    RenderFlush();
    DiscardGlErrors();
    const float c = std::tan(0.39269908f) * 0.1f;  // tan(22.5 degrees): a 45-degree field of view
    const float aspect = static_cast<float>(m_width) / static_cast<float>(m_height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-aspect * c, aspect * c, -c, c, 0.1, 1000.0);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glShadeModel(GL_SMOOTH);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_DEPTH_TEST);
}

void QVX_main::Render_Perspective3D() {
    if (m_render.recording) m_render.frame.AddPerspective3D();
    else DirectPerspective3D();
}

void QVX_main::DirectClear(uint32_t color) {
    if (color != m_render.lastClearColor) {
        glClearColor(((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f,
                     (color & 0xFF) / 255.0f, 1.0f);
        m_render.lastClearColor = color;
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void QVX_main::Render_Clear(uint32_t color) {
    if (m_render.recording) m_render.frame.AddClear(color);
    else DirectClear(color);
}

void QVX_main::DirectSetClip(int x, int y, int width, int height) {
    RenderFlush();
    if (width == 0 || height == 0) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    // Window rows count from the top, GL rows from the bottom.
    if (m_render.drawingIntoTarget && m_render.fboAvailable) {
        glScissor(x, m_height - y - height, width, height);
        return;
    }
    const PixelRect box = m_view.Scissor(x, y, width, height);
    glScissor(box.x, box.y, box.width, box.height);
}

void QVX_main::Render_SetClip(int x, int y, int width, int height) {
    if (m_render.recording) m_render.frame.AddClip(x, y, width, height);
    else DirectSetClip(x, y, width, height);
}

void QVX_main::Render_Reserved() {}

void QVX_main::DirectSetLineWidth(float width) {
    if (width == m_render.lineWidth && !std::isnan(width) && !std::isnan(m_render.lineWidth)) return;
    RenderFlush();
    const bool onScreen = !(m_render.drawingIntoTarget && m_render.fboAvailable);
    glLineWidth(onScreen ? width * m_view.scale : width);
    m_render.lineWidth = width;
}

void QVX_main::Render_SetLineWidth(float width) {
    if (m_render.recording) m_render.frame.AddLineWidth(width);
    else DirectSetLineWidth(width);
}

// ---- Render targets -------------------------------------------------------

int QVX_main::RenderTarget_Create(int width, int height) {
    if (!m_render.fboAvailable) return 0;
    int index = 0;
    for (int i = 1; i <= kRenderTargetSlots && !index; ++i)
        if (!m_render.targets[i].texture) index = i;
    if (!index) return 0;

    qvxTexture* texture = Texture_CreateBlank(width, height);
    if (!texture) return 0;
    RenderTargetSlot& slot = m_render.targets[index];
    m_render.gl.GenFramebuffers(1, &slot.framebuffer);
    m_render.gl.BindFramebuffer(kFramebuffer, slot.framebuffer);
    m_render.gl.FramebufferTexture2D(kFramebuffer, kColorAttachment0, GL_TEXTURE_2D, texture->glName, 0);
    slot.texture = texture;
    m_render.gl.BindFramebuffer(kFramebuffer, 0);
    return index;
}

void QVX_main::RenderTarget_Delete(int index) {
    if (index < 1 || index > kRenderTargetSlots || !m_render.fboAvailable) return;
    RenderTargetSlot& slot = m_render.targets[index];
    qvxTexture* texture = slot.texture;
    unsigned int framebuffer = slot.framebuffer;
    slot = RenderTargetSlot{};
    Texture_Delete(texture);
    if (framebuffer) m_render.gl.DeleteFramebuffers(1, &framebuffer);
}

qvxTexture* QVX_main::RenderTarget_Texture(int index) {
    if (index < 1 || index > kRenderTargetSlots || !m_render.fboAvailable) return nullptr;
    return m_render.targets[index].texture;
}

void QVX_main::ForgetRenderTargetsOf(const qvxTexture* tex) {
    // A target whose texture goes away (deleted by hand or at close) becomes
    // an empty slot instead of holding a dangling record.
    for (int i = 1; i <= kRenderTargetSlots; ++i) {
        RenderTargetSlot& slot = m_render.targets[i];
        if (slot.texture != tex) continue;
        if (slot.framebuffer && m_render.fboAvailable && VideoRunning())
            m_render.gl.DeleteFramebuffers(1, &slot.framebuffer);
        slot = RenderTargetSlot{};
    }
}
