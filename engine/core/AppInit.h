#pragma once
// The app-init entry point: the host calls it once the library is loaded, before anything
// else of the game runs. The game defines it; it creates the application object.

#include "engine/host/JniTypes.h"

extern "C" void tivok_app_init(JNIEnv* env);
