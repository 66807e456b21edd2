// The rows of the settings dialog, each wired to where its setting lives:
// the inspection mode and the statistics in the timing screen, the window's
// scale in the engine. Every choice takes effect and is written to the
// settings file at once. A later setting joins as one more row here.
#pragma once

#include <vector>

#include "app/widgets/settings_dialog.h"

class QVX;
class CSpinLap;

// Both must outlive the rows.
std::vector<SettingsRow> MakeSettingsRows(CSpinLap& screen, QVX& engine);
