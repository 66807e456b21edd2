// Render area. Batching, clipping and render targets are still to come; the
// frame can already be cleared and presented.
#include <SDL.h>
#include <SDL_opengl.h>

#include "engine/core/qvx_main.h"

void QVX_main::RenderSetup() {
    m_render.lastClearColor = 0;
    m_render.currentTexture = 0;
    m_render.currentBlend = 0;
    m_render.batchKind = -1;
    m_render.batchCount = 0;
}

void QVX_main::RenderRelease() {}
void QVX_main::RenderFlush() {}
void QVX_main::ApplyBlend(int blend) { m_render.currentBlend = blend; }

bool QVX_main::Render_Begin(int target) {
    m_render.primitiveCount = 0;
    m_render.currentTarget = target;
    return true;
}

void QVX_main::Render_End() {
    RenderFlush();
    while (glGetError() != GL_NO_ERROR) {
    }
    SDL_GL_SwapBuffers();
}

void QVX_main::Render_Clear(uint32_t color) {
    if (color != m_render.lastClearColor) {
        glClearColor(((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f,
                     (color & 0xFF) / 255.0f, 1.0f);
        m_render.lastClearColor = color;
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

int QVX_main::Render_PrimitiveCount() { return m_render.primitiveCount; }
void QVX_main::Render_BindTexture(qvxTexture*) {}
void QVX_main::Render_Perspective3D() {}
void QVX_main::Render_Ortho2D() {}
void QVX_main::Render_SetClip(int, int, int, int) {}
void QVX_main::Render_Reserved() {}
void QVX_main::Render_Triangle(const Triple*) { ++m_render.primitiveCount; }
void QVX_main::Render_Quad(const Quad*) { ++m_render.primitiveCount; }
void QVX_main::Render_Line(float, float, float, float, uint32_t, float) { ++m_render.primitiveCount; }
void QVX_main::Render_SetLineWidth(float) {}
Vertex* QVX_main::Render_OpenBatch(int, qvxTexture*, int, int*) { return nullptr; }
void QVX_main::Render_CloseBatch(int) {}
int QVX_main::RenderTarget_Create(int, int) { return 0; }
void QVX_main::RenderTarget_Delete(int) {}
qvxTexture* QVX_main::RenderTarget_Texture(int) { return nullptr; }
