// GL values the render files share, kept out of qvx_main.h, which needs no
// GL header.
#pragma once

#include <SDL_opengl.h>

#include "engine/core/qvx.h"

// GL_ARB_vertex_buffer_object and GL_EXT_framebuffer_object constants; the
// extension header is left out on purpose (NO_SDL_GLEXT).
constexpr GLenum kArrayBuffer = 0x8892;       // GL_ARRAY_BUFFER_ARB
constexpr GLenum kDynamicDraw = 0x88E8;       // GL_DYNAMIC_DRAW_ARB
constexpr GLenum kWriteOnly = 0x88B9;         // GL_WRITE_ONLY_ARB
constexpr GLenum kFramebuffer = 0x8D40;       // GL_FRAMEBUFFER_EXT
constexpr GLenum kColorAttachment0 = 0x8CE0;  // GL_COLOR_ATTACHMENT0_EXT

inline int VerticesPer(int kind) {
    switch (kind) {
    case PRIM_LINES: return 2;
    case PRIM_TRIPLES: return 3;
    case PRIM_QUADS: return 4;
    default: return 0;
    }
}
