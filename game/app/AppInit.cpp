// The app-init entry point: the host calls it once the library is loaded, before anything else
// of the game runs.
#include "engine/core/AppInit.h"

#include <memory>

#include "engine/platform/Log.h"
#include "game/app/GameApp.h"

namespace {
// The one application object, deleted at process exit.
std::unique_ptr<GameApp> g_app;
}  // namespace

extern "C" void tivok_app_init(JNIEnv*) {
    engine::log("main", "tivok_app_init");
    // Made before the old one goes, so the old one knows it is no longer the app in use.
    std::unique_ptr<GameApp> previous = std::move(g_app);
    g_app = std::make_unique<GameApp>();
    previous.reset();
}
