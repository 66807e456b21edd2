// A second copy started on a data folder that a running copy holds: as
// desktop programs do, it brings the running copy's window to the front and
// ends; when it cannot, it says why in a small window of its own, since a
// copy started from a menu has no terminal to read.
#pragma once

#include <string>

// The line the running copy leaves in its lock file, and the window it names
// (0 for a line that names none).
std::string WindowLine(unsigned long window);
unsigned long WindowOfLine(const std::string& line);

// Asks the desktop to show `window` in front, and raises it. False without
// an X display, or when `window` is not a Lapvane window (it may have closed
// since, and a lock file is no proof of anything).
bool BringWindowForward(unsigned long window);

// A small window with `text`, for `seconds` or until a key, a click or its
// close button. False without an X display.
bool ShowMessageWindow(const std::string& text, int seconds);
