// qvxDistortionMesh: a texture rectangle drawn through a grid of nodes.
// Each node can be displaced, coloured and given its own depth; each grid
// cell is drawn as one textured quad, so the image can be bent, waved or
// shaded per node.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/qvx.h"

// Reference points of SetDisplacement / GetDisplacement.
constexpr int DISP_NODE = 0;     // the node's own undisplaced grid position
constexpr int DISP_TOPLEFT = 1;  // the mesh's top-left corner
constexpr int DISP_CENTER = 2;   // the centre of the undisplaced grid

class qvxDistortionMesh {
public:
    // Grids beyond this many nodes are refused (the mesh stays empty) rather
    // than exhausting memory on a mistyped script value.
    static constexpr long kMaxNodes = 1L << 20;

    // Every node at (0, 0), z 0.5, white, texture position 0; no texture;
    // blend mode ALPHABLEND | ZWRITE; cell size 0. Negative sizes count as 0.
    qvxDistortionMesh(int columns, int rows);
    qvxDistortionMesh(const qvxDistortionMesh& other);
    qvxDistortionMesh& operator=(const qvxDistortionMesh& other);
    virtual ~qvxDistortionMesh();

    // One Render_Quad per cell, rows outer, with (x, y) added to every node.
    // Nothing is drawn with fewer than two columns or rows.
    void Render(float x, float y);
    // Every node back to its grid position with this colour (ARGB) and z.
    void Clear(uint32_t color = 0xFFFFFFFF, float z = 0.5f);

    void SetTexture(qvxTexture* tex) { m_quad.tex = tex; }  // not owned; nothing recomputed
    // Spreads the grid over this rectangle of texture pixels and lays the
    // nodes out undisplaced over a w x h area.
    void SetTextureRect(float x, float y, float w, float h);
    void SetBlendMode(int blend) { m_quad.blend = blend; }

    // Node operations: a column or row outside the grid does nothing (getters
    // answer 0).
    void SetZ(int col, int row, float z);
    void SetColor(int col, int row, uint32_t color);  // ARGB
    void SetDisplacement(int col, int row, float dx, float dy, int ref);
    float GetZ(int col, int row) const;
    uint32_t GetColor(int col, int row) const;  // ARGB
    void GetDisplacement(int col, int row, float* dx, float* dy, int ref) const;

    qvxTexture* GetTexture() const { return m_quad.tex; }
    void GetTextureRect(float* x, float* y, float* w, float* h) const;
    int GetBlendMode() const { return m_quad.blend; }
    int GetRows() const { return m_rows; }
    int GetColumns() const { return m_columns; }

private:
    const Vertex* Node(int col, int row) const;
    Vertex* Node(int col, int row);
    // The amount SetDisplacement adds for `ref` at node (col, row).
    void ReferenceOffset(int col, int row, int ref, float* ox, float* oy) const;

    QVX* m_engine;  // one reference per mesh, copies included
    std::vector<Vertex> m_nodes;  // row by row: node (c, r) is r * columns + c
    int m_rows = 0;
    int m_columns = 0;
    float m_cellWidth = 0.0f;
    float m_cellHeight = 0.0f;
    float m_texX = 0.0f, m_texY = 0.0f, m_texWidth = 0.0f, m_texHeight = 0.0f;
    Quad m_quad;  // texture, blend mode and scratch vertices of Render
};
