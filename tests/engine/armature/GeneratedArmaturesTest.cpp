// The generated armature and particle files in the built resource tree: the 34 skeleton and
// atlas pairs load in the player state's order without a single complaint, every armature the
// game builds has every animation it plays (those it plays once complete, in a sensible time),
// every atlas region lies inside a real picture, and the nine particle files load and behave.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "ArmatureTestSupport.h"
#include "engine/core/RefPtr.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/LogCapture.h"
#include "engine/render/TextureCache.h"

namespace armaturetest {
namespace {

namespace fs = std::filesystem;

// When once is set, the animation must complete and its file must give a play count of 1.
// Otherwise it loops, and the file must give 0.
struct Played {
    const char* animation;
    bool once;
};

// One skeleton file, with the armature the game builds from it and the animations it plays on
// that. An empty animation list means that nothing is checked through this table.
struct ArmatureFile {
    const char* skeleton;
    const char* armature;  // "" for the ones only preloaded
    std::vector<Played> animations;
};

// In the order the player state preloads them.
const std::vector<ArmatureFile>& armatureFiles() {
    // The position in this list matters: it is also used as the index into the factory's skeleton
    // data, so an entry that is moved or added must match the loading order. Being static, the
    // list is built once and its elements keep their addresses, which that index is computed from.
    static const std::vector<ArmatureFile> files = {
        {"battle/anim/fuhuo_anniu_tx_ske.json", "fuhuo_anniu_tx", {{"fuhuo_anniu_tx", false}}},
        {"common/anim/xinshoujiangli_feijinbi_ske.json",
         "xinshoujiangli_feijinbi",
         {{"xinshoujiangli_feijinbi", true}}},
        {"battle/anim/shoujinbi_tx_ske.json", "", {}},
        {"common/res/jinbi_tanchuang_anniu_tx_ske.json", "", {}},
        {"common/res/gotit_dh_ske.json", "gotit_dh", {{"gotit_dh", true}}},
        {"battle/anim/xiaobaoxiang_dh_ske.json", "xiaobaoxiang_dh", {{"xiaobaoxiang_dh", false}}},
        {"battle/anim/baoxiang_hezi_dh_01_ske.json",
         "baoxiang_hezi_dh_01",
         {{"danru", true}, {"xunhuan", false}, {"danchu", true}}},
        {"battle/anim/baoxiang_jiangli_dh_02_ske.json",
         "baoxiang_jiangli_dh_02",
         {{"danru_01", true}, {"xunhuan_01", false}, {"danru_02", true}, {"xunhuan_02", false}}},
        {"battle/anim/jiasu_tsdh_2ji_ske.json", "jiasu_tsdh_2ji", {{"jiasu_tsdh_2ji", true}}},
        {"battle/anim/jiasu_tsdh_3ji_ske.json", "jiasu_tsdh_3ji", {{"jiasu_tsdh_3ji", true}}},
        {"common/anim/hong_anniu_tx_01_ske.json", "hong_anniu_tx_01", {{"hong_anniu_tx_01", false}}},
        {"common/anim/lan_anniu_tx_01_ske.json", "lan_anniu_tx_01", {{"lan_anniu_tx_01", false}}},
        {"main/anim/play_anniu_tx_01_ske.json", "play_anniu_tx_01", {{"play_anniu_tx_01", false}}},
        {"battle/anim/3jiasu_tishi_tx_01_ske.json", "3jiasu_tishi_tx_01", {{"3jiasu_tishi_tx_01", false}}},
        {"shop/anim/shangdian_guanggao_dh_01_ske.json",
         "shangdian_guanggao_dh_01",
         {{"shangdian_guanggao_dh_01", false}}},
        {"shop/anim/shangdian_jinbikuang_tx_01_ske.json",
         "shangdian_jinbikuang_tx_01",
         {{"shangdian_jinbikuang_tx_01", false}}},
        {"shop/anim/shangdian_yanchangxian_dh_01_ske.json",
         "shangdian_yanchangxian_dh_01",
         {{"shangdian_yanchangxian_dh_01", false}}},
        {"battle/anim/jiaqiu_tx_all_02_ske.json", "jiaqiu_tx_all_02", {}},  // the milestones' names, below
        {"battle/anim/chuizi_all_gx_01_ske.json", "chuizi_all_gx_01", {{"chuizi_all_gx_01", true}}},
        {"battle/anim/chuizi_hezi_gx_01_ske.json", "chuizi_hezi_gx_01", {{"chuizi_hezi_gx_01", true}}},
        {"battle/anim/chuizi_hezi_gx_02_ske.json", "chuizi_hezi_gx_02", {{"chuizi_hezi_gx_02", true}}},
        {"battle/anim/chuizi_hezi_gx_03_ske.json", "chuizi_hezi_gx_03", {{"chuizi_hezi_gx_03", true}}},
        {"lottery/anim/zhuanpan_xuanzhong_tx_01_ske.json",
         "zhuanpan_xuanzhong_tx_01",
         {{"zhuanpan_xuanzhong_tx_01", true}}},
        {"lottery/anim/zhuanpan_dengguang_dh_01_ske.json",
         "zhuanpan_dengguang_dh_01",
         {{"dengguang_dh_01", false}, {"dengguang_dh_02", false}}},
        {"lottery/anim/zhuanpan_baoguang_dh_01_ske.json",
         "zhuanpan_baoguang_dh_01",
         {{"wupin_tx_02", true}, {"wupin_tx_03", true}, {"wupin_tx_04", true}}},
        {"battle/anim/houtui_tx_01_ske.json", "houtui_tx_01", {{"houtui_tx_01", true}}},
        {"battle/anim/gongneng_anniu_tx_all_ske.json",
         "gongneng_anniu_tx_all",
         {{"gongneng_anniu_tx_01", false}, {"gongneng_anniu_tx_02", false}, {"gongneng_anniu_tx_03", false}}},
        {"battle/anim/zhandou_liuguang_tx_ske.json", "", {}},
        {"battle/anim/zhuanpan_jiangli_dh_01_ske.json",
         "zhuanpan_jiangli_dh_01",
         {{"danru", true}, {"xunhuan", false}}},
        {"lottery/anim/zhuanpan_tishi_tx_01_ske.json", "zhuanpan_tishi_tx_01", {{"xunhuan_02", false}}},
        {"battle/anim/zhiyin_dh_01_ske.json", "zhiyin_dh_01", {{"zhiyin_dh_01", false}}},
        {"revival/anim/jiesuan_shuzhi_feitx_01_ske.json", "", {}},
        {"revival/anim/jiesuan_choujiang_tx_02_ske.json", "", {}},
        {"revival/anim/jiesuan_choujiang_tx_01_ske.json",
         "jiesuan_choujiang_tx_01",
         {{"jiesuan_choujiang_tx_01", true}}},
    };
    return files;
}

// The animation names the start-level milestones play on "jiaqiu_tx_all_02".
std::vector<std::string> startLevelAnimations() {
    // The path is relative, so this works only after the fixture has put the resource tree on the
    // search path.
    std::string text = engine::FileUtils::getInstance().getStringFromFile("config/startLevelSetting.json");
    rapidjson::Document doc;
    // The iterative flag makes the parser work without recursion, so deep nesting cannot exhaust
    // the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str());
    std::vector<std::string> names;
    // A missing or broken file gives an empty list, not a failure, so the caller must check for
    // emptiness.
    if (doc.HasParseError() || !doc.IsArray()) return names;
    for (const rapidjson::Value& m : doc.GetArray()) {
        // The order of these tests matters: HasMember may be asked only of an object, and the
        // value may be read only once the member is known to exist. Milestones that name no
        // animation are skipped.
        if (!m.IsObject() || !m.HasMember("firstAnim") || !m["firstAnim"].IsString()) continue;
        names.emplace_back(m["firstAnim"].GetString());
    }
    return names;
}

// Each test begins with fresh caches, so each calls preloadAll itself before it builds or looks up
// anything.
class GeneratedArmaturesTest : public ResourceTreeTest {
  protected:
    // Loads every pair the way the player state does; answers the log lines it caused.
    size_t preloadAll() {
        // Installed before the first load, so that every message the loading causes is caught.
        engine::LogCapture logs;
        auto* factory = engine::ArmatureFactory::getInstance();
        for (const ArmatureFile& f : armatureFiles()) {
            std::string atlas = std::string(f.skeleton);
            // Nine is the length of "_ske.json": "battle/anim/houtui_tx_01_ske.json" becomes
            // "battle/anim/houtui_tx_01_tex.json". Each skeleton path in the table must therefore
            // end that way.
            atlas.replace(atlas.size() - 9, 9, "_tex.json");
            EXPECT_NE(factory->loadSkeletonData(f.skeleton, "", 1.0f), nullptr) << f.skeleton;
            EXPECT_NE(factory->loadTextureAtlasData(atlas, "", 1.0f), nullptr) << atlas;
        }
        // Each captured line becomes a failure with its text, so the tests that ignore the
        // returned count still fail on a complaint.
        for (const engine::LogLine& line : logs.lines()) ADD_FAILURE() << line.tag << ": " << line.message;
        return logs.count();
    }
    // Frames until the animation completes (-1 when it has not after `limit` frames).
    int framesToComplete(engine::ArmatureDisplay* display, const std::string& animation, int limit) {
        int completions = 0;
        // The listener goes on before the animation starts, so no completion can be missed. It
        // holds a reference to a local variable and must be taken off again before this method
        // returns.
        int id = display->addCompleteListener([&](const std::string&) { ++completions; });
        // The explicit count of 1 makes the animation end after one pass, whatever the file's own
        // play count is.
        display->getAnimation()->play(animation, 1);
        int frames = 0;
        // The limit keeps an animation that never completes from hanging the test. One that
        // completes exactly on the last allowed frame still counts.
        while (completions == 0 && frames < limit) {
            runFrames(1);
            ++frames;
        }
        display->removeCompleteListener(id);
        // The -1 lies below each caller's lower bound, so a missing completion fails there.
        return completions ? frames : -1;
    }
};

TEST_F(GeneratedArmaturesTest, AllPairsLoadInThePreloadOrderWithoutALogLine) {
    EXPECT_EQ(preloadAll(), 0u);
    // The sizes catch what a silent log would not, such as two files being stored as one entry.
    EXPECT_EQ(engine::ArmatureFactory::getInstance()->getAllSkeletonData().size(), 34u);
    EXPECT_EQ(engine::ArmatureFactory::getInstance()->getAllTextureAtlasData().size(), 34u);
}

TEST_F(GeneratedArmaturesTest, EveryArmatureTheGameBuildsHasTheAnimationsItPlays) {
    preloadAll();
    auto* factory = engine::ArmatureFactory::getInstance();
    for (const ArmatureFile& f : armatureFiles()) {
        // These entries have no armature name to build by, so their data is found by position: the
        // distance of this entry from the first is its index in the factory's list, which holds
        // only if every earlier file was loaded.
        if (std::string(f.armature).empty()) {
            // Only preloaded: each still has one armature with one animation of its own name.
            const engine::SkeletonData* data = factory->getAllSkeletonData()[&f - &armatureFiles()[0]];
            // Stops the test here on an empty list, since the next line reads the first element.
            ASSERT_EQ(data->armatures.size(), 1u) << f.skeleton;
            EXPECT_NE(data->armatures[0].findAnimation(data->armatures[0].name), nullptr) << f.skeleton;
            continue;
        }
        SCOPED_TRACE(f.armature);
        engine::LogCapture logs;
        // The reference keeps the display alive after it leaves the scene at the end of the pass.
        engine::RefPtr<engine::ArmatureDisplay> display(factory->buildArmatureDisplay(f.armature));
        ASSERT_NE(display.get(), nullptr);
        // Building must be as quiet as loading. A display can exist and still have logged a
        // problem.
        EXPECT_EQ(logs.count(), 0u);
        scene->addChild(display.get());
        for (const Played& p : f.animations) {
            SCOPED_TRACE(p.animation);
            // Stops the test if the name is unknown, because the data found by that name is read
            // right after.
            ASSERT_TRUE(display->getAnimation()->hasAnimation(p.animation));
            const engine::AnimationData* data = display->getArmatureData().findAnimation(p.animation);
            EXPECT_GT(data->duration, 0.0f);
            EXPECT_EQ(data->playTimes, p.once ? 1 : 0);  // the mode the game plays it in is also the file's
            if (p.once) {
                // The limit of 400 is well above the 180 allowed below, so an animation that is
                // somewhat too long is reported with its real length and not as -1.
                int frames = framesToComplete(display.get(), p.animation, 400);
                EXPECT_GE(frames, 12);   // at least 0.2 s
                EXPECT_LE(frames, 180);  // at most 3 s
            }
        }
        // Taken out so that the frames run for later armatures do not also move this one.
        display->removeFromParent();
    }
}

// The names come from the level settings and the animations from the skeleton file, so a name
// changed on one side alone fails here.
TEST_F(GeneratedArmaturesTest, TheStartLevelBonusHasEveryAnimationTheMilestonesName) {
    preloadAll();
    std::vector<std::string> names = startLevelAnimations();
    // With an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(names.empty());
    engine::RefPtr<engine::ArmatureDisplay> bonus(
        engine::ArmatureFactory::getInstance()->buildArmatureDisplay("jiaqiu_tx_all_02"));
    ASSERT_NE(bonus.get(), nullptr);
    scene->addChild(bonus.get());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(bonus->getAnimation()->hasAnimation(name));
        // One display plays all the names in turn. Each call adds and removes its own listener, so
        // completions are not mixed up. The bounds are 0.5 s and 2.5 s.
        int frames = framesToComplete(bonus.get(), name, 400);
        EXPECT_GE(frames, 30);
        EXPECT_LE(frames, 150);
    }
}

TEST_F(GeneratedArmaturesTest, EveryAtlasRegionLiesInsideARealPicture) {
    preloadAll();
    for (const engine::TextureAtlasData* atlas :
         engine::ArmatureFactory::getInstance()->getAllTextureAtlasData()) {
        for (const engine::AtlasRegion& region : atlas->regions) {
            SCOPED_TRACE(atlas->path + ": " + region.name);
            ASSERT_TRUE(engine::TextureCache::getInstance()->isImageAvailable(region.image)) << region.image;
            engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(region.image);
            EXPECT_FALSE(region.wholeImage);
            // The right edge is x plus width, so a region may touch the border of the picture but
            // not cross it.
            EXPECT_LE(region.rect.getMaxX(), texture->getContentSize().width);
            EXPECT_LE(region.rect.getMaxY(), texture->getContentSize().height);
        }
    }
}

TEST_F(GeneratedArmaturesTest, TheNineParticleFilesLoadAndBurstsEndWhileRibbonsRunOn) {
    // An endless system must still be in the scene after 3 s, while a burst must have ended and
    // left by then.
    struct File {
        const char* path;
        bool endless;
    };
    const File files[] = {
        {"battle/res/xueqiu_baoza_01.plist", false},
        {"battle/anim/hezi_bao_dh_01.plist", false},
        {"battle/res/cp_bz_01_texture.plist", false},
        {"battle/anim/chuizi_baoxin_tx_01.plist", false},
        {"lottery/anim/zhuanpan_baoxin_tx_01.plist", false},
        {"main/anim/shouye_piaodai_tx.plist", true},
        {"shop/anim/shangdian_jinbi_lztx_01.plist", true},
        {"shop/anim/shangdian_jinbi_lztx_02.plist", true},
        {"shop/anim/shangdian_jinbi_lztx_03.plist", true},
    };
    for (const File& f : files) {
        SCOPED_TRACE(f.path);
        engine::LogCapture logs;
        engine::ParticleSystem* system = engine::ParticleSystem::create(f.path);
        EXPECT_EQ(logs.count(), 0u);
        // Both assertions come before the first use of the texture, and a system that never
        // started would make the later counts meaningless.
        ASSERT_TRUE(system->isActive());
        ASSERT_NE(system->getTexture(), nullptr);
        EXPECT_FALSE(system->getTexture()->isPlaceholder());
        // This lets the scene's child count tell whether the system has ended: a finished one
        // takes itself out, so 0 means ended and 1 means still running.
        system->setAutoRemoveOnFinish(true);
        scene->addChild(system);
        runFrames(10);
        // Checked early, at 10 frames, when both kinds must be showing particles. After the next
        // run a burst has been removed, so from there on only the scene is asked and the system
        // pointer is not used.
        EXPECT_GT(system->getParticleCount(), 0u);
        runFrames(170);  // 3 s in all
        EXPECT_EQ(scene->getChildrenCount(), f.endless ? 1u : 0u);
        // An endless system would otherwise stay and be counted with the next file's.
        scene->removeAllChildren();
    }
}

}  // namespace
}  // namespace armaturetest
