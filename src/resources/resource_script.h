// The grammar of resource scripts: Include, resource blocks with an optional
// base, error recovery and the top-level diagnostics. Descriptors are
// registered into a manager; their blocks are read by the kinds themselves.
#pragma once

class qvxResourceManager;

// Parses the script `name` (read with Data_Load) and everything it includes
// into `manager`. Script descriptors of this load stay in the manager's
// script list; the caller clears them when the outermost script is done.
void ParseResourceScript(qvxResourceManager& manager, const char* name);
