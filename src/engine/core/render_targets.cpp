// Off-screen drawing: a render target is a texture attached to a framebuffer
// object, held in one of a fixed number of slots.
#include <SDL_opengl.h>

#include "engine/core/qvx_main.h"
#include "engine/core/render_gl.h"
#include "engine/core/texture_list.h"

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
