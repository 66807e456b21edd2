// One GL call per primitive is slow: primitives are gathered into one mapped
// vertex buffer and drawn a batch at a time (immediate mode where there are
// no buffer objects).
#include <SDL_opengl.h>

#include <algorithm>
#include <cstring>

#include "engine/core/gl_errors.h"
#include "engine/core/qvx_main.h"
#include "engine/core/render_gl.h"
#include "engine/core/texture_list.h"

namespace {

// Primitives one batch holds: the buffer's 4000 vertices, divided.
int BatchCapacity(int kind) {
    // A kind VerticesPer does not know gives 0 vertices and so a capacity of 0. With 4000
    // vertices, a batch holds 1000 quads, 2000 lines or 1333 triangles, which leaves one vertex
    // unused.
    int per = VerticesPer(kind);
    return per ? kVertexBufferVertices / per : 0;
}

// Any kind other than lines or triangles maps to GL_QUADS, unknown kinds included; those issue no
// vertices because VerticesPer gives 0.
GLenum GlMode(int kind) {
    switch (kind) {
    case PRIM_LINES: return GL_LINES;
    case PRIM_TRIPLES: return GL_TRIANGLES;
    default: return GL_QUADS;
    }
}

// Colours at the interface are 0xAARRGGBB; a vertex stores red, green, blue,
// alpha bytes, which read as a little-endian number is 0xAABBGGRR.
uint32_t VertexColor(uint32_t argb) {
    // Alpha and green keep their places while red and blue swap, so 0x80FF2010 becomes 0x801020FF.
    return (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16);
}

}  // namespace

// Returns without drawing when there are no buffer objects (immediate mode has drawn already),
// when nothing is batched, or when there is no buffer.
void QVX_main::RenderFlush() {
    if (!m_render.vboAvailable || m_render.batchCount <= 0 || !m_render.vertexBuffer) return;
    int per = VerticesPer(m_render.batchKind);
    GlEntryPoints& gl = m_render.gl;
    // GL may not draw from a buffer while it is mapped, so the buffer is unmapped first.
    gl.UnmapBuffer(kArrayBuffer);
    if (per) {
        // Index i holds i, so batchCount * per indices draw the written vertices in order: 3 quads
        // draw indices 0 to 11.
        glDrawElements(GlMode(m_render.batchKind), m_render.batchCount * per, GL_UNSIGNED_SHORT,
                       m_render.indices);
        ++m_render.drawCalls;
    }
    m_render.batchCount = 0;
    // The buffer is mapped again for the next primitives. If mapping fails, mapped is null and
    // DrawPrimitive drops primitives.
    m_render.mapped = static_cast<Vertex*>(gl.MapBuffer(kArrayBuffer, kWriteOnly));
}

// XOR with the current mode leaves only the flag bits that differ, so GL state is set just for the
// flags that changed.
void QVX_main::ApplyBlend(int blend) {
    int changed = blend ^ m_render.currentBlend;
    if (changed & BLEND_ALPHABLEND) {
        // Without the alpha-blend flag, blending is additive: the source, scaled by its alpha, is
        // added to what is there.
        if (blend & BLEND_ALPHABLEND) glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        else glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    }
    if (changed & BLEND_COLORADD) {
        // With the colour-add flag, the vertex colour is added to the texture colour instead of
        // multiplied with it.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, (blend & BLEND_COLORADD) ? GL_ADD : GL_MODULATE);
    }
    m_render.currentBlend = blend;
}

void QVX_main::BindTextureName(unsigned int glName) {
    // Binding the same name again would flush and split the batch for nothing.
    if (glName == m_render.currentTexture) return;
    // Batched primitives were written for the texture bound now; they are
    // drawn before it changes.
    RenderFlush();
    glBindTexture(GL_TEXTURE_2D, glName);
    m_render.currentTexture = glName;
}

// vertices must hold VerticesPer(kind) entries. A primitive joins the open batch only when kind,
// texture and blend all match and there is room; otherwise the batch is drawn and the state
// switched.
void QVX_main::DrawPrimitive(int kind, unsigned int glName, int blend, const Vertex* vertices) {
    const int per = VerticesPer(kind);
    bool fits = m_render.vboAvailable && m_render.batchKind == kind &&
                m_render.batchCount < BatchCapacity(kind) && glName == m_render.currentTexture &&
                blend == m_render.currentBlend;
    if (!fits) {
        RenderFlush();
        // Set after RenderFlush, because the flush draws the old batch with the old kind.
        m_render.batchKind = kind;
        // If the texture changes, BindTextureName flushes again, but the batch is empty by now, so
        // that flush returns at once.
        BindTextureName(glName);
        if (blend != m_render.currentBlend) ApplyBlend(blend);
    }

    if (m_render.vboAvailable) {
        if (!m_render.mapped) return;  // the buffer could not be mapped: dropped
        // Each primitive takes per consecutive vertices, so the third quad (batchCount 2) starts
        // at vertex 8. The fits check or the flush keeps batchCount below capacity.
        std::memcpy(m_render.mapped + m_render.batchCount * per, vertices, per * sizeof(Vertex));
        ++m_render.batchCount;
        return;
    }

    // Immediate mode keeps no batch: each primitive is its own glBegin/glEnd and counts as one
    // draw call.
    glBegin(GlMode(kind));
    for (int i = 0; i < per; ++i) {
        const Vertex& v = vertices[i];
        // The bytes of col are read in memory order (red, green, blue, alpha), as VertexColor laid
        // them out.
        const auto* rgba = reinterpret_cast<const GLubyte*>(&v.col);
        glColor4ub(rgba[0], rgba[1], rgba[2], rgba[3]);
        glTexCoord2f(v.tx, v.ty);
        glVertex3f(v.x, v.y, v.z);
    }
    glEnd();
    ++m_render.drawCalls;
}

// A null quad is ignored and not counted, and a quad without a texture uses name 0. While a screen
// frame is recorded, the four vertices go to the record; otherwise the quad is drawn or batched
// now.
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

// Lines are untextured (name 0) and always use BLEND_DEFAULT.
void QVX_main::Render_Line(float x1, float y1, float x2, float y2, uint32_t color, float z) {
    ++m_render.primitiveCount;
    // Half a pixel moves the line onto pixel centres.
    const uint32_t col = VertexColor(color);
    // A line from (10, 5) to (20, 5) is drawn from (10.5, 5.5) to (20.5, 5.5).
    Vertex v[2] = {{x1 + 0.5f, y1 + 0.5f, z, col, 0.0f, 0.0f}, {x2 + 0.5f, y2 + 0.5f, z, col, 0.0f, 0.0f}};
    if (m_render.recording) m_render.frame.AddPrimitive(PRIM_LINES, 0, BLEND_DEFAULT, v, 2);
    else DrawPrimitive(PRIM_LINES, 0, BLEND_DEFAULT, v);
}

// The batch is empty after the flush, so the caller writes from the start of the mapped buffer,
// then calls DirectCloseBatch. The result is null without buffer objects or when mapping failed.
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
    // max receives the capacity only for a known kind (1000 for quads) and is left untouched
    // otherwise.
    if (capacity && max) *max = capacity;
    if (!m_render.recording) return DirectOpenBatch(kind, glName, blend);
    // The caller writes into a staging area; Render_CloseBatch records what
    // it wrote.
    m_render.frame.AddOpenBatch(kind, glName, blend);
    m_render.recordedBatchKind = kind;
    // Null in the same cases in which DirectOpenBatch would return null.
    if (!m_render.vboAvailable || !m_render.mapped) return nullptr;
    // Staging is sized to the whole buffer, so a batch written here fits the mapped buffer when it
    // is replayed.
    if (m_render.batchStaging.size() < static_cast<size_t>(kVertexBufferVertices))
        m_render.batchStaging.resize(kVertexBufferVertices);
    return m_render.batchStaging.data();
}

void QVX_main::DirectCloseBatch(int count) {
    // A count beyond what the buffer holds would draw past the index array.
    int capacity = BatchCapacity(m_render.batchKind);
    // count is in primitives and is clamped to the range 0 to capacity, so 1500 quads becomes
    // 1000.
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
    // The clamped count decides how many staged vertices go into the record (10 triangles copy
    // 30). The unclamped count is recorded and clamped again on replay.
    const int used = std::clamp(count, 0, BatchCapacity(kind));
    // Staging is only sized once Render_OpenBatch has handed it out; otherwise no vertices are
    // recorded.
    const bool staged = m_render.batchStaging.size() >= static_cast<size_t>(kVertexBufferVertices);
    m_render.frame.AddCloseBatch(count, staged ? m_render.batchStaging.data() : nullptr,
                                 staged ? used * VerticesPer(kind) : 0);
}

int QVX_main::Render_PrimitiveCount() { return m_render.primitiveCount; }

void QVX_main::DirectBindTexture(unsigned int glName, bool given) {
    // A given texture that is already bound returns before anything else. In every other case GL
    // errors are discarded, even when BindTextureName binds nothing.
    if (given && glName == m_render.currentTexture) return;
    BindTextureName(glName);
    DiscardGlErrors();
}

void QVX_main::Render_BindTexture(qvxTexture* tex) {
    const unsigned int glName = tex ? tex->glName : 0;
    if (m_render.recording) m_render.frame.AddBindTexture(glName, tex != nullptr);
    else DirectBindTexture(glName, tex != nullptr);
}
