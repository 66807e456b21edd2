// Texture area. Loading and uploading are still to come: every request
// answers "no texture" for now.
#include "engine/core/qvx_main.h"

qvxTexture* QVX_main::Texture_CreateBlank(int, int) { return nullptr; }
qvxTexture* QVX_main::Texture_LoadFile(const char*, uint32_t, bool) { return nullptr; }
void QVX_main::Texture_Delete(qvxTexture*) {}
int QVX_main::Texture_QueryWidth(qvxTexture* tex, bool imageSize) {
    return tex ? (imageSize ? tex->imageWidth : tex->width) : 0;
}
int QVX_main::Texture_QueryHeight(qvxTexture* tex, bool imageSize) {
    return tex ? (imageSize ? tex->imageHeight : tex->height) : 0;
}
uint32_t* QVX_main::Texture_LockPixels(qvxTexture*, bool, int, int, int, int) { return nullptr; }
void QVX_main::Texture_UnlockPixels(qvxTexture*) {}
void QVX_main::TexturesBeforeModeSwitch() {}
void QVX_main::TexturesAfterModeSwitch() {}
void QVX_main::DeleteAllTextures() {}
bool QVX_main::UploadTexture(qvxTexture*, const uint8_t*) { return false; }
