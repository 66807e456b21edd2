/*
 * These functions turn picture coordinates into window pixels and back through one record built by
 * Windowed or Fitted. Viewport and Scissor flip rows so that GL counts them from the bottom. The
 * scale helpers keep a requested scale within 1 to 3 and step it down until the picture fits the
 * desktop.
 */
#include "engine/core/view_transform.h"

#include <algorithm>
#include <cmath>

namespace {
int Round(float v) { return static_cast<int>(std::lround(v)); }
}  // namespace

ViewTransform ViewTransform::Windowed(int pictureWidth, int pictureHeight, float scale) {
    ViewTransform view;
    view.pictureWidth = pictureWidth;
    view.pictureHeight = pictureHeight;
    view.scale = scale;
    view.windowWidth = Round(pictureWidth * scale);
    view.windowHeight = Round(pictureHeight * scale);
    return view;
}

ViewTransform ViewTransform::Fitted(int pictureWidth, int pictureHeight, int windowWidth, int windowHeight) {
    ViewTransform view;
    view.pictureWidth = pictureWidth;
    view.pictureHeight = pictureHeight;
    view.windowWidth = windowWidth;
    view.windowHeight = windowHeight;
    if (pictureWidth <= 0 || pictureHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) return view;
    view.scale = std::min(static_cast<float>(windowWidth) / pictureWidth,
                          static_cast<float>(windowHeight) / pictureHeight);
    // 800x600 in a 1920x1080 window gives scale 1.8, a 1440x1080 picture, offsetX 240 and offsetY
    // 0.
    view.offsetX = (windowWidth - Round(pictureWidth * view.scale)) / 2;
    view.offsetY = (windowHeight - Round(pictureHeight * view.scale)) / 2;
    return view;
}

void ViewTransform::ToPicture(float windowX, float windowY, float* x, float* y) const {
    // A scale of zero or below is treated as 1 so that the division stays finite.
    const float s = scale > 0.0f ? scale : 1.0f;
    if (x) *x = std::clamp((windowX - offsetX) / s, 0.0f, static_cast<float>(pictureWidth));
    if (y) *y = std::clamp((windowY - offsetY) / s, 0.0f, static_cast<float>(pictureHeight));
}

void ViewTransform::ToWindow(float x, float y, float* windowX, float* windowY) const {
    if (windowX) *windowX = offsetX + x * scale;
    if (windowY) *windowY = offsetY + y * scale;
}

PixelRect ViewTransform::Viewport() const {
    PixelRect rect;
    rect.x = offsetX;
    rect.width = Round(pictureWidth * scale);
    rect.height = Round(pictureHeight * scale);
    // GL rows start at the bottom: 600 window rows, offsetY 50 and height 500 give y 50.
    rect.y = windowHeight - offsetY - rect.height;
    return rect;
}

PixelRect ViewTransform::Scissor(int x, int y, int width, int height) const {
    const int left = offsetX + Round(x * scale);
    const int right = offsetX + Round((x + width) * scale);
    const int top = offsetY + Round(y * scale);
    const int bottom = offsetY + Round((y + height) * scale);
    PixelRect rect;
    rect.x = left;
    rect.width = right - left;
    // The picture rectangle's bottom edge becomes its distance from the window's bottom.
    rect.y = windowHeight - bottom;
    rect.height = bottom - top;
    return rect;
}

bool ViewTransform::HasBars() const {
    const PixelRect covered = Viewport();
    // A Windowed record rounds its window from the same products, so it reports no bars.
    return covered.x > 0 || covered.y > 0 || covered.width < windowWidth || covered.height < windowHeight;
}

int ViewTransform::ScalePercent() const { return Round(scale * 100.0f); }

float SanitizedScale(float scale) {
    // Written so that NaN fails the test too.
    if (!(scale >= kSmallestScale && scale <= kLargestScale)) return kSmallestScale;
    return scale;
}

float FittingScale(float scale, int pictureWidth, int pictureHeight, int desktopWidth, int desktopHeight) {
    float fitting = SanitizedScale(scale);
    // With 800x600 at 3 on a 1920x1080 desktop, the scales 3 down to 2 are all too large, and 1.75
    // gives 1400x1050, which fits.
    while (fitting > kSmallestScale && (Round(pictureWidth * fitting) > desktopWidth ||
                                        Round(pictureHeight * fitting) > desktopHeight))
        // The next step down: 2.6 goes to 2.5, 2.5 to 2.25.
        fitting = std::max(kSmallestScale, (std::ceil(fitting / kScaleStep - 0.001f) - 1.0f) * kScaleStep);
    return fitting;
}
