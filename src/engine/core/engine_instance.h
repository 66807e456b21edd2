// The process's one engine, as the implementation of the engine sees it.
// Engine_Acquire and the reference count are part of the interface (qvx.h).
#pragma once

// Drops the process's engine pointer, so that the next Engine_Acquire
// creates a new engine. Called by the engine when its last reference goes.
void Engine_ForgetInstance();
