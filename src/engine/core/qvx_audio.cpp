// Audio area. SDL_mixer loading is still to come: audio stays closed and
// every operation is inert, exactly as without the library.
#include "engine/core/qvx_main.h"

void QVX_main::AudioOpen() {}
void QVX_main::AudioClose() {}
void QVX_main::MusicKeepAlive() {}
qvxMusic QVX_main::Music_Open(const char*, uint32_t) { return nullptr; }
void QVX_main::Music_Close(qvxMusic) {}
void QVX_main::Music_Start(qvxMusic, bool, int, int) {}
void QVX_main::Music_Halt(int) {}
void QVX_main::Music_SetVolume(qvxMusic, int) {}
bool QVX_main::Music_IsPlaying() { return false; }
void QVX_main::Music_Pause() {}
void QVX_main::Music_Resume() {}
qvxEffect QVX_main::Sound_Open(const char*, uint32_t) { return nullptr; }
void QVX_main::Sound_Close(qvxEffect) {}
qvxChannel QVX_main::Sound_Play(qvxEffect) { return 0; }
qvxChannel QVX_main::Sound_PlayWith(qvxEffect, int, int, int, bool) { return 0; }
void QVX_main::Voice_Reserved1(qvxChannel, int) {}
void QVX_main::Voice_SetVolume(qvxChannel, int) {}
void QVX_main::Voice_Reserved2(qvxChannel, int) {}
void QVX_main::Voice_Pause(qvxChannel) {}
void QVX_main::Voice_Resume(qvxChannel) {}
void QVX_main::Voice_Stop(qvxChannel) {}
void QVX_main::Voice_PauseAll() {}
void QVX_main::Voice_ResumeAll() {}
void QVX_main::Voice_StopAll() {}
bool QVX_main::Voice_IsPlaying(qvxChannel) { return false; }
float QVX_main::Voice_Reserved3() { return -1.0f; }
float QVX_main::Voice_Reserved4() { return -1.0f; }
void QVX_main::Voice_Reserved5() {}
void QVX_main::Voice_Reserved6() {}
bool QVX_main::Voice_Reserved7() { return false; }
