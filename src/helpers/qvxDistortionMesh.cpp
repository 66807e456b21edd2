/*
 * Keeps a row-major grid of vertices and draws every cell between four neighbouring nodes as one
 * quad through the engine. SetTextureRect fixes the cell spacing and each node's texture
 * coordinate, Clear puts positions, colour and depth back, and the displacement calls move single
 * nodes relative to a chosen reference point. Texture coordinates are divided by the texture's
 * size as queried inside SetTextureRect, so SetTexture must come first for them to be right. Each
 * mesh, copies included, holds one engine reference from Engine_Acquire and releases it in the
 * destructor.
 */
#include "helpers/qvxDistortionMesh.h"

#include "helpers/vertex_color.h"

qvxDistortionMesh::qvxDistortionMesh(int columns, int rows) : m_engine(Engine_Acquire()) {
    if (columns < 0) columns = 0;
    if (rows < 0) rows = 0;
    // The product is formed as long before the limit test. For example, 2000 x 1000 gives
    // 2,000,000 nodes, above kMaxNodes (1,048,576), so the mesh is left 0 x 0.
    long count = static_cast<long>(columns) * rows;
    if (count > kMaxNodes) {
        m_engine->Log_Write("(WW) Distortion mesh of %d x %d nodes is too large, left empty", columns, rows);
        columns = rows = 0;
        count = 0;
    }
    m_columns = columns;
    m_rows = rows;
    Vertex blank{};
    blank.z = 0.5f;
    blank.col = 0xFFFFFFFFu;
    // All nodes start at position 0; they spread out only once SetTextureRect gives the cells a
    // size.
    m_nodes.assign(static_cast<size_t>(count), blank);
    m_quad = Quad{};
    m_quad.tex = nullptr;
    m_quad.blend = BLEND_ALPHABLEND | BLEND_ZWRITE;
}

qvxDistortionMesh::qvxDistortionMesh(const qvxDistortionMesh& other)
    : m_engine(Engine_Acquire()),
      m_nodes(other.m_nodes),
      m_rows(other.m_rows),
      m_columns(other.m_columns),
      m_cellWidth(other.m_cellWidth),
      m_cellHeight(other.m_cellHeight),
      m_texX(other.m_texX),
      m_texY(other.m_texY),
      m_texWidth(other.m_texWidth),
      m_texHeight(other.m_texHeight),
      m_quad(other.m_quad) {}

qvxDistortionMesh& qvxDistortionMesh::operator=(const qvxDistortionMesh& other) {
    // Self-assignment would copy vectors onto themselves; returning early skips that.
    if (this == &other) return *this;
    // The engine reference stays this mesh's own.
    m_nodes = other.m_nodes;
    m_rows = other.m_rows;
    m_columns = other.m_columns;
    m_cellWidth = other.m_cellWidth;
    m_cellHeight = other.m_cellHeight;
    m_texX = other.m_texX;
    m_texY = other.m_texY;
    m_texWidth = other.m_texWidth;
    m_texHeight = other.m_texHeight;
    m_quad = other.m_quad;
    return *this;
}

// Balances the Engine_Acquire of either constructor; operator= never touches m_engine, so the
// count stays right.
qvxDistortionMesh::~qvxDistortionMesh() { m_engine->Engine_Release(); }

// Any column or row outside the grid gives null, which every public node call checks before use.
const Vertex* qvxDistortionMesh::Node(int col, int row) const {
    if (col < 0 || row < 0 || col >= m_columns || row >= m_rows) return nullptr;
    return &m_nodes[static_cast<size_t>(row) * m_columns + col];
}

Vertex* qvxDistortionMesh::Node(int col, int row) {
    return const_cast<Vertex*>(static_cast<const qvxDistortionMesh*>(this)->Node(col, row));
}

void qvxDistortionMesh::Render(float x, float y) {
    // Quads are built from copies of the nodes, so the (x, y) offset never changes the stored
    // positions. A 3 x 2 grid draws 2 quads.
    if (m_columns < 2 || m_rows < 2) return;
    for (int r = 0; r < m_rows - 1; ++r) {
        for (int c = 0; c < m_columns - 1; ++c) {
            m_quad.v[0] = *Node(c, r);
            m_quad.v[1] = *Node(c + 1, r);
            m_quad.v[2] = *Node(c + 1, r + 1);
            m_quad.v[3] = *Node(c, r + 1);
            for (Vertex& v : m_quad.v) {
                v.x += x;
                v.y += y;
            }
            m_engine->Render_Quad(&m_quad);
        }
    }
}

// Positions come from the current cell size, so before SetTextureRect every node returns to 0;
// texture coordinates are left as they are.
void qvxDistortionMesh::Clear(uint32_t color, float z) {
    // No nodes: a grid of 0 columns may still claim billions of empty rows.
    if (m_nodes.empty()) return;
    uint32_t col = ArgbToVertexColor(color);
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_columns; ++c) {
            Vertex* node = Node(c, r);
            node->x = c * m_cellWidth;
            node->y = r * m_cellHeight;
            node->z = z;
            node->col = col;
        }
    }
}

// With 5 columns over w 256 the cell width is 64. Node 2 then sits at x 128, and on a
// 512-pixel-wide texture with x 0 its tx is 128 / 512 = 0.25. Without a texture, w itself is the
// divisor.
void qvxDistortionMesh::SetTextureRect(float x, float y, float w, float h) {
    m_texX = x;
    m_texY = y;
    m_texWidth = w;
    m_texHeight = h;
    float texW = w, texH = h;
    if (m_quad.tex) {
        texW = static_cast<float>(m_engine->Texture_QueryWidth(m_quad.tex, false));
        texH = static_cast<float>(m_engine->Texture_QueryHeight(m_quad.tex, false));
    }
    // A zero size would turn every texture coordinate into NaN.
    if (texW == 0.0f) texW = 1.0f;
    if (texH == 0.0f) texH = 1.0f;
    // One column or row has no cells; its spacing is 0 rather than infinite.
    m_cellWidth = m_columns > 1 ? w / (m_columns - 1) : 0.0f;
    m_cellHeight = m_rows > 1 ? h / (m_rows - 1) : 0.0f;
    // Cell sizes and the stored rectangle are kept even when there are no nodes to lay out.
    if (m_nodes.empty()) return;
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_columns; ++c) {
            Vertex* node = Node(c, r);
            node->tx = (x + c * m_cellWidth) / texW;
            node->ty = (y + r * m_cellHeight) / texH;
            node->x = c * m_cellWidth;
            node->y = r * m_cellHeight;
        }
    }
}

void qvxDistortionMesh::GetTextureRect(float* x, float* y, float* w, float* h) const {
    if (x) *x = m_texX;
    if (y) *y = m_texY;
    if (w) *w = m_texWidth;
    if (h) *h = m_texHeight;
}

void qvxDistortionMesh::SetZ(int col, int row, float z) {
    if (Vertex* node = Node(col, row)) node->z = z;
}

void qvxDistortionMesh::SetColor(int col, int row, uint32_t color) {
    if (Vertex* node = Node(col, row)) node->col = ArgbToVertexColor(color);
}

float qvxDistortionMesh::GetZ(int col, int row) const {
    const Vertex* node = Node(col, row);
    return node ? node->z : 0.0f;
}

uint32_t qvxDistortionMesh::GetColor(int col, int row) const {
    const Vertex* node = Node(col, row);
    return node ? VertexColorToArgb(node->col) : 0u;
}

// DISP_TOPLEFT, like any unknown ref, adds nothing, so its displacement is the position from the
// mesh origin. With DISP_CENTER, 5 columns of width 64 give ox = 64 * 4 / 2 = 128.
void qvxDistortionMesh::ReferenceOffset(int col, int row, int ref, float* ox, float* oy) const {
    *ox = 0.0f;
    *oy = 0.0f;
    if (ref == DISP_NODE) {
        *ox = col * m_cellWidth;
        *oy = row * m_cellHeight;
    } else if (ref == DISP_CENTER) {
        *ox = m_cellWidth * (m_columns - 1) / 2.0f;
        *oy = m_cellHeight * (m_rows - 1) / 2.0f;
    }
}

// Stores an absolute position: the reference offset plus (dx, dy), replacing any earlier
// displacement.
void qvxDistortionMesh::SetDisplacement(int col, int row, float dx, float dy, int ref) {
    Vertex* node = Node(col, row);
    if (!node) return;
    float ox, oy;
    ReferenceOffset(col, row, ref, &ox, &oy);
    node->x = dx + ox;
    node->y = dy + oy;
}

// Inverse of SetDisplacement for the same ref; outside the grid both outputs are 0.
void qvxDistortionMesh::GetDisplacement(int col, int row, float* dx, float* dy, int ref) const {
    const Vertex* node = Node(col, row);
    float ox = 0.0f, oy = 0.0f, x = 0.0f, y = 0.0f;
    if (node) {
        ReferenceOffset(col, row, ref, &ox, &oy);
        x = node->x - ox;
        y = node->y - oy;
    }
    if (dx) *dx = x;
    if (dy) *dy = y;
}
