#include "app/widgets/gui_base.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// The control keeps its own copy of the look; a missing resource becomes an
// empty animation so that the control still exists, undrawn and unhit.
qvxAnimation CopyOf(const qvxAnimation* animation) {
    return animation ? *animation : qvxAnimation(nullptr, 1, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
}

// A frame size from a script in whole pixels. Sizes no int holds (infinite,
// not a number, 1e30) become 0, which BuildHitMask refuses with a log line;
// converting them as they are would be undefined.
int WholePixels(float size) {
    if (!(size > -2147483520.0f && size < 2147483520.0f)) return 0;
    return static_cast<int>(size);
}

void StoredPosition(const qvxAnimation* animation, float* x, float* y) {
    *x = *y = 0.0f;
    if (animation) animation->GetPosition(x, y);
}

}  // namespace

CGUIBase::CGUIBase(int id, const qvxAnimation* animation, qvxFontX* font, const char* caption)
    : m_font(font),
      m_animation(CopyOf(animation)),
      m_frameWidth(WholePixels(m_animation.GetWidth())),
      m_frameHeight(WholePixels(m_animation.GetHeight())),
      m_local(0.0f, 0.0f, static_cast<float>(m_frameWidth), static_cast<float>(m_frameHeight)) {
    float x, y;
    StoredPosition(animation, &x, &y);
    Place(id, x, y, caption);
    if (!animation) s_engine->Log_Write("(EE) GUI control %d has no animation", id);
}

CGUIBase::CGUIBase(int id, float x, float y, const qvxAnimation* animation, qvxFontX* font, const char* caption)
    : m_font(font),
      m_animation(CopyOf(animation)),
      m_frameWidth(WholePixels(m_animation.GetWidth())),
      m_frameHeight(WholePixels(m_animation.GetHeight())),
      m_local(0.0f, 0.0f, static_cast<float>(m_frameWidth), static_cast<float>(m_frameHeight)) {
    Place(id, x, y, caption);
    if (!animation) s_engine->Log_Write("(EE) GUI control %d has no animation", id);
}

CGUIBase::~CGUIBase() = default;

void CGUIBase::Place(int controlId, float x, float y, const char* caption) {
    id = controlId;
    isStatic = false;
    visible = true;
    enabled = true;
    rect.Set(x, y, x + m_animation.GetWidth(), y + m_animation.GetHeight());
    if (caption) m_caption = caption;
}

void CGUIBase::Enter() {
    m_pressed = false;
    m_hovered = false;
}

void CGUIBase::ResetState() { Enter(); }

void CGUIBase::OnHover(bool entered) { m_hovered = entered; }

bool CGUIBase::HitTest(float x, float y) const {
    if (!m_local.TestPoint(x, y)) return false;
    if (m_hitMask.empty()) return true;
    float frameArea = static_cast<float>(m_frameWidth) * static_cast<float>(m_frameHeight);
    float index = x + y * static_cast<float>(m_frameWidth) + frameArea * static_cast<float>(m_animation.GetFrame());
    size_t bit = static_cast<size_t>(static_cast<int64_t>(index));
    return index >= 0.0f && bit < m_hitMask.size() && m_hitMask[bit];
}

bool CGUIBase::OnCursorMove(float x, float y) {
    m_hovered = HitTest(x, y);
    return false;
}

bool CGUIBase::OnLeftButton(bool down) {
    if (down) {
        if (m_hovered) {
            m_pressed = true;
            if (m_clickSound) s_engine->Sound_Play(m_clickSound);
        }
        return false;
    }
    m_pressed = false;
    return m_hovered;
}

bool CGUIBase::BuildHitMask() {
    m_hitMask.clear();
    qvxTexture* tex = m_animation.GetTexture();
    if (!tex) return false;
    // The sizes come from a script: negative ones would wrap into a huge
    // count, and a huge frame count would ask for gigabytes.
    const int frames = m_animation.GetFrames();
    const double pixels = static_cast<double>(frames) * m_frameWidth * m_frameHeight;
    if (m_frameWidth <= 0 || m_frameHeight <= 0 || pixels > kMostHitMaskPixels) {
        s_engine->Log_Write("(EE) GUI control %d: no hit mask for %d frames of %d x %d pixels", id, frames,
                            m_frameWidth, m_frameHeight);
        return false;
    }
    int texWidth = s_engine->Texture_QueryWidth(tex, false);
    int texHeight = s_engine->Texture_QueryHeight(tex, false);
    const uint32_t* locked = s_engine->Texture_LockPixels(tex, true, 0, 0, texWidth, texHeight);
    if (!locked) return false;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(locked);

    // Each frame's place in the texture is where the animation itself shows
    // it: a scratch copy is stepped through the frames and its quad read back.
    qvxAnimation scratch(m_animation);
    m_hitMask.reserve(static_cast<size_t>(frames) * m_frameWidth * m_frameHeight);
    for (int frame = 0; frame < frames; ++frame) {
        scratch.SetFrame(frame);
        const Quad& quad = scratch.GetQuad();
        float u = quad.v[0].tx, v = quad.v[0].ty;
        for (const Vertex& corner : quad.v) {
            u = std::min(u, corner.tx);
            v = std::min(v, corner.ty);
        }
        long left = std::lround(u * static_cast<float>(texWidth));
        long top = std::lround(v * static_cast<float>(texHeight));
        for (int row = 0; row < m_frameHeight; ++row) {
            for (int col = 0; col < m_frameWidth; ++col) {
                long px = left + col, py = top + row;
                bool inside = px >= 0 && py >= 0 && px < texWidth && py < texHeight;
                int alpha = inside ? bytes[(static_cast<size_t>(py) * texWidth + px) * 4 + 3] : 0;
                m_hitMask.push_back(alpha >= kHitAlpha);
            }
        }
    }
    s_engine->Texture_UnlockPixels(tex);
    return true;
}
