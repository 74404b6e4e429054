/*
 * Launch runs in a fixed order: the GL view and design size, then the resource search path and the
 * sound path resolver, then the managers, and last the main scene. Managers and scene therefore
 * start with the view and file lookup already set up. The background and foreground handlers
 * mirror each other, each going from animation to a custom event to sound effects. The class has
 * no fields of its own and works through the engine and manager singletons.
 */
#include "game/app/GameApp.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/DesignSize.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/GLView.h"
#include "engine/platform/FileUtils.h"
#include "game/framework/BaseScene.h"
#include "game/menus/MainScene.h"
#include "game/monetization/AdPlayerManager.h"
#include "game/monetization/BillingManager.h"
#include "game/services/AudioManager.h"
#include "game/services/LanguageManager.h"
#include "game/state/BattleStatusManager.h"

GameApp::~GameApp() {
    // A newer application object (a second app-init in the same process) keeps the sound.
    if (engine::Application::getInstance() == this) engine::AudioEngine::getInstance()->end();
}

void GameApp::initGLContextAttrs() {
    engine::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    attrs.multisamplingCount = 0;
    engine::GLView::setGLContextAttrs(attrs);
}

bool GameApp::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    // A view the director already holds is kept; only a launch without one creates it.
    if (director->getOpenGLView() == nullptr) director->setOpenGLView(engine::GLView::create(GL_VIEW_NAME));
    director->setAnimationInterval(1.0 / 60.0);
    director->getOpenGLView()->setDesignResolutionSize(engine::DESIGN_SIZE.width, engine::DESIGN_SIZE.height,
                                                       engine::ResolutionPolicy::ShowAll);
    // Has to come before startManagers() and the first scene, because relative resource names,
    // soundPath() included, are resolved through FileUtils.
    engine::FileUtils::getInstance().addSearchPath(RESOURCE_PATH);
    engine::AudioEngine::getInstance()->setPathResolver(&soundPath);

    startManagers();
    runFirstScene();
    return true;
}

// Static, so its address can be handed to the audio engine as the resolver.
std::string GameApp::soundPath(const std::string& name) {
    return engine::FileUtils::getInstance().fullPathForResource(name);
}

void GameApp::startManagers() {
    LanguageManager::getInstance()->init();
    BillingManager::getInstance()->setup();
    AdPlayerManager::getInstance()->init();
    BattleStatusManager::getInstance()->checkLoginDay();
    AudioManager::getInstance()->init();
}

void GameApp::runFirstScene() {
    // A null scene is skipped, and applicationDidFinishLaunching() still returns true.
    if (MainScene* scene = engine::createAutoreleased<MainScene>()) {
        engine::Director::getInstance()->runWithScene(scene);
    }
}

void GameApp::applicationDidEnterBackground() {
    engine::Director* director = engine::Director::getInstance();
    director->stopAnimation();
    director->getEventDispatcher()->dispatchCustomEvent(BaseScene::EVENT_APP_DID_ENTER_BACKGROUND);
    engine::AudioEngine::getInstance()->pauseAllEffects();
}

void GameApp::applicationWillEnterForeground() {
    engine::Director* director = engine::Director::getInstance();
    director->startAnimation();
    director->getEventDispatcher()->dispatchCustomEvent(BaseScene::EVENT_APP_WILL_ENTER_FOREGROUND);
    engine::AudioEngine::getInstance()->resumeAllEffects();
}
