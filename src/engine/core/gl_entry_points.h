// The OpenGL extension entry points the renderer looks up by name at video
// set-up (vertex buffer objects and framebuffer objects). Declared with plain
// C types so that this header needs no GL header; on Linux the GL calling
// convention is the default one.
#pragma once

#include <cstddef>

struct GlEntryPoints {
    // GL_ARB_vertex_buffer_object
    void (*GenBuffers)(int count, unsigned int* buffers) = nullptr;
    void (*BindBuffer)(unsigned int target, unsigned int buffer) = nullptr;
    void (*BufferData)(unsigned int target, std::ptrdiff_t size, const void* data,
                       unsigned int usage) = nullptr;
    void (*DeleteBuffers)(int count, const unsigned int* buffers) = nullptr;
    void* (*MapBuffer)(unsigned int target, unsigned int access) = nullptr;
    unsigned char (*UnmapBuffer)(unsigned int target) = nullptr;
    // GL_EXT_framebuffer_object
    void (*GenFramebuffers)(int count, unsigned int* framebuffers) = nullptr;
    void (*BindFramebuffer)(unsigned int target, unsigned int framebuffer) = nullptr;
    void (*FramebufferTexture2D)(unsigned int target, unsigned int attachment,
                                 unsigned int textarget, unsigned int texture, int level) = nullptr;
    void (*DeleteFramebuffers)(int count, const unsigned int* framebuffers) = nullptr;
};
