// How an armature is posed between keyframes and what it submits to the renderer: content
// size and anchor from the authored frame, slot images from the atlas, colour, blend and alpha.

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "ArmatureTestSupport.h"
#include "engine/core/RefPtr.h"
#include "engine/platform/LogCapture.h"
#include "engine/render/NullRenderer.h"

namespace armaturetest {
namespace {

using engine::ArmatureDisplay;
using engine::RefPtr;
using engine::Vec2;

class PoseAndDrawTest : public ArmatureTest {
  protected:
    void SetUp() override {
        ArmatureTest::SetUp();
        loadTestData();
        dot = buildDot();
        ASSERT_NE(dot, nullptr);
    }
    // One frame drawn; the commands in drawing order.
    const std::vector<engine::DrawCommand>& drawOnce() {
        renderer.beginFrame();
        scene->visit(&renderer, engine::AffineTransform::IDENTITY, 255, engine::Color3B::WHITE, false, false);
        renderer.endFrame();
        return renderer.lastFrame();
    }
    static Vec2 centreOf(const engine::DrawCommand& c) {
        return (c.quad.pos[0] + c.quad.pos[1] + c.quad.pos[2] + c.quad.pos[3]) * 0.25f;
    }
    ArmatureDisplay* dot = nullptr;
    engine::NullRenderer renderer;
};

TEST_F(PoseAndDrawTest, KeyframesAreHeldOutsideTheirRangeAndEasedBetween) {
    struct Case {
        float frame;
        int display;
        float alpha;
        float scaleX;
    };
    const double pi = std::numbers::pi;
    const Case cases[] = {
        {0, 0, 1.0f, 2.0f},  // before the scale track's first key: its first value
        {5, 0, static_cast<float>(1.0 - (1.0 - std::cos(0.25 * pi / 2))), 2.0f},
        {10, 1, static_cast<float>(1.0 - (1.0 - std::cos(0.5 * pi / 2))),
         2.0f},  // "step": held until frame 15
        {16, 1, static_cast<float>(1.0 - (1.0 - std::cos(0.8 * pi / 2))), 3.0f},
    };
    dot->getAnimation()->play("steps", 1);
    float at = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        runFrames(static_cast<int>(std::lround((c.frame - at) * 2)));  // 30 fps animation, 60 fps frames
        at = c.frame;
        EXPECT_EQ(dot->getSlotDisplayIndex("dot"), c.display);
        EXPECT_NEAR(dot->getSlotAlpha("dot"), c.alpha, 1e-3);
        EXPECT_NEAR(dot->getBonePose("dot").scaleX, c.scaleX, 1e-4);
    }
}

TEST_F(PoseAndDrawTest, LinearTracksInterpolateAndLoopsWrapAround) {
    dot->getAnimation()->play("move", 1);
    runFrames(15);  // a quarter of the way
    EXPECT_NEAR(dot->getBonePose("dot").x, 35.0f, 1e-3);
    EXPECT_NEAR(dot->getBonePose("dot").y, 5.0f, 1e-6);
    dot->getAnimation()->play("loop", 0);
    runFrames(45);  // one and a half passes of 0.5 s
    EXPECT_NEAR(dot->getBonePose("dot").rotation, 45.0f, 1e-2);
}

TEST_F(PoseAndDrawTest, TheContentSizeIsTheAuthoredFrameAndTheDefaultAnchorIsTheOrigin) {
    EXPECT_EQ(dot->getContentSize(), engine::Size(200, 100));
    EXPECT_NEAR(dot->getAnchorPoint().x, 0.25f, 1e-6);
    EXPECT_NEAR(dot->getAnchorPoint().y, 0.2f, 1e-6);
    dot->setPosition(300, 400);
    auto frame = drawOnce();
    ASSERT_EQ(frame.size(), 1u);
    // The bone stands at (10, 5) from the origin, which sits at the position.
    EXPECT_NEAR(centreOf(frame[0]).x, 310.0f, 1e-3);
    EXPECT_NEAR(centreOf(frame[0]).y, 405.0f, 1e-3);

    dot->setAnchorPoint(engine::Vec2(0.5f, 0.5f));  // the frame's centre (50, 30) goes to the position
    frame = drawOnce();
    EXPECT_NEAR(centreOf(frame[0]).x, 300.0f - 50.0f + 10.0f, 1e-3);
    EXPECT_NEAR(centreOf(frame[0]).y, 400.0f - 30.0f + 5.0f, 1e-3);

    dot->setAnchorPoint(engine::Vec2(0.0f, 1.0f));  // top-left corner (-50, 80) at the position
    frame = drawOnce();
    EXPECT_NEAR(centreOf(frame[0]).x, 300.0f + 50.0f + 10.0f, 1e-3);
    EXPECT_NEAR(centreOf(frame[0]).y, 400.0f - 80.0f + 5.0f, 1e-3);
}

TEST_F(PoseAndDrawTest, SlotsDrawTheirAtlasRegionWithColourBlendAndFadedAlpha) {
    dot->setOpacity(128);
    dot->getAnimation()->play("steps", 1);
    runFrames(20);  // frame 10: the "bar" display, pivot at its lower-left corner
    auto frame = drawOnce();
    ASSERT_EQ(frame.size(), 1u);
    const engine::DrawCommand& c = frame[0];
    EXPECT_EQ(c.texture->getName(), "test/dots.png");
    EXPECT_EQ(c.blend, engine::BlendMode::Additive);
    EXPECT_EQ(c.color.r, 255);
    EXPECT_EQ(c.color.g, 128);
    EXPECT_EQ(c.color.b, 0);
    float alpha = dot->getSlotAlpha("dot") * 128;
    EXPECT_NEAR(c.color.a, alpha, 1.0f);
    // Region [8, 0, 8, 4] of a 16 x 8 image: u from 0.5 to 1, v from 0 to 0.5.
    EXPECT_NEAR(c.quad.uv[0].x, 0.5f, 1e-6);
    EXPECT_NEAR(c.quad.uv[2].x, 1.0f, 1e-6);
    EXPECT_NEAR(c.quad.uv[0].y, 0.5f, 1e-6);
    EXPECT_NEAR(c.quad.uv[2].y, 0.0f, 1e-6);
    // Scaled 2x by the bone, its lower-left corner on the bone.
    EXPECT_NEAR(c.quad.pos[0].x, dot->getPositionX() + 10.0f, 1e-3);
    EXPECT_NEAR(c.quad.pos[1].x - c.quad.pos[0].x, 16.0f, 1e-3);
    EXPECT_NEAR(c.quad.pos[3].y - c.quad.pos[0].y, 8.0f, 1e-3);
}

TEST_F(PoseAndDrawTest, AnAlphaTrackFadesInASlotHiddenAtRest) {
    const char* skeleton = R"({"format": "tivok-skeleton", "version": 1, "name": "fader",
      "armatures": [{"name": "fader", "bones": [{"name": "b"}],
        "slots": [{"name": "s", "bone": "b", "alpha": 0, "displays": [{"image": "dot"}]}],
        "animations": [{"name": "in", "duration": 10, "tracks": [
          {"slot": "s", "type": "alpha", "frames": [{"frame": 0, "value": 0}, {"frame": 10, "value": 0.8}]}]},
          {"name": "other", "duration": 10}]}]})";
    ASSERT_NE(factory()->loadSkeletonData(write("fader_ske.json", skeleton)), nullptr);
    ArmatureDisplay* fader = factory()->buildArmatureDisplay("fader");
    scene->removeAllChildren();
    scene->addChild(fader);
    EXPECT_TRUE(drawOnce().empty());
    fader->getAnimation()->play("in", 1);
    runFrames(10);
    EXPECT_NEAR(fader->getSlotAlpha("s"), 0.4f, 1e-3);
    runFrames(10);
    ASSERT_EQ(drawOnce().size(), 1u);
    EXPECT_NEAR(renderer.lastFrame()[0].color.a, 0.8f * 255, 1.0f);
    fader->getAnimation()->play("other", 1);  // no track: back to the slot's own alpha
    EXPECT_TRUE(drawOnce().empty());
}

TEST_F(PoseAndDrawTest, HiddenSlotsAndTransparentSlotsDrawNothing) {
    dot->getAnimation()->play("steps", 1);
    runFrames(40);  // alpha 0 at the end
    EXPECT_TRUE(drawOnce().empty());
}

TEST_F(PoseAndDrawTest, ImagesNoAtlasHasAreLoggedOnceAndDrawNothing) {
    const char* skeleton = R"({"format": "tivok-skeleton", "version": 1, "name": "lost",
      "armatures": [{"name": "lost", "bones": [{"name": "b"}],
        "slots": [{"name": "s", "bone": "b", "displays": [{"image": "nowhere"}, {"image": "nowhere"}]},
                  {"name": "t", "bone": "b", "displays": [{"image": "dot"}]}]}]})";
    ASSERT_NE(factory()->loadSkeletonData(write("lost_ske.json", skeleton)), nullptr);
    engine::LogCapture logs;
    ArmatureDisplay* lost = factory()->buildArmatureDisplay("lost");
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(logs.count(), 1u);
    EXPECT_EQ(logs.countContaining("\"nowhere\""), 1u);
    scene->removeAllChildren();
    scene->addChild(lost);
    auto frame = drawOnce();
    ASSERT_EQ(frame.size(), 1u);  // the other slot finds "dot" in the test atlas
}

}  // namespace
}  // namespace armaturetest
