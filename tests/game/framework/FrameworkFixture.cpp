/*
 * Builds the running scene that the framework tests share, and the helpers that make views, send
 * input and read reports. SetUp first prepares the player state, then the resource paths, then
 * pushes the scene, and each step relies on the one before. Input goes straight to the director's
 * dispatcher, so handlers run inside the helper call, while view and scene changes they ask for
 * need a further frame.
 */
#include "FrameworkFixture.h"

#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"

namespace testsupport {

TestLayout* TestLayout::make(const std::string& name, bool* alive) {
    auto* layout = new TestLayout();
    layout->name = name;
    layout->alive = alive;
    // The flag belongs to the test and is written again by the destructor, so it must outlive the
    // layout.
    if (alive) *alive = true;
    layout->init();
    layout->autorelease();
    return layout;
}

TestLayout::~TestLayout() {
    if (alive) *alive = false;
}

TestDialog* TestDialog::make(const std::string& name) {
    auto* dialog = new TestDialog();
    dialog->name = name;
    if (!dialog->init()) {
        // The dialog is not yet in the autorelease pool, so a failed one has to be deleted by
        // hand.
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

void FrameworkFixture::SetUp() {
    PlayerStateFixture::SetUp();
    // Added before the game's resources, so a fixture file wins when both have the same path.
    engine::FileUtils::getInstance().addSearchPath(TIVOK_FIXTURES_DIR "/framework/res");
    // The game's own font and images, behind the fixtures.
    engine::FileUtils::getInstance().addSearchPath(TIVOK_RES_DIR);
    base = engine::createAutoreleased<BaseScene>();
    ASSERT_NE(base, nullptr);
    engine::Director::getInstance()->pushScene(base);
    // The pushed scene becomes the running one only when a frame is run.
    runFrames(1);
    ASSERT_EQ(engine::Director::getInstance()->getRunningScene(), base);
}

void FrameworkFixture::tap(const engine::Vec2& point) {
    engine::Touch touch(0, point);
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchTouch(engine::EventTouch::Code::Began, &touch);
    dispatcher->dispatchTouch(engine::EventTouch::Code::Ended, &touch);
}

void FrameworkFixture::backKey() {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchKey(engine::EventKeyboard::KeyCode::Back, true);
    // The views act on the release, so the press alone would do nothing for them.
    dispatcher->dispatchKey(engine::EventKeyboard::KeyCode::Back, false);
}

std::vector<std::string> FrameworkFixture::reportedIds(const std::string& event) const {
    std::vector<std::string> ids;
    for (const auto& e : host.eventsNamed(event)) {
        auto it = e.params.find("id");
        // A report without an "id" gives an empty string, which keeps one entry per report and the
        // positions in order.
        ids.push_back(it == e.params.end() ? std::string() : it->second);
    }
    return ids;
}

}  // namespace testsupport
