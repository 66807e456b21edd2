/*
 * Implements a sprite as one engine Quad whose four corners carry screen position, texture
 * coordinates, colour and depth. The constructor measures the texture and derives the texture
 * coordinates from a pixel rectangle. Each Render method rewrites only the corner positions before
 * passing the same quad to Render_Quad, so colour, depth, blend and mirroring set earlier carry
 * over from draw to draw. Mirroring swaps texture coordinates between corners, and the flip flags
 * record the mirroring in force so that SetFlip can undo it. Each sprite holds one engine
 * reference, taken on construction or copy and released in the destructor.
 */
#include "helpers/qvxSprite.h"

#include <cmath>
#include <utility>

#include "helpers/vertex_color.h"

namespace {

// Gives the texture size in pixels; SetTexCoords and SetTexture divide by these values to get
// normalised coordinates.
void TextureSize(QVX* engine, qvxTexture* tex, float* w, float* h) {
    if (tex) {
        *w = static_cast<float>(engine->Texture_QueryWidth(tex, false));
        *h = static_cast<float>(engine->Texture_QueryHeight(tex, false));
    } else {
        *w = 1.0f;
        *h = 1.0f;
    }
    // A texture the engine cannot measure must not turn coordinates into
    // infinities.
    if (*w <= 0.0f) *w = 1.0f;
    if (*h <= 0.0f) *h = 1.0f;
}

}  // namespace

qvxSprite::qvxSprite(qvxTexture* tex, float x, float y, float w, float h)
    : m_engine(Engine_Acquire()), m_quad(), m_tx(x), m_ty(y), m_width(w), m_height(h) {
    TextureSize(m_engine, tex, &m_texWidth, &m_texHeight);
    m_quad.tex = tex;
    m_quad.blend = BLEND_DEFAULT;
    // Each corner starts at position 0, depth 0.5 and colour word 0xFFFFFFFF; the positions are
    // filled in only by a draw call.
    for (Vertex& v : m_quad.v) {
        v.x = v.y = 0.0f;
        v.z = 0.5f;
        v.col = 0xFFFFFFFFu;
    }
    SetTexCoords(x, y, w, h);
}

// The copy takes a fresh engine reference instead of sharing the other sprite's, so each
// destructor releases exactly the reference its own constructor took.
qvxSprite::qvxSprite(const qvxSprite& other)
    : m_engine(Engine_Acquire()),
      m_quad(other.m_quad),
      m_tx(other.m_tx),
      m_ty(other.m_ty),
      m_width(other.m_width),
      m_height(other.m_height),
      m_texWidth(other.m_texWidth),
      m_texHeight(other.m_texHeight),
      m_hotX(other.m_hotX),
      m_hotY(other.m_hotY),
      m_xFlip(other.m_xFlip),
      m_yFlip(other.m_yFlip),
      m_hsFlip(other.m_hsFlip),
      m_posX(other.m_posX),
      m_posY(other.m_posY) {}

qvxSprite& qvxSprite::operator=(const qvxSprite& other) {
    if (this == &other) return *this;
    // The engine reference stays this sprite's own.
    m_quad = other.m_quad;
    m_tx = other.m_tx;
    m_ty = other.m_ty;
    m_width = other.m_width;
    m_height = other.m_height;
    m_texWidth = other.m_texWidth;
    m_texHeight = other.m_texHeight;
    m_hotX = other.m_hotX;
    m_hotY = other.m_hotY;
    m_xFlip = other.m_xFlip;
    m_yFlip = other.m_yFlip;
    m_hsFlip = other.m_hsFlip;
    m_posX = other.m_posX;
    m_posY = other.m_posY;
    return *this;
}

qvxSprite::~qvxSprite() { m_engine->Engine_Release(); }

void qvxSprite::SetTexCoords(float x, float y, float w, float h) {
    // Pixel coordinates are divided by the texture size. A 32 x 32 rectangle at (64, 0) in a 256 x
    // 128 texture gives u from 0.25 to 0.375 and v from 0 to 0.25.
    float u0 = x / m_texWidth, v0 = y / m_texHeight;
    float u1 = (x + w) / m_texWidth, v1 = (y + h) / m_texHeight;
    m_quad.v[0].tx = u0; m_quad.v[0].ty = v0;
    m_quad.v[1].tx = u1; m_quad.v[1].ty = v0;
    m_quad.v[2].tx = u1; m_quad.v[2].ty = v1;
    m_quad.v[3].tx = u0; m_quad.v[3].ty = v1;
}

void qvxSprite::RenderAt(float x, float y) {
    // The hot spot is subtracted so that it lands on (x, y). With hot spot (16, 16) and size 32 x
    // 32, RenderAt(100, 100) covers 84 to 116 on both axes.
    float left = x - m_hotX, top = y - m_hotY;
    float right = left + m_width, bottom = top + m_height;
    m_quad.v[0].x = left;  m_quad.v[0].y = top;
    m_quad.v[1].x = right; m_quad.v[1].y = top;
    m_quad.v[2].x = right; m_quad.v[2].y = bottom;
    m_quad.v[3].x = left;  m_quad.v[3].y = bottom;
    m_engine->Render_Quad(&m_quad);
}

void qvxSprite::RenderTransformed(float x, float y, float rotation, float hscale, float vscale) {
    // A vscale of 0 stands for hscale, so uniform scaling needs only one argument.
    if (vscale == 0.0f) vscale = hscale;
    // a, b, c and d are the scaled left, top, right and bottom edges measured from the hot spot;
    // the rotation turns each corner about the hot spot before (x, y) is added.
    float a = -m_hotX * hscale, b = -m_hotY * vscale;
    float c = (m_width - m_hotX) * hscale, d = (m_height - m_hotY) * vscale;
    // The cos and sin calls are skipped for an unrotated draw; both branches give the same corners
    // at rotation 0.
    if (rotation != 0.0f) {
        float C = std::cos(rotation), S = std::sin(rotation);
        m_quad.v[0].x = a * C - b * S + x; m_quad.v[0].y = a * S + b * C + y;
        m_quad.v[1].x = c * C - b * S + x; m_quad.v[1].y = c * S + b * C + y;
        m_quad.v[2].x = c * C - d * S + x; m_quad.v[2].y = c * S + d * C + y;
        m_quad.v[3].x = a * C - d * S + x; m_quad.v[3].y = a * S + d * C + y;
    } else {
        m_quad.v[0].x = x + a; m_quad.v[0].y = y + b;
        m_quad.v[1].x = x + c; m_quad.v[1].y = y + b;
        m_quad.v[2].x = x + c; m_quad.v[2].y = y + d;
        m_quad.v[3].x = x + a; m_quad.v[3].y = y + d;
    }
    m_engine->Render_Quad(&m_quad);
}

void qvxSprite::RenderStretched(float x1, float y1, float x2, float y2) {
    m_quad.v[0].x = x1; m_quad.v[0].y = y1;
    m_quad.v[1].x = x2; m_quad.v[1].y = y1;
    m_quad.v[2].x = x2; m_quad.v[2].y = y2;
    m_quad.v[3].x = x1; m_quad.v[3].y = y2;
    m_engine->Render_Quad(&m_quad);
}

void qvxSprite::RenderCorners(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3) {
    // The points come top-left, top-right, bottom-left, bottom-right; the quad
    // runs round the rectangle.
    m_quad.v[0].x = x0; m_quad.v[0].y = y0;
    m_quad.v[1].x = x1; m_quad.v[1].y = y1;
    m_quad.v[3].x = x2; m_quad.v[3].y = y2;
    m_quad.v[2].x = x3; m_quad.v[2].y = y3;
    m_engine->Render_Quad(&m_quad);
}

void qvxSprite::SetTexture(qvxTexture* tex) {
    m_quad.tex = tex;
    float newW, newH;
    TextureSize(m_engine, tex, &newW, &newH);
    // When the size is unchanged there is nothing to rescale, and only the texture pointer
    // changes.
    if (newW == m_texWidth && newH == m_texHeight) return;
    // The coordinates were normalised by the old size, so multiplying by old over new keeps the
    // same pixels. A u of 0.5 on a 128-wide texture becomes 0.25 on a 256-wide one, which is still
    // pixel 64.
    float su = m_texWidth / newW, sv = m_texHeight / newH;
    for (Vertex& v : m_quad.v) {
        v.tx *= su;
        v.ty *= sv;
    }
    m_texWidth = newW;
    m_texHeight = newH;
}

void qvxSprite::SetTextureRect(float x, float y, float w, float h, bool adjustSize) {
    m_tx = x;
    m_ty = y;
    // Without adjustSize the drawn size stays the same, so the new pixel rectangle is stretched or
    // squeezed into it.
    if (adjustSize) {
        m_width = w;
        m_height = h;
    }
    SetTexCoords(x, y, w, h);
    // The freshly computed texture coordinates are unmirrored, so the flip flags are cleared to
    // match them; the hot spot is left as it is.
    ForgetFlip();
}

void qvxSprite::SetColor(uint32_t argb, int corner) {
    uint32_t col = ArgbToVertexColor(argb);
    // -1 sets all four corners, 0 to 3 set one corner, and any other value changes nothing.
    if (corner == -1) {
        for (Vertex& v : m_quad.v) v.col = col;
    } else if (corner >= 0 && corner < 4) {
        m_quad.v[corner].col = col;
    }
}

void qvxSprite::SetZ(float z, int corner) {
    if (corner == -1) {
        for (Vertex& v : m_quad.v) v.z = z;
    } else if (corner >= 0 && corner < 4) {
        m_quad.v[corner].z = z;
    }
}

void qvxSprite::SetFlip(bool x, bool y, bool hotSpot) {
    // Undo the hot spot's mirroring under the old state, then redo it if
    // asked, both with the mirroring from before this call.
    if (m_hsFlip) {
        if (m_xFlip) m_hotX = m_width - m_hotX;
        if (m_yFlip) m_hotY = m_height - m_hotY;
    }
    m_hsFlip = hotSpot;
    // Example: with width 32 and hot spot x 4 under x mirroring, turning hotSpot on moves the hot
    // spot to 28, and turning it off later moves it back to 4.
    if (m_hsFlip) {
        if (m_xFlip) m_hotX = m_width - m_hotX;
        if (m_yFlip) m_hotY = m_height - m_hotY;
    }
    auto swapCoords = [this](int i, int j) {
        std::swap(m_quad.v[i].tx, m_quad.v[j].tx);
        std::swap(m_quad.v[i].ty, m_quad.v[j].ty);
    };
    // The swap happens only when the requested state differs from the current one, so repeating a
    // call leaves the quad unchanged. Horizontal mirroring exchanges the left and right corners of
    // each row.
    if (x != m_xFlip) {
        swapCoords(0, 1);
        swapCoords(3, 2);
        m_xFlip = !m_xFlip;
    }
    if (y != m_yFlip) {
        // Vertical mirroring exchanges the top and bottom corners of each column.
        swapCoords(0, 3);
        swapCoords(1, 2);
        m_yFlip = !m_yFlip;
    }
}

void qvxSprite::GetTextureRect(float* x, float* y, float* w, float* h) const {
    if (x) *x = m_tx;
    if (y) *y = m_ty;
    if (w) *w = m_width;
    if (h) *h = m_height;
}

uint32_t qvxSprite::GetColor(int corner) const {
    // An out-of-range corner reads corner 0 instead.
    if (corner < 0 || corner > 3) corner = 0;
    return VertexColorToArgb(m_quad.v[corner].col);
}

float qvxSprite::GetZ(int corner) const {
    if (corner < 0 || corner > 3) corner = 0;
    return m_quad.v[corner].z;
}

void qvxSprite::GetHotSpot(float* x, float* y) const {
    if (x) *x = m_hotX;
    if (y) *y = m_hotY;
}

void qvxSprite::GetFlip(bool* x, bool* y) const {
    if (x) *x = m_xFlip;
    if (y) *y = m_yFlip;
}

void qvxSprite::GetPosition(float* x, float* y) const {
    if (x) *x = m_posX;
    if (y) *y = m_posY;
}

qvxRect* qvxSprite::GetBoundingBox(float x, float y, float rotation, float hscale, float vscale,
                                   qvxRect* rect) const {
    // A null rect returns null before anything is computed.
    if (!rect) return nullptr;
    float a = -m_hotX * hscale, b = -m_hotY * vscale;
    float c = (m_width - m_hotX) * hscale, d = (m_height - m_hotY) * vscale;
    // Clearing first lets the first corner set the box and the rest widen it, so the result is
    // exactly the extent of the four transformed corners.
    rect->Clear();
    if (rotation != 0.0f) {
        float C = std::cos(rotation), S = std::sin(rotation);
        rect->Encapsulate(a * C - b * S + x, a * S + b * C + y);
        rect->Encapsulate(c * C - b * S + x, c * S + b * C + y);
        rect->Encapsulate(c * C - d * S + x, c * S + d * C + y);
        rect->Encapsulate(a * C - d * S + x, a * S + d * C + y);
    } else {
        rect->Encapsulate(x + a, y + b);
        rect->Encapsulate(x + c, y + b);
        rect->Encapsulate(x + c, y + d);
        rect->Encapsulate(x + a, y + d);
    }
    return rect;
}
