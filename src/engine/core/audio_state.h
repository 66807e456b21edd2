// Audio state: the run-time loaded SDL_mixer library and its functions.
#pragma once

// SDL_mixer functions in the order they are looked up (and logged when missing).
enum MixFunction {
    kMixOpenAudio, kMixQuerySpec, kMixHaltMusic, kMixFadeOutMusic, kMixHaltChannel,
    kMixCloseAudio, kMixLoadMUS_RW, kMixLoadMUS, kMixFreeMusic, kMixFreeChunk,
    kMixPlayMusic, kMixFadeInMusic, kMixVolumeMusic, kMixPauseMusic, kMixResumeMusic,
    kMixLoadWAV_RW, kMixPlayingMusic, kMixPlaying, kMixPlayChannelTimed, kMixPause,
    kMixResume, kMixVolume,
    kMixFunctionCount
};

struct AudioState {
    void* library = nullptr;                // non-null exactly while audio is open
    void* functions[kMixFunctionCount] = {};  // null where the library lacks the name
    void* loopingMusic = nullptr;           // restarted by the keep-alive step when it stops
};

// Volumes 0..100 of the interface as SDL_mixer's 0..128.
int MixerVolume(int volume);
