/*
 * Builds the stage the dialog tests run on and puts the process back as it was afterwards. Set-up
 * fixes the time zone, points the resources at test configuration plus the game's own files, swaps
 * in a recording audio backend and pushes a scene holding one host view. The helpers then send
 * touches and keys through the real event dispatcher and read results back from the host view's
 * dialog stack and the recorder.
 */
#include "DialogFixture.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "game/services/AudioManager.h"

namespace testsupport {

void DialogFixture::SetUp() {
    PlayerStateFixture::SetUp();
    if (const char* tz = std::getenv("TZ")) {
        hadTz = true;
        // Copied into a string because the pointer from getenv may not survive the setenv call
        // that follows.
        previousTz = tz;
    }
    setTimeZone("UTC0");
    // Small configuration files whose milestones name the add-ball animations the game has, then
    // the game's own layouts, pictures and animations.
    useResources("battle_dialogs");
    engine::FileUtils::getInstance().addSearchPath(TIVOK_RES_DIR);

    // Swapped before the audio manager starts, keeping the old backend for TearDown.
    previousAudio = engine::AudioEngine::getInstance()->setBackend(recorder);
    AudioManager::getInstance()->init();
    AudioManager::getInstance()->setAudioEnabled(true);

    base = engine::createAutoreleased<BaseScene>();
    ASSERT_NE(base, nullptr);
    hostView = engine::createAutoreleased<HostLayout>();
    ASSERT_NE(hostView, nullptr);
    base->pushView(hostView);
    engine::Director::getInstance()->pushScene(base);
    runFrames(2);
    ASSERT_EQ(base->getRunningView(), hostView);
    // Drops whatever was played while the scene came up, so tests see only their own sounds.
    recorder->clear();
}

void DialogFixture::TearDown() {
    engine::AudioEngine::getInstance()->setBackend(previousAudio);
    PlayerStateFixture::TearDown();
    if (hadTz) {
        setTimeZone(previousTz.c_str());
    } else {
        // A variable that was not set before is removed, since an empty TZ is not the same as
        // none.
        unsetenv("TZ");
        tzset();
    }
}

void DialogFixture::setTimeZone(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
}

void DialogFixture::tapNode(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    tap(node->convertToWorldSpace(engine::Vec2(size.width / 2.0f, size.height / 2.0f)));
}

void DialogFixture::tap(const engine::Vec2& point) {
    engine::Touch touch(0, point);
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // Both halves go out with no frame between them, so the tap lands before any animation moves
    // the target.
    dispatcher->dispatchTouch(engine::EventTouch::Code::Began, &touch);
    dispatcher->dispatchTouch(engine::EventTouch::Code::Ended, &touch);
}

void DialogFixture::backKey() {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchKey(engine::EventKeyboard::KeyCode::Back, true);
    dispatcher->dispatchKey(engine::EventKeyboard::KeyCode::Back, false);
}

bool DialogFixture::isOnStack(const BaseDialog* dialog) const {
    const auto& dialogs = hostView->getDialogs();
    return std::find(dialogs.begin(), dialogs.end(), dialog) != dialogs.end();
}

std::vector<std::string> DialogFixture::stackNames() const {
    std::vector<std::string> names;
    for (const BaseDialog* dialog : hostView->getDialogs()) names.push_back(dialog->getViewName());
    return names;
}

std::vector<std::string> DialogFixture::sounds() const {
    std::vector<std::string> paths;
    for (const auto& play : recorder->plays()) paths.push_back(play.path);
    return paths;
}

}  // namespace testsupport
