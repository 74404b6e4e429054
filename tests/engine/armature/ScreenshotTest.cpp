// A frame of generated armatures and particles in the middle of their animations, drawn with the
// software renderer: each effect leaves light where it plays. Set TIVOK_SCREENSHOT_DIR to keep
// the picture ("armatures.png") for a look.

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "ArmatureTestSupport.h"
#include "engine/armature/ArmatureFactory.h"
#include "engine/core/RefPtr.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Random.h"
#include "engine/render/LayerColor.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "support/EngineFixture.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;
using engine::ArmatureDisplay;
using engine::Vec2;

const engine::Color4B kBackground(20, 24, 48, 255);

class ArmatureScreenshotTest : public armaturetest::ResourceTreeTest {
  protected:
    // The base SetUp runs first because it provides the scene used here. The background layer goes
    // in before any effect, so that the effects are added on top of it, and it spans the whole 750
    // x 1334 frame that the checks measure.
    void SetUp() override {
        ResourceTreeTest::SetUp();
        // A fixed seed, set before any particle system exists, makes the random spread the same on
        // each run, so the pixel counts below are repeatable.
        engine::Random::seed(20240601);
        scene->addChild(engine::LayerColor::create(kBackground, 750, 1334));
    }
    // Loads the skeleton and atlas that share the name, builds the display and starts its
    // animation once it is in the scene. Answers null, adding nothing, when the factory cannot
    // build it. A playTimes of 1 plays through once and 0 repeats without end.
    ArmatureDisplay* place(const std::string& folder, const std::string& name, const Vec2& anchor,
                           const Vec2& at, float scale, const std::string& animation, int playTimes) {
        auto* factory = engine::ArmatureFactory::getInstance();
        factory->loadSkeletonData(folder + "/" + name + "_ske.json");
        factory->loadTextureAtlasData(folder + "/" + name + "_tex.json");
        ArmatureDisplay* display = factory->buildArmatureDisplay(name);
        if (!display) return nullptr;
        display->setAnchorPoint(anchor);
        display->setPosition(at);
        display->setScale(scale);
        scene->addChild(display);
        display->getAnimation()->play(animation, playTimes);
        return display;
    }
    // A still picture for an effect to play over; the test adds it just before its effect so that
    // the effect comes later among the scene's children.
    void sprite(const std::string& image, const Vec2& at, float scale = 1) {
        engine::Sprite* s = engine::Sprite::create(image);
        s->setPosition(at);
        s->setScale(scale);
        scene->addChild(s);
    }
    void particles(const std::string& file, const Vec2& at) {
        engine::ParticleSystem* p = engine::ParticleSystem::create(file);
        p->setPosition(at);
        scene->addChild(p);
    }
    // Pixels within the box that differ from the background.
    static int lit(const engine::SoftwareRenderer& r, float x0, float y0, float x1, float y1) {
        // Every second pixel is sampled both ways, so a count covers about a quarter of the box:
        // 220 x 250 gives 110 x 125 = 13750 samples, of which a threshold of 500 is under 4%.
        int count = 0;
        for (float y = y0; y < y1; y += 2)
            for (float x = x0; x < x1; x += 2)
                if (r.getPixelAt({x, y}) != kBackground) ++count;
        return count;
    }
};

TEST_F(ArmatureScreenshotTest, EffectsMidAnimationLeaveTheirLightOnTheFrame) {
    // Effects anchored here sit around their position. Those anchored at (0, 1) hang from their
    // top left corner instead; y grows upwards, so {0, 1334} is the frame's top left.
    const Vec2 centre(0.5f, 0.5f);
    // Long-running and looping effects first.
    ArmatureDisplay* chest =
        place("battle/anim", "baoxiang_hezi_dh_01", Vec2(0, 1), {0, 1334}, 0.55f, "danru", 1);
    ASSERT_NE(chest, nullptr);
    // The entry plays once and then hands over to the loop, so the chest still shows light if the
    // entry ends before the picture is taken. The name check keeps the loop from being started by
    // any other completion.
    chest->addCompleteListener([chest](const std::string& name) {
        if (name == "danru") chest->getAnimation()->play("xunhuan", 0);
    });
    place("battle/anim", "jiaqiu_tx_all_02", Vec2(0, 1), {390, 1334}, 0.55f, "jiaqiu_40", 1);
    sprite("main/res/play.png", {375, 860}, 0.8f);
    place("main/anim", "play_anniu_tx_01", centre, {375, 860}, 0.8f, "play_anniu_tx_01", 0);
    sprite("battle/res/chuizi.png", {110, 660});
    place("battle/anim", "gongneng_anniu_tx_all", centre, {110, 660}, 1, "gongneng_anniu_tx_03", 0);
    place("lottery/anim", "zhuanpan_dengguang_dh_01", centre, {560, 560}, 0.5f, "dengguang_dh_02", 0);
    // Frames add up over the three groups: these effects are drawn after 40 + 14 + 5 = 59 frames,
    // the next group after 19 and the last after 5.
    runFrames(40);
    // Then the short ones, so that every effect is caught part of the way through.
    place("lottery/anim", "zhuanpan_baoguang_dh_01", centre, {560, 560}, 0.8f, "wupin_tx_04", 1);
    place("common/anim", "xinshoujiangli_feijinbi", Vec2(0, 1), {0, 1334}, 1, "xinshoujiangli_feijinbi", 1);
    particles("battle/res/cp_bz_01_texture.plist", {200, 200});
    particles("shop/anim/shangdian_jinbi_lztx_01.plist", {375, 120});
    runFrames(14);
    sprite("battle/res/box.png", {260, 420});
    place("battle/anim", "chuizi_hezi_gx_03", centre, {260, 420}, 1, "chuizi_hezi_gx_03", 1);
    particles("battle/anim/chuizi_baoxin_tx_01.plist", {560, 220});
    particles("battle/res/xueqiu_baoza_01.plist", {120, 420});
    runFrames(5);

    engine::SoftwareRenderer renderer;
    renderer.beginFrame();
    // Identity transform, full opacity and white leave the scene's own positions and colours
    // unchanged by a parent.
    scene->visit(&renderer, engine::AffineTransform::IDENTITY, 255, engine::Color3B::WHITE, false, false);
    renderer.endFrame();
    testsupport::ScratchDir dir;
    ASSERT_TRUE(renderer.saveScreenshot(dir.file("armatures.png")));
    // The picture is saved on each run, and copied out only on request while the scratch folder is
    // still in scope. The target folder must exist: copy_file throws otherwise, which fails the
    // test.
    if (const char* keep = std::getenv("TIVOK_SCREENSHOT_DIR"))
        fs::copy_file(dir.file("armatures.png"), fs::path(keep) / "armatures.png",
                      fs::copy_options::overwrite_existing);

    // Each box surrounds the place of one effect: 440 to 680 both ways, for instance, is centred
    // on the burst at (560, 560).
    EXPECT_GT(lit(renderer, 60, 1000, 280, 1250), 500);   // the chest with its rays
    EXPECT_GT(lit(renderer, 450, 1000, 700, 1250), 500);  // the trophy
    EXPECT_GT(lit(renderer, 440, 440, 680, 680), 500);    // the prize burst over the wheel lights
    EXPECT_GT(lit(renderer, 60, 120, 340, 400), 100);     // confetti
    EXPECT_GT(lit(renderer, 380, 100, 740, 340), 100);    // the hammer's shock ring
    // A corner away from the effects must keep the exact background colour, so the counts above
    // cannot come from a tint over the whole frame.
    EXPECT_EQ(renderer.getPixelAt({740, 20}), kBackground);
}

}  // namespace
