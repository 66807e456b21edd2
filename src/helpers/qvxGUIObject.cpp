/*
 * Each control holds one engine reference through a shared pointer.
 */
#include "helpers/qvxGUIObject.h"

#include "engine/core/qvx.h"

QVX* qvxGUIObject::s_engine = nullptr;

qvxGUIObject::qvxGUIObject() { s_engine = Engine_Acquire(); }

qvxGUIObject::~qvxGUIObject() { s_engine->Engine_Release(); }
