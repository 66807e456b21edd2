// Audio through the real SDL_mixer, loaded at run time, with SDL's dummy
// audio driver; and the same calls without the library.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include "support/engine_fixture.h"

namespace enginetest {
namespace {

// SDL_mixer's own view of a channel's or the music's volume, asked directly.
int MixerChannelVolume(int channel) {
    void* library = dlopen("libSDL_mixer-1.2.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (!library) return -1;
    auto volume = reinterpret_cast<int (*)(int, int)>(dlsym(library, "Mix_Volume"));
    int result = volume ? volume(channel, -1) : -1;
    dlclose(library);
    return result;
}
int MixerMusicVolume() {
    void* library = dlopen("libSDL_mixer-1.2.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (!library) return -1;
    auto volume = reinterpret_cast<int (*)(int)>(dlsym(library, "Mix_VolumeMusic"));
    int result = volume ? volume(-1) : -1;
    dlclose(library);
    return result;
}
// Ends the music the way it ends by itself, behind the engine's back.
void MixerHaltMusic() {
    void* library = dlopen("libSDL_mixer-1.2.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (!library) return;
    if (auto halt = reinterpret_cast<int (*)()>(dlsym(library, "Mix_HaltMusic"))) halt();
    dlclose(library);
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write("beep.wav", EncodeWav(22050, 1000));
        ASSERT_TRUE(folder.Zip("sounds.pak", {"beep.wav"}, "-P soundpw"));
        folder.Write("tune.wav", EncodeWav(22050, 3000));
    }
    void TearDown() override {
        engine.Pack_DetachAll();
        engine.PretendMissing(0);
        engine.System_SetFlag(STATE_USE_SOUND, false);
        engine.System_SetFlag(STATE_USE_SOUND, true);
    }
    // Closes and reopens audio; returns the log lines of the reopening.
    std::vector<std::string> Reopen() {
        engine.System_SetFlag(STATE_USE_SOUND, false);
        size_t mark = LogMark();
        engine.System_SetFlag(STATE_USE_SOUND, true);
        return LogSince(mark);
    }

    QVX_main& engine = Engine();
    ScratchFolder folder{"audio"};
};

TEST_F(AudioTest, SoundFromAnEncryptedPackPlaysOnAChannel) {
    std::vector<std::string> log = Reopen();
    EXPECT_TRUE(LogHasLine(log, "Initiate audio subsystem, request sample rate: 44100, format 32784, channels 2."));
    EXPECT_TRUE(LogHasLine(log, "We got sample rate 44100, format 32784, channels 2."));

    ASSERT_TRUE(engine.Pack_Attach(folder.Rel("sounds.pak").c_str(), "soundpw"));
    qvxEffect beep = engine.Sound_Open("beep.wav", 0);
    ASSERT_NE(nullptr, beep);

    // Looping, so that it is still playing whenever it is asked.
    qvxChannel channel = engine.Sound_PlayWith(beep, 50, 0, 0, true);
    ASSERT_GE(channel, 0);
    EXPECT_TRUE(engine.Voice_IsPlaying(channel));
    EXPECT_EQ(64, MixerChannelVolume(channel));
    for (auto [volume, mixer] : {std::pair{100, 128}, {0, 0}, {1, 1}, {99, 126}, {50, 64}}) {
        engine.Voice_SetVolume(channel, volume);
        EXPECT_EQ(mixer, MixerChannelVolume(channel)) << "volume " << volume;
    }
    engine.Voice_Pause(channel);
    engine.Voice_Resume(channel);
    EXPECT_TRUE(engine.Voice_IsPlaying(channel));
    engine.Voice_Stop(channel);
    EXPECT_FALSE(engine.Voice_IsPlaying(channel));

    qvxChannel second = engine.Sound_Play(beep);
    EXPECT_GE(second, 0);
    engine.Voice_StopAll();
    EXPECT_FALSE(engine.Voice_IsPlaying(second));

    // Channels the mixer does not have are refused, not passed on.
    engine.Voice_Pause(5000);
    engine.Voice_Resume(-7);
    EXPECT_FALSE(engine.Voice_IsPlaying(5000));
    engine.Sound_Close(beep);

    EXPECT_EQ(nullptr, engine.Sound_Open("absent.wav", 0));
    // From disk beside the executable, and from a block handed over.
    qvxEffect fromDisk = engine.Sound_Open(folder.Rel("tune.wav").c_str(), 0);
    EXPECT_NE(nullptr, fromDisk);
    engine.Sound_Close(fromDisk);
    uint32_t size = 0;
    void* block = engine.Data_Load("beep.wav", &size);
    ASSERT_NE(nullptr, block);
    qvxEffect fromBlock = engine.Sound_Open(static_cast<const char*>(block), size);
    EXPECT_NE(nullptr, fromBlock);
    engine.Sound_Close(fromBlock);
}

TEST_F(AudioTest, LoopingMusicIsKeptAliveUntilHalted) {
    Reopen();
    ASSERT_TRUE(engine.Pack_Attach(folder.Rel("sounds.pak").c_str(), "soundpw"));
    // Music streams from disk only.
    EXPECT_EQ(nullptr, engine.Music_Open("beep.wav", 0));
    EXPECT_EQ(nullptr, engine.Music_Open(folder.Rel("tune.wav").c_str(), 10));
    qvxMusic tune = engine.Music_Open(folder.Rel("tune.wav").c_str(), 0);
    ASSERT_NE(nullptr, tune);

    engine.Music_Start(tune, true, 50, 0);
    EXPECT_TRUE(engine.Music_IsPlaying());
    EXPECT_EQ(64, MixerMusicVolume());

    // The music ends: the keep-alive step starts it again.
    MixerHaltMusic();
    EXPECT_FALSE(engine.Music_IsPlaying());
    engine.RunMusicKeepAlive();
    EXPECT_TRUE(engine.Music_IsPlaying());

    // Paused music counts as playing and is left alone.
    engine.Music_Pause();
    engine.RunMusicKeepAlive();
    EXPECT_TRUE(engine.Music_IsPlaying());
    engine.Music_Resume();

    // Halting ends the loop for good.
    engine.Music_Halt(0);
    EXPECT_FALSE(engine.Music_IsPlaying());
    engine.RunMusicKeepAlive();
    EXPECT_FALSE(engine.Music_IsPlaying());

    // Music played once is not restarted.
    engine.Music_Start(tune, false, 100, 0);
    MixerHaltMusic();
    engine.RunMusicKeepAlive();
    EXPECT_FALSE(engine.Music_IsPlaying());

    // Closing a music stops whatever plays.
    engine.Music_Start(tune, true, 100, 0);
    engine.Music_Close(tune);
    EXPECT_FALSE(engine.Music_IsPlaying());
    engine.RunMusicKeepAlive();
    EXPECT_FALSE(engine.Music_IsPlaying());
}

TEST_F(AudioTest, WithoutTheLibraryEveryCallIsInert) {
    engine.PretendMissing(QVX_main::kMissingMixer);
    std::vector<std::string> log = Reopen();
    EXPECT_TRUE(LogHasLine(log, "EE: Can't load SDL_mixer library"));
    EXPECT_FALSE(LogHasLine(log, "We got sample rate 44100, format 32784, channels 2."));

    ASSERT_TRUE(engine.Pack_Attach(folder.Rel("sounds.pak").c_str(), "soundpw"));
    EXPECT_EQ(nullptr, engine.Sound_Open("beep.wav", 0));
    EXPECT_EQ(nullptr, engine.Music_Open(folder.Rel("tune.wav").c_str(), 0));
    int notAChunk = 0;
    EXPECT_EQ(0, engine.Sound_Play(&notAChunk));
    EXPECT_EQ(0, engine.Sound_PlayWith(&notAChunk, 100, 0, 0, true));
    engine.Sound_Close(&notAChunk);
    engine.Music_Start(&notAChunk, true, 100, 0);
    engine.RunMusicKeepAlive();
    EXPECT_FALSE(engine.Music_IsPlaying());
    engine.Music_Close(&notAChunk);
    EXPECT_FALSE(engine.Voice_IsPlaying(0));
    engine.Voice_SetVolume(0, 50);
    engine.Voice_StopAll();

    // A block handed over is freed even so (a leak checker sees it).
    uint32_t size = 0;
    void* block = engine.Data_Load("beep.wav", &size);
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(nullptr, engine.Sound_Open(static_cast<const char*>(block), size));

    // The library back: audio works again.
    engine.PretendMissing(0);
    log = Reopen();
    EXPECT_TRUE(LogHasLine(log, "We got sample rate 44100, format 32784, channels 2."));
    qvxEffect beep = engine.Sound_Open("beep.wav", 0);
    EXPECT_NE(nullptr, beep);
    engine.Sound_Close(beep);
}

}  // namespace
}  // namespace enginetest
