// Renderer state of the engine: extensions, the vertex buffer and batching.
#pragma once

#include <cstdint>

#include "engine/core/qvx.h"

struct RenderTargetSlot {
    unsigned int framebuffer = 0;
    qvxTexture* texture = nullptr;  // null = empty slot
};

struct RenderState {
    bool vboAvailable = false;
    bool fboAvailable = false;
    bool npotAvailable = false;
    unsigned int vertexBuffer = 0;
    Vertex* mapped = nullptr;
    uint16_t indices[4000] = {};
    int batchKind = -1;
    int batchCount = 0;
    unsigned int currentTexture = 0;
    int currentBlend = 0;
    uint32_t lastClearColor = 0;
    float lineWidth = -1.0f;
    int primitiveCount = 0;
    RenderTargetSlot targets[11];  // indices 1..10 are used
    int currentTarget = 0;
    bool drawingIntoTarget = false;
    // Entry points, looked up by name when the extensions are present.
    void* glGenBuffersARB = nullptr;
    void* glBindBufferARB = nullptr;
    void* glBufferDataARB = nullptr;
    void* glDeleteBuffersARB = nullptr;
    void* glMapBufferARB = nullptr;
    void* glUnmapBufferARB = nullptr;
    void* glGenFramebuffersEXT = nullptr;
    void* glBindFramebufferEXT = nullptr;
    void* glFramebufferTexture2DEXT = nullptr;
    void* glDeleteFramebuffersEXT = nullptr;
};
