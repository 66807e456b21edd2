// Clearing OpenGL's error flags before a call whose own error is checked.
// Include after SDL_opengl.h.
#pragma once

// Bounded: without a context glGetError may keep answering an error.
inline void DiscardGlErrors() {
    for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {
    }
}
