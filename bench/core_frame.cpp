// One frame of the engine core with 2,000 nodes that each run an action and a timer:
// scheduler, actions and the autorelease pool, without drawing.

#include <benchmark/benchmark.h>

#include "engine/actions/ActionEase.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace {

void BM_FrameWithRunningActions(benchmark::State& state) {
    using namespace engine;
    const int count = static_cast<int>(state.range(0));
    Director::destroyInstance();
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    director->mainLoop(1.0f / 60.0f);
    for (int i = 0; i < count; ++i) {
        Node* n = Node::create();
        scene->addChild(n, i % 7);
        n->runAction(RepeatForever::create(
            Sequence::create({EaseCubicActionOut::create(MoveBy::create(0.5, Vec2(0, -107))),
                              MoveBy::create(0.5, Vec2(0, 107))})));
        if (i % 4 == 0) n->schedule([](float) {}, 1.0f, "tick");
    }
    for (auto _ : state) director->mainLoop(1.0f / 60.0f);
    state.SetLabel(std::to_string(count) + " nodes");
    Director::destroyInstance();
}

}  // namespace

BENCHMARK(BM_FrameWithRunningActions)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
