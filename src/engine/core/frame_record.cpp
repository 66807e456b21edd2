/*
 * Records renderer calls as a list of fixed-size commands plus one vertex array, so that a whole
 * frame can be compared with another and replayed. Consecutive primitives with the same kind,
 * texture and blend mode whose vertices sit end to end are merged into one command, but only past
 * the mark set by CloseRuns, since commands before it were already drawn. SameAs compares two
 * records byte for byte, and Swap exchanges their commands and vertices.
 */
#include "engine/core/frame_record.h"

#include <cstring>

void FrameRecord::Clear() {
    // Capacity stays: the next frame is usually the same size.
    m_commands.clear();
    m_vertices.clear();
    // Without this reset, a mark from the last frame would stop primitives from merging until the
    // commands grew past it again.
    m_runsFrom = 0;
}

FrameCommand& FrameRecord::Add(uint32_t kind) {
    // A value-initialised command has every field at zero, which SameAs relies on for the fields
    // this kind leaves unused.
    m_commands.emplace_back();
    m_commands.back().kind = kind;
    return m_commands.back();
}

void FrameRecord::AddPrimitive(int kind, unsigned texture, int blend, const Vertex* vertices, int vertexCount) {
    // An empty or negative count records nothing, not even a command.
    if (vertexCount <= 0) return;
    const uint32_t first = static_cast<uint32_t>(m_vertices.size());
    m_vertices.insert(m_vertices.end(), vertices, vertices + vertexCount);
    // Only commands at or after the mark may grow.
    if (m_commands.size() > m_runsFrom) {
        FrameCommand& last = m_commands.back();
        // For example, if the last command starts at vertex 0 with 4 vertices and this primitive's
        // 4 vertices start at 4, the command grows to 8.
        if (last.kind == FrameCommand::kPrimitives && last.primitive == kind && last.texture == texture &&
            last.blend == blend && last.firstVertex + last.vertexCount == first) {
            last.vertexCount += static_cast<uint32_t>(vertexCount);
            return;
        }
    }
    FrameCommand& c = Add(FrameCommand::kPrimitives);
    c.primitive = kind;
    c.texture = texture;
    c.blend = blend;
    c.firstVertex = first;
    c.vertexCount = static_cast<uint32_t>(vertexCount);
}

void FrameRecord::AddOpenBatch(int kind, unsigned texture, int blend) {
    FrameCommand& c = Add(FrameCommand::kOpenBatch);
    c.primitive = kind;
    c.texture = texture;
    c.blend = blend;
}

void FrameRecord::AddCloseBatch(int count, const Vertex* vertices, int vertexCount) {
    const uint32_t first = static_cast<uint32_t>(m_vertices.size());
    if (vertices && vertexCount > 0) m_vertices.insert(m_vertices.end(), vertices, vertices + vertexCount);
    FrameCommand& c = Add(FrameCommand::kCloseBatch);
    c.count = count;
    c.firstVertex = first;
    // Taken from the array's growth, so a null or non-positive vertex list records a count of 0.
    c.vertexCount = static_cast<uint32_t>(m_vertices.size()) - first;
}

void FrameRecord::AddBindTexture(unsigned texture, bool given) {
    FrameCommand& c = Add(FrameCommand::kBindTexture);
    c.texture = texture;
    // blend carries the "texture given" flag for this kind.
    c.blend = given ? 1 : 0;
}

void FrameRecord::AddClear(uint32_t color) { Add(FrameCommand::kClear).value = color; }

void FrameRecord::AddClip(int x, int y, int width, int height) {
    FrameCommand& c = Add(FrameCommand::kClip);
    c.x = x;
    c.y = y;
    c.width = width;
    c.height = height;
}

void FrameRecord::AddLineWidth(float width) {
    uint32_t bits = 0;
    // Stores the float's exact bits, so equal widths compare equal in SameAs's memcmp.
    std::memcpy(&bits, &width, sizeof bits);
    Add(FrameCommand::kLineWidth).value = bits;
}

void FrameRecord::AddOrtho2D() { Add(FrameCommand::kOrtho2D); }
void FrameRecord::AddPerspective3D() { Add(FrameCommand::kPerspective3D); }

bool FrameRecord::SameAs(const FrameRecord& other) const {
    // Byte for byte, floats included: -0 against 0 or a NaN only costs one
    // needless present, never a missed one.
    if (m_commands.size() != other.m_commands.size() || m_vertices.size() != other.m_vertices.size())
        return false;
    // The emptiness checks keep memcmp from being handed the data pointer of an empty vector.
    if (!m_commands.empty() &&
        std::memcmp(m_commands.data(), other.m_commands.data(), m_commands.size() * sizeof(FrameCommand)) != 0)
        return false;
    return m_vertices.empty() ||
           std::memcmp(m_vertices.data(), other.m_vertices.data(), m_vertices.size() * sizeof(Vertex)) == 0;
}

void FrameRecord::Swap(FrameRecord& other) {
    m_commands.swap(other.m_commands);
    m_vertices.swap(other.m_vertices);
}
