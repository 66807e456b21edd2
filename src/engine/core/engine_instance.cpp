/*
 * Keeps the process's engine pointer and a count of its holders; the first Engine_Acquire creates
 * the engine.
 */
#include "engine/core/engine_instance.h"

#include "engine/core/qvx.h"
#include "engine/core/qvx_main.h"

namespace {
QVX* g_instance = nullptr;  // the one engine of the process
int g_references = 0;
}  // namespace

QVX* Engine_Acquire() {
    if (!g_instance) g_instance = new QVX_main();
    ++g_references;
    return g_instance;
}

// Replaces the pointer without touching the count.
void Engine_InstallForTesting(QVX* engine) { g_instance = engine; }

int& Engine_ReferenceCount() { return g_references; }

void Engine_ForgetInstance() { g_instance = nullptr; }
