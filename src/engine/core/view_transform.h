// ViewTransform: where the program's fixed picture (the screen size the
// application set, 800 x 600 for Lapvane) lands in the real window. The
// application lays out, draws and hit-tests in picture coordinates only; this
// one record turns them into window pixels and back, for the viewport, the
// clip rectangle, the mouse and the screenshot alike.
//
// Windowed, the window is the picture times the scale. Full screen, the
// window covers the desktop and the picture is scaled to fit it, centred,
// with bars around it.
#pragma once

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

struct ViewTransform {
    int pictureWidth = 640, pictureHeight = 480;  // picture coordinates, what the application set
    int windowWidth = 640, windowHeight = 480;    // the real window, in pixels
    float scale = 1.0f;                           // window pixels per picture pixel
    int offsetX = 0, offsetY = 0;                 // window pixels left of and above the picture

    // The window is the picture times `scale`, rounded to whole pixels.
    static ViewTransform Windowed(int pictureWidth, int pictureHeight, float scale);
    // The picture, scaled to fit a window of the given size, centred.
    static ViewTransform Fitted(int pictureWidth, int pictureHeight, int windowWidth, int windowHeight);

    // A window position in picture coordinates, clamped to the picture
    // (a pointer over a bar is at the picture's nearest edge).
    void ToPicture(float windowX, float windowY, float* x, float* y) const;
    // A picture position in window pixels.
    void ToWindow(float x, float y, float* windowX, float* windowY) const;
    // The part of the window the picture covers, in GL's terms: rows counted
    // from the bottom of the window.
    PixelRect Viewport() const;
    // A picture rectangle (rows from the top) in GL window terms. Each edge is
    // rounded on its own, so that rectangles side by side stay side by side.
    PixelRect Scissor(int x, int y, int width, int height) const;
    // Whether part of the window lies outside the picture.
    bool HasBars() const;
    // The scale in hundredths, as the engine reports it.
    int ScalePercent() const;
};

// Scales go in steps of a quarter, from 1 to 3.
constexpr float kSmallestScale = 1.0f;
constexpr float kLargestScale = 3.0f;
constexpr float kScaleStep = 0.25f;

// A scale as asked for (a setting, a key press): a number from 1 to 3, or 1
// for anything else (NaN, infinities, zero, negatives, too large).
float SanitizedScale(float scale);
// The largest scale of the steps from 1 that is at most `scale` and makes a
// picture of the given size fit in a desktop of the given size; 1 when even
// that does not fit.
float FittingScale(float scale, int pictureWidth, int pictureHeight, int desktopWidth, int desktopHeight);
