/*
 * Replaces the Director around each test: SetUp runs one frame to enter the new scene, and
 * TearDown drains the autorelease pool once the Director is gone.
 */
#include "support/EngineFixture.h"

namespace testsupport {

void EngineFixture::SetUp() {
    engine::Director::destroyInstance();
    scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    runFrames(1);
}

void EngineFixture::TearDown() {
    engine::Director::destroyInstance();
    engine::AutoreleasePool::getInstance().drain();
}

void EngineFixture::runFrames(int n) {
    for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(FRAME);
}

}  // namespace testsupport
