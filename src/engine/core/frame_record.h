// A screen frame kept as the renderer calls that drew it, so that the engine
// can tell whether a frame draws exactly what the one on screen drew, and
// send it to GL only when it does not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/qvx.h"

// One renderer call as recorded. Every field is 32 bits wide and a kind
// leaves the fields it does not use at zero, so two commands compare byte for
// byte. Textures are recorded by GL name: a name whose content changes (an
// upload, a re-creation) marks the screen changed instead.
struct FrameCommand {
    enum Kind : uint32_t {
        kPrimitives,     // quads, triangles or lines of one texture and blend mode
        kOpenBatch,      // Render_OpenBatch
        kCloseBatch,     // Render_CloseBatch, with the vertices the caller wrote
        kBindTexture,    // Render_BindTexture
        kClear,          // Render_Clear
        kClip,           // Render_SetClip
        kLineWidth,      // Render_SetLineWidth
        kOrtho2D,        // Render_Ortho2D
        kPerspective3D,  // Render_Perspective3D
    };
    uint32_t kind = kPrimitives;
    int32_t primitive = 0;     // PRIM_* (kPrimitives, kOpenBatch)
    uint32_t texture = 0;      // GL name, 0 for none (kPrimitives, kOpenBatch, kBindTexture)
    int32_t blend = 0;         // kPrimitives, kOpenBatch; kBindTexture: 1 when a texture was given
    uint32_t firstVertex = 0;  // kPrimitives, kCloseBatch: where its vertices start
    uint32_t vertexCount = 0;
    int32_t count = 0;         // kCloseBatch: the count as the caller gave it
    uint32_t value = 0;        // kClear: the colour; kLineWidth: the width's bits
    int32_t x = 0, y = 0, width = 0, height = 0;  // kClip
};
static_assert(sizeof(FrameCommand) == 48, "commands compare byte for byte: no padding");

class FrameRecord {
public:
    void Clear();
    // One primitive of `vertexCount` vertices; runs of the same kind, texture
    // and blend mode share one command.
    void AddPrimitive(int kind, unsigned texture, int blend, const Vertex* vertices, int vertexCount);
    void AddOpenBatch(int kind, unsigned texture, int blend);
    void AddCloseBatch(int count, const Vertex* vertices, int vertexCount);
    void AddBindTexture(unsigned texture, bool given);
    void AddClear(uint32_t color);
    void AddClip(int x, int y, int width, int height);
    void AddLineWidth(float width);
    void AddOrtho2D();
    void AddPerspective3D();
    // The commands so far went to GL: a primitive recorded next starts a
    // command of its own instead of growing one that was drawn already.
    void CloseRuns() { m_runsFrom = m_commands.size(); }

    const std::vector<FrameCommand>& Commands() const { return m_commands; }
    const Vertex* VertexAt(uint32_t index) const { return m_vertices.data() + index; }
    bool Empty() const { return m_commands.empty(); }
    // The same calls with the same values, vertex for vertex.
    bool SameAs(const FrameRecord& other) const;
    void Swap(FrameRecord& other);

private:
    FrameCommand& Add(uint32_t kind);

    std::vector<FrameCommand> m_commands;
    std::vector<Vertex> m_vertices;
    size_t m_runsFrom = 0;  // commands from here on may still grow
};
