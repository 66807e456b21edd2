// Renderer state of the engine: extensions, the vertex buffer and batching.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/frame_record.h"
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

    // Screen frames are recorded between Render_Begin(0) and Render_End and
    // reach GL only when they differ from the frame on screen or the screen
    // was marked changed (QVX_main::MarkScreenChanged).
    bool recording = false;
    bool resumeRecording = false;    // a target drawn inside a screen frame returns to the record
    bool partlySubmitted = false;    // part of the frame went to GL already: it is presented
    bool screenChanged = true;       // the next screen frame is presented whatever it draws
    FrameRecord frame;               // the screen frame being drawn
    FrameRecord shown;               // the frame on screen
    size_t submittedCommands = 0;    // commands of `frame` sent to GL so far
    int recordedBatchKind = -1;      // kind of the frame's last Render_OpenBatch
    std::vector<Vertex> batchStaging;  // what Render_OpenBatch hands out while recording
    uint64_t drawCallsAtFrameStart = 0;
    uint64_t shownDrawCalls = 0;     // draw calls the frame on screen took
    uint64_t presentedFrames = 0;    // buffer swaps
    uint64_t unchangedFrames = 0;    // screen frames not presented
    uint64_t drawCallsOfUnchangedFrames = 0;  // what those would have taken, for the frame log
};
