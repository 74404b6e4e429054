/*
 * Builds a screen test on top of the player-state fixture and turns taps, drags and the back key
 * into events handed to the Director's dispatcher. SetUp adds the built resources, a recording
 * sound backend and a host answer for the store page. Entering a scene and dragging step frames
 * themselves, while tap and backKey do not, so a test runs the frames it needs after those.
 */
#include "support/menus/ScreenFixture.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/host/HostActivity.h"
#include "engine/host/HostRegistry.h"
#include "engine/platform/FileUtils.h"
#include "game/services/AudioManager.h"

namespace testsupport {

HostView* HostView::make() {
    return engine::createAutoreleased<HostView>();
}

void ScreenFixture::SetUp() {
    PlayerStateFixture::SetUp();
    auto& files = engine::FileUtils::getInstance();
    files.setResourceRoot(std::string(TIVOK_RES_DIR) + "/..");
    files.addSearchPath("res");

    // setBackend returns the backend it replaces, which is kept so that TearDown can put it back.
    previousAudio = engine::AudioEngine::getInstance()->setBackend(sounds);
    AudioManager::getInstance()->init();
    AudioManager::getInstance()->setAudioEnabled(true);
    // Comes after the audio manager's setup, so that no sound from it counts in plays().
    sounds->clear();

    // The handler reads storePageOpens at the time of the call, so a test can change the answer
    // midway.
    engine::HostRegistry::getInstance().registerStatic(engine::HOST_ACTIVITY_CLASS_PATH,
                                                       "gotoGooglePlayAppDetail", "()Z", [this](const auto&) {
                                                           ++storePageCalls;
                                                           return engine::HostValue(storePageOpens);
                                                       });
}

void ScreenFixture::TearDown() {
    engine::AudioEngine::getInstance()->setBackend(previousAudio);
    PlayerStateFixture::TearDown();
}

void ScreenFixture::enterScene(BaseScene* scene) {
    engine::Director::getInstance()->pushScene(scene);
    runFrames(2);
}

HostView* ScreenFixture::hostView() {
    if (host_view == nullptr) {
        host_scene = engine::createAutoreleased<BaseScene>();
        host_view = HostView::make();
        // The view is pushed before the scene is entered, so the two frames of enterScene also
        // attach the view.
        host_scene->pushView(host_view);
        enterScene(host_scene);
    }
    return host_view;
}

void ScreenFixture::tap(const engine::Vec2& point) {
    engine::Touch touch(0, point);
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchTouch(engine::EventTouch::Code::Began, &touch);
    dispatcher->dispatchTouch(engine::EventTouch::Code::Ended, &touch);
}

void ScreenFixture::tapNode(const engine::Node* node) {
    // A failed ASSERT returns from this helper alone: the calling test goes on, without the tap.
    ASSERT_NE(node, nullptr);
    const engine::Size& size = node->getContentSize();
    // The centre is taken in the node's own space, (50, 20) for a 100 x 40 node, then converted so
    // that the node's place on screen counts.
    tap(node->convertToWorldSpace(engine::Vec2(size.width / 2.0f, size.height / 2.0f)));
}

void ScreenFixture::drag(const engine::Vec2& from, const engine::Vec2& to, int frames) {
    engine::Touch touch(0, from);
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchTouch(engine::EventTouch::Code::Began, &touch);
    for (int i = 1; i <= frames; ++i) {
        // Runs from 1/frames up to 1, so the last move lands on the target: 4 frames over 100
        // units give 25, 50, 75 and 100. With 0 frames no move is sent, and the touch ends where
        // it began.
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        touch.moveTo(from + (to - from) * t);
        dispatcher->dispatchTouch(engine::EventTouch::Code::Moved, &touch);
        runFrames(1);
    }
    dispatcher->dispatchTouch(engine::EventTouch::Code::Ended, &touch);
}

void ScreenFixture::backKey() {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchKey(engine::EventKeyboard::KeyCode::Back, true);
    dispatcher->dispatchKey(engine::EventKeyboard::KeyCode::Back, false);
}

size_t ScreenFixture::plays(const std::string& file) const {
    size_t n = 0;
    // The comparison adds 1 for each play whose path is exactly the given one.
    for (const auto& play : sounds->plays()) n += play.path == file;
    return n;
}

engine::Node* ScreenFixture::findByName(engine::Node* from, const std::string& name) {
    if (from == nullptr) return nullptr;
    // The starting node itself can be the match, before its children are searched.
    if (from->getName() == name) return from;
    for (engine::Node* child : from->getChildren()) {
        if (engine::Node* found = findByName(child, name)) return found;
    }
    return nullptr;
}

}  // namespace testsupport
