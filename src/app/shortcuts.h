// The keys that work whatever is open, dialogs included: Ctrl+S (a
// screenshot), Ctrl+Plus and Ctrl+Minus (the window's size), Alt+Return
// (window or full screen) and Alt+X (quit at once). The screen's plain keys
// never see them (see plain_key.h).
#pragma once

class QVX;

class CShortcuts {
public:
    // What the screen has to do; the window's size and mode are changed here.
    struct Actions {
        bool screenshot = false;
        bool quit = false;
        bool scaleInFullScreen = false;  // Ctrl+Plus or Ctrl+Minus, which full screen ignores
        bool modeSwitchFailed = false;   // Alt+Return could not change the mode; the old one is back
    };

    // Once a frame.
    Actions Update(QVX& engine);

private:
    double m_modeSwitchPressMs = -1.0;  // stamp of the Return press that last switched the window mode
};
