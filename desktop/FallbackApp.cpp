// Until the game's application object exists, the host runs an empty scene so that every
// step of the build can be launched.
#if !__has_include("game/app/GameApp.h")

#include "engine/core/AppInit.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

namespace {

class EmptyApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        return true;
    }
    void applicationDidEnterBackground() override { engine::Director::getInstance()->stopAnimation(); }
    void applicationWillEnterForeground() override { engine::Director::getInstance()->startAnimation(); }
};

EmptyApp* g_app = nullptr;

}  // namespace

extern "C" void tivok_app_init(JNIEnv*) {
    delete g_app;
    g_app = new EmptyApp();
}

#endif
