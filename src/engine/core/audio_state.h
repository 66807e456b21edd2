// Audio state: the run-time loaded SDL_mixer library and its functions.
#pragma once

struct AudioState {
    void* library = nullptr;       // non-null exactly while audio is open
    void* functions[22] = {};      // looked up by name, in table order
    void* loopingMusic = nullptr;  // restarted by the keep-alive step when it stops
};
