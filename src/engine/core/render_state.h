// Renderer state of the engine: extensions, the vertex buffer and batching.
#pragma once

#include <cstdint>

#include "engine/core/gl_entry_points.h"
#include "engine/core/qvx.h"

struct RenderTargetSlot {
    unsigned int framebuffer = 0;
    qvxTexture* texture = nullptr;  // null = empty slot
};

constexpr int kVertexBufferVertices = 4000;
constexpr int kRenderTargetSlots = 10;

struct RenderState {
    bool vboAvailable = false;
    bool fboAvailable = false;
    bool npotAvailable = false;
    unsigned int vertexBuffer = 0;
    Vertex* mapped = nullptr;                      // the vertex buffer mapped for writing
    uint16_t indices[kVertexBufferVertices] = {};  // index i holds i
    int batchKind = -1;                            // PRIM_* or -1
    int batchCount = 0;                            // primitives written since the last flush
    unsigned int currentTexture = 0;               // GL name last bound
    int currentBlend = 0;
    uint32_t lastClearColor = 0;
    float lineWidth = -1.0f;                       // -1 so that the first setting applies
    int primitiveCount = 0;                        // since the last Render_Begin
    RenderTargetSlot targets[kRenderTargetSlots + 1];  // indices 1..10 are used
    int currentTarget = 0;
    bool drawingIntoTarget = false;
    GlEntryPoints gl;
    uint64_t drawCalls = 0;  // every glDrawElements and immediate-mode primitive, for tests and benchmarks
};
