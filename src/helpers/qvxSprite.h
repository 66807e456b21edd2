// qvxSprite: a textured rectangle cut from a texture, with an anchor point
// (hot spot), colour and depth per corner, a blend mode and mirroring. It
// draws itself with one Render_Quad per call and never owns its texture.
//
// Corner order: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left of the
// unmirrored texture rectangle.
#pragma once

#include <cstdint>

#include "engine/core/qvx.h"
#include "helpers/qvxRect.h"

class qvxSprite {
public:
    // `tex` may be null (the texture size then counts as 1 x 1). x, y, w, h
    // are the shown rectangle in texture pixels.
    qvxSprite(qvxTexture* tex, float x, float y, float w, float h);
    qvxSprite(const qvxSprite& other);  // same texture, its own engine reference
    qvxSprite& operator=(const qvxSprite& other);
    virtual ~qvxSprite();

    // ---- Drawing
    void RenderAt(float x, float y);  // hot spot at (x, y)
    // Rotated (radians) and scaled about the hot spot; vscale 0 = hscale.
    void RenderTransformed(float x, float y, float rotation, float hscale, float vscale = 0.0f);
    void RenderStretched(float x1, float y1, float x2, float y2);  // hot spot ignored
    // Points in the order top-left, top-right, bottom-left, bottom-right.
    void RenderCorners(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3);
    void RenderAtPosition() { RenderAt(m_posX, m_posY); }

    // ---- Setters
    void SetPosition(float x, float y) { m_posX = x; m_posY = y; }
    // Keeps the same texture pixels shown.
    void SetTexture(qvxTexture* tex);
    // Shows another pixel rectangle; the size changes only with adjustSize.
    // Leaves the sprite unmirrored (the hot-spot flip flag is kept).
    void SetTextureRect(float x, float y, float w, float h, bool adjustSize = true);
    void SetColor(uint32_t argb, int corner = -1);  // -1: all four corners
    void SetZ(float z, int corner = -1);
    void SetBlendMode(int blend) { m_quad.blend = blend; }
    void SetHotSpot(float x, float y) { m_hotX = x; m_hotY = y; }
    // Mirrors horizontally / vertically; with hotSpot the hot spot is mirrored
    // too, so the image flips about its anchor.
    void SetFlip(bool x, bool y, bool hotSpot = false);

    // ---- Getters
    qvxTexture* GetTexture() const { return m_quad.tex; }
    void GetTextureRect(float* x, float* y, float* w, float* h) const;
    uint32_t GetColor(int corner = 0) const;  // ARGB
    float GetZ(int corner = 0) const;
    int GetBlendMode() const { return m_quad.blend; }
    void GetHotSpot(float* x, float* y) const;
    void GetFlip(bool* x, bool* y) const;
    bool GetHotSpotFlip() const { return m_hsFlip; }
    void GetPosition(float* x, float* y) const;
    float GetWidth() const { return m_width; }
    float GetHeight() const { return m_height; }
    // The quad as the next draw call would hand it over (corner positions are
    // those of the last draw).
    const Quad& GetQuad() const { return m_quad; }

    // Screen rectangle covered by RenderTransformed with the same arguments;
    // unlike drawing, vscale 0 is taken as it stands (a flat box).
    qvxRect* GetBoundingBox(float x, float y, float rotation, float hscale, float vscale, qvxRect* rect) const;

protected:
    // Texture coordinates of all four corners from a rectangle in texture
    // pixels (unmirrored).
    void SetTexCoords(float x, float y, float w, float h);
    // Clears the mirroring state without touching coordinates or hot spot.
    void ForgetFlip() { m_xFlip = m_yFlip = false; }

    QVX* m_engine;
    Quad m_quad;
    float m_tx, m_ty, m_width, m_height;
    float m_texWidth, m_texHeight;
    float m_hotX = 0.0f, m_hotY = 0.0f;
    bool m_xFlip = false, m_yFlip = false, m_hsFlip = false;
    float m_posX = 0.0f, m_posY = 0.0f;
};
