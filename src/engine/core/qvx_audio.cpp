// Audio area: SDL_mixer loaded at run time. Without the library, without the
// audio device, or without a single function, the operations concerned do
// nothing and answer null, 0 or false.
#include <SDL.h>
#include <dlfcn.h>

#include <cstdint>

#include "engine/core/qvx_main.h"

namespace {

const char* const kMixFunctionNames[kMixFunctionCount] = {
    "Mix_OpenAudio",    "Mix_QuerySpec",        "Mix_HaltMusic",  "Mix_FadeOutMusic",
    "Mix_HaltChannel",  "Mix_CloseAudio",       "Mix_LoadMUS_RW", "Mix_LoadMUS",
    "Mix_FreeMusic",    "Mix_FreeChunk",        "Mix_PlayMusic",  "Mix_FadeInMusic",
    "Mix_VolumeMusic",  "Mix_PauseMusic",       "Mix_ResumeMusic", "Mix_LoadWAV_RW",
    "Mix_PlayingMusic", "Mix_Playing",          "Mix_PlayChannelTimed", "Mix_Pause",
    "Mix_Resume",       "Mix_Volume",
};

constexpr const char* kMixerLibrary = "libSDL_mixer-1.2.so.0";
// A name no library has, for runs that pretend SDL_mixer is not installed.
constexpr const char* kAbsentLibrary = "libSDL_mixer-pretended-missing.so";
constexpr int kAudioFormat = 32784;  // AUDIO_S16SYS: signed 16-bit, machine byte order
constexpr int kChannels = 2;
constexpr int kChunkSize = 4096;
// SDL_mixer's default number of mixing channels; the engine never changes it.
// Some channel calls index their table unchecked, so other numbers stay out.
constexpr int kMixChannels = 8;

bool ChannelOrAll(int channel) { return channel >= -1 && channel < kMixChannels; }

// The SDL_mixer signatures the engine calls, with its opaque handles as void*.
using OpenAudioFn = int (*)(int, uint16_t, int, int);
using QuerySpecFn = int (*)(int*, uint16_t*, int*);
using IntVoidFn = int (*)();
using IntIntFn = int (*)(int);
using VoidVoidFn = void (*)();
using VoidIntFn = void (*)(int);
using VoidPtrFn = void (*)(void*);
using LoadMusFn = void* (*)(const char*);
using PlayMusicFn = int (*)(void*, int);
using FadeInMusicFn = int (*)(void*, int, int);
using LoadWavFn = void* (*)(SDL_RWops*, int);
using PlayChannelFn = int (*)(int, void*, int, int);
using VolumeFn = int (*)(int, int);

}  // namespace

int MixerVolume(int volume) {
    return static_cast<int>(static_cast<float>(volume << 7) / 100.0f);
}

// The function looked up under `id`, as type Fn; null when audio is closed or
// the library lacks it.
template <typename Fn>
static Fn Mix(const AudioState& audio, MixFunction id) {
    if (!audio.library) return nullptr;
    return reinterpret_cast<Fn>(audio.functions[id]);
}

// ---- Opening and closing --------------------------------------------------

void QVX_main::AudioOpen() {
    if (!m_useSound || m_audio.library) return;
    for (void*& function : m_audio.functions) function = nullptr;
    Log_Write("Initiate audio subsystem, request sample rate: %d, format %d, channels %d.", m_sampleRate,
              kAudioFormat, kChannels);

    const bool pretendMissing = (PretendedMissing() & kMissingMixer) != 0;
    // NODELETE: SDL_mixer's own threads and allocations outlive a close,
    // and leak checkers see it as still loaded.
    void* library = dlopen(pretendMissing ? kAbsentLibrary : kMixerLibrary, RTLD_NOW | RTLD_NODELETE);
    if (!library) {
        Log_Write("EE: Can't load SDL_mixer library");
        return;
    }
    for (int i = 0; i < kMixFunctionCount; ++i) {
        m_audio.functions[i] = dlsym(library, kMixFunctionNames[i]);
        if (!m_audio.functions[i]) Log_Write("EE: Could not get Mix function '%s'!", kMixFunctionNames[i]);
    }
    m_audio.library = library;

    SDL_InitSubSystem(SDL_INIT_AUDIO);
    auto openAudio = Mix<OpenAudioFn>(m_audio, kMixOpenAudio);
    if (!openAudio || openAudio(m_sampleRate, kAudioFormat, kChannels, kChunkSize) != 0) {
        Log_Write("WW: Unable to open audio (%s)", openAudio ? SDL_GetError() : "Mix_OpenAudio is missing");
        AudioClose();
        return;
    }
    int rate = 0, channels = 0;
    uint16_t format = 0;
    if (auto querySpec = Mix<QuerySpecFn>(m_audio, kMixQuerySpec)) {
        querySpec(&rate, &format, &channels);
        Log_Write("We got sample rate %d, format %d, channels %d.", rate, format, channels);
    }
}

void QVX_main::AudioClose() {
    if (!m_audio.library) return;
    if (auto haltMusic = Mix<IntVoidFn>(m_audio, kMixHaltMusic)) haltMusic();
    if (auto closeAudio = Mix<VoidVoidFn>(m_audio, kMixCloseAudio)) closeAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    dlclose(m_audio.library);
    m_audio.library = nullptr;
    m_audio.loopingMusic = nullptr;
    for (void*& function : m_audio.functions) function = nullptr;
}

void QVX_main::MusicKeepAlive() {
    if (!m_audio.library || !m_audio.loopingMusic || Music_IsPlaying()) return;
    if (auto playMusic = Mix<PlayMusicFn>(m_audio, kMixPlayMusic)) playMusic(m_audio.loopingMusic, 0);
}

// ---- Music ----------------------------------------------------------------

qvxMusic QVX_main::Music_Open(const char* name, uint32_t size) {
    auto loadMus = Mix<LoadMusFn>(m_audio, kMixLoadMUS);
    // Music streams from its file; it is never read from packs or memory.
    if (!loadMus || !name || size != 0) return nullptr;
    return loadMus(BesideExecutable(name).c_str());
}

void QVX_main::Music_Close(qvxMusic music) {
    if (!m_audio.library || !music) return;
    if (music == m_audio.loopingMusic) m_audio.loopingMusic = nullptr;
    if (auto haltMusic = Mix<IntVoidFn>(m_audio, kMixHaltMusic)) haltMusic();
    if (auto freeMusic = Mix<VoidPtrFn>(m_audio, kMixFreeMusic)) freeMusic(music);
}

void QVX_main::Music_Start(qvxMusic music, bool loop, int volume, int fadeInMs) {
    if (!m_audio.library || !music) return;
    m_audio.loopingMusic = loop ? music : nullptr;
    Music_SetVolume(music, volume);
    // Played once: looping is the keep-alive step's work.
    if (fadeInMs != 0) {
        if (auto fadeIn = Mix<FadeInMusicFn>(m_audio, kMixFadeInMusic)) fadeIn(music, 0, fadeInMs);
    } else if (auto playMusic = Mix<PlayMusicFn>(m_audio, kMixPlayMusic)) {
        playMusic(music, 0);
    }
}

void QVX_main::Music_Halt(int fadeOutMs) {
    if (!m_audio.library) return;
    m_audio.loopingMusic = nullptr;
    if (fadeOutMs != 0) {
        if (auto fadeOut = Mix<IntIntFn>(m_audio, kMixFadeOutMusic)) fadeOut(fadeOutMs);
    } else if (auto haltMusic = Mix<IntVoidFn>(m_audio, kMixHaltMusic)) {
        haltMusic();
    }
}

void QVX_main::Music_SetVolume(qvxMusic, int volume) {
    if (auto volumeMusic = Mix<IntIntFn>(m_audio, kMixVolumeMusic)) volumeMusic(MixerVolume(volume));
}

bool QVX_main::Music_IsPlaying() {
    auto playingMusic = Mix<IntVoidFn>(m_audio, kMixPlayingMusic);
    return playingMusic && playingMusic() == 1;
}

void QVX_main::Music_Pause() {
    if (auto pauseMusic = Mix<VoidVoidFn>(m_audio, kMixPauseMusic)) pauseMusic();
}

void QVX_main::Music_Resume() {
    if (auto resumeMusic = Mix<VoidVoidFn>(m_audio, kMixResumeMusic)) resumeMusic();
}

// ---- Sound effects --------------------------------------------------------

qvxEffect QVX_main::Sound_Open(const char* name, uint32_t size) {
    auto loadWav = Mix<LoadWavFn>(m_audio, kMixLoadWAV_RW);
    if (size != 0) {
        // `name` is a block from Data_Load handed over to the engine: it is
        // freed here whether or not it can be decoded.
        void* chunk = nullptr;
        if (loadWav && name) {
            if (SDL_RWops* stream = SDL_RWFromConstMem(name, static_cast<int>(size))) chunk = loadWav(stream, 1);
        }
        Data_Free(const_cast<char*>(name));
        return chunk;
    }
    if (!loadWav || !name) return nullptr;

    uint32_t loaded = 0;
    if (void* data = Data_Load(name, &loaded)) {
        void* chunk = nullptr;
        // The chunk keeps its own decoded copy; the loaded bytes can go.
        if (SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(loaded))) chunk = loadWav(stream, 1);
        Data_Free(data);
        return chunk;
    }
    SDL_RWops* file = SDL_RWFromFile(BesideExecutable(name).c_str(), "rb");
    return file ? loadWav(file, 1) : nullptr;
}

void QVX_main::Sound_Close(qvxEffect sound) {
    if (!sound) return;
    if (auto freeChunk = Mix<VoidPtrFn>(m_audio, kMixFreeChunk)) freeChunk(sound);
}

qvxChannel QVX_main::Sound_Play(qvxEffect sound) {
    if (!m_audio.library) return 0;
    auto playChannel = Mix<PlayChannelFn>(m_audio, kMixPlayChannelTimed);
    if (!playChannel || !sound) return -1;
    return playChannel(-1, sound, 0, -1);
}

qvxChannel QVX_main::Sound_PlayWith(qvxEffect sound, int volume, int valueA, int valueB, bool loop) {
    if (!m_audio.library) return 0;
    auto playChannel = Mix<PlayChannelFn>(m_audio, kMixPlayChannelTimed);
    if (!playChannel || !sound) return -1;
    int channel = playChannel(-1, sound, loop ? -1 : 0, -1);
    // Channel -1 (nothing free) would address every channel.
    if (channel < 0) return channel;
    Voice_SetVolume(channel, volume);
    Voice_Reserved1(channel, valueA);
    Voice_Reserved2(channel, valueB);
    return channel;
}

// ---- Channels -------------------------------------------------------------

void QVX_main::Voice_SetVolume(qvxChannel channel, int volume) {
    if (!ChannelOrAll(channel)) return;
    if (auto setVolume = Mix<VolumeFn>(m_audio, kMixVolume)) setVolume(channel, MixerVolume(volume));
}

void QVX_main::Voice_Pause(qvxChannel channel) {
    if (!ChannelOrAll(channel)) return;
    if (auto pause = Mix<VoidIntFn>(m_audio, kMixPause)) pause(channel);
}

void QVX_main::Voice_Resume(qvxChannel channel) {
    if (!ChannelOrAll(channel)) return;
    if (auto resume = Mix<VoidIntFn>(m_audio, kMixResume)) resume(channel);
}

void QVX_main::Voice_Stop(qvxChannel channel) {
    if (!ChannelOrAll(channel)) return;
    if (auto halt = Mix<IntIntFn>(m_audio, kMixHaltChannel)) halt(channel);
}

void QVX_main::Voice_PauseAll() { Voice_Pause(-1); }
void QVX_main::Voice_ResumeAll() { Voice_Resume(-1); }
void QVX_main::Voice_StopAll() { Voice_Stop(-1); }

bool QVX_main::Voice_IsPlaying(qvxChannel channel) {
    auto playing = Mix<IntIntFn>(m_audio, kMixPlaying);
    return playing && ChannelOrAll(channel) && playing(channel) == 1;
}

void QVX_main::Voice_Reserved1(qvxChannel, int) {}
void QVX_main::Voice_Reserved2(qvxChannel, int) {}
float QVX_main::Voice_Reserved3() { return -1.0f; }
float QVX_main::Voice_Reserved4() { return -1.0f; }
void QVX_main::Voice_Reserved5() {}
void QVX_main::Voice_Reserved6() {}
bool QVX_main::Voice_Reserved7() { return false; }
