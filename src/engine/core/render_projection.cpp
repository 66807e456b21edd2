// The state primitives are drawn in (projection, clear, clip, line width) is
// recorded with a screen frame like the primitives, or set at once.
#include <SDL_opengl.h>

#include <cmath>

#include "engine/core/gl_errors.h"
#include "engine/core/qvx_main.h"

// y runs down: (0, 0) is the top-left corner and (m_width, m_height) the bottom-right, the reverse
// of the y-up projection Render_Begin sets for targets.
void QVX_main::SetOrtho2DProjection() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, m_width, m_height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// 2D drawing turns culling off, while depth testing follows m_depthTest.
void QVX_main::DirectOrtho2D() {
    SetOrtho2DProjection();
    glDisable(GL_CULL_FACE);
    if (m_depthTest) glEnable(GL_DEPTH_TEST);
    else glDisable(GL_DEPTH_TEST);
}

void QVX_main::Render_Ortho2D() {
    // While a screen frame is recorded, the change goes into the record and ExecuteCommands
    // replays it; otherwise it applies now.
    if (m_render.recording) m_render.frame.AddOrtho2D();
    else DirectOrtho2D();
}

void QVX_main::DirectPerspective3D() {
    // Batched primitives are drawn under the old projection before it changes.
    RenderFlush();
    DiscardGlErrors();
    const float c = std::tan(0.39269908f) * 0.1f;  // tan(22.5 degrees): a 45-degree field of view
    // At 800x600 the aspect is 1.333, so the near plane is 1.333 times wider than it is tall.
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

// Only the RGB bytes are used and the clear alpha is 1, so 0xFF336699 clears to 0.2, 0.4, 0.6.
// glClearColor is called only when the colour changes.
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
    // A zero width or height turns clipping off.
    if (width == 0 || height == 0) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    // Window rows count from the top, GL rows from the bottom.
    if (m_render.drawingIntoTarget && m_render.fboAvailable) {
        // Rows are flipped against the screen height, so y 10 with height 50 on a 600-high screen
        // gives GL row 540.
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

void QVX_main::DirectSetLineWidth(float width) {
    // An unchanged width returns without flushing.
    if (width == m_render.lineWidth && !std::isnan(width) && !std::isnan(m_render.lineWidth)) return;
    RenderFlush();
    const bool onScreen = !(m_render.drawingIntoTarget && m_render.fboAvailable);
    // On screen the width is scaled by the view, so 2 at scale 1.5 draws 3 pixels; targets take
    // one texel per screen pixel. The unscaled width is stored.
    glLineWidth(onScreen ? width * m_view.scale : width);
    m_render.lineWidth = width;
}

void QVX_main::Render_SetLineWidth(float width) {
    if (m_render.recording) m_render.frame.AddLineWidth(width);
    else DirectSetLineWidth(width);
}
