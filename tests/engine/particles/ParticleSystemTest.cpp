// Particle systems from plist files: the keys read, emission over the duration, auto-removal,
// restarts, pooled systems that outlive their removal, position types, seeded repeatability,
// broken files and the files kept once read.

#include "engine/particles/ParticleSystem.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/RefPtr.h"
#include "engine/platform/LogCapture.h"
#include "engine/platform/Random.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/TextureCache.h"
#include "support/EngineFixture.h"
#include "support/ScratchDir.h"

namespace {

using engine::ParticleSystem;
using engine::RefPtr;
using engine::Vec2;

// A plist of the given keys; each entry is "<key>name</key><value>" text.
std::string plist(const std::vector<std::pair<std::string, std::string>>& entries) {
    // Keys and values go in verbatim and in the given order, without escaping, so a test can also
    // build wrong files, such as a key with an empty value or a value of the wrong type.
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : entries) text += "  <key>" + key + "</key>" + value + "\n";
    return text + "</dict>\n</plist>\n";
}

// std::to_string writes six decimals, so 0.1 becomes 0.100000 and anything finer is lost.
std::string real(double v) {
    return "<real>" + std::to_string(v) + "</real>";
}
std::string integer(int v) {
    return "<integer>" + std::to_string(v) + "</integer>";
}

// Gives each test a scratch directory for plist files, a fresh texture cache with one known
// texture, and a renderer whose last frame can be inspected. Systems are made by writing a plist
// and reading it back, so parsing is part of every test here.
class ParticleSystemTest : public testsupport::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The cache is a singleton; destroying it first keeps textures of earlier tests out of
        // this one.
        engine::TextureCache::destroyInstance();
        engine::TextureCache::getInstance()->setResolver([](const std::string&) { return std::string(); });
        // 4 x 4 pixels of 4 bytes make the 64 bytes, all 255. Under this name the texture is found
        // without an image file.
        engine::TextureCache::getInstance()->addTexture(
            "fx/spark.png",
            engine::Texture2D::createWithPixels(4, 4, std::vector<uint8_t>(64, 255), "fx/spark.png"));
    }
    void TearDown() override {
        // The base fixture cleans up while the texture cache still exists; only then is the cache
        // destroyed.
        EngineFixture::TearDown();
        engine::TextureCache::destroyInstance();
    }
    // Writes a particle file; the systems are read from files once, so a file written anew is
    // only seen after the read ones are forgotten.
    std::string write(const std::string& name, const std::string& text) const {
        writeOnly(name, text);
        // Without this, a second file written under the same name would yield the settings of the
        // first, and burst() uses one name for all its systems.
        ParticleSystem::dropCache();
        return dir.file(name);
    }
    // Leaves the settings already read in place, for tests that change a file behind the cache's
    // back.
    std::string writeOnly(const std::string& name, const std::string& text) const {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before anyone reads it. Binary mode keeps the bytes exactly as given.
        std::ofstream(dir.file(name), std::ios::binary) << text;
        return dir.file(name);
    }
    // 30 particles living 0.5 s: one emitted per 1/60 s frame, for `duration` seconds.
    ParticleSystem* burst(double duration, std::vector<std::pair<std::string, std::string>> more = {}) {
        // The rate follows from the maximum and the lifespan: 30 / 0.5 s = 60 per second. Changing
        // either one changes the particle counts that the tests expect per frame.
        std::vector<std::pair<std::string, std::string>> keys = {
            {"maxParticles", real(30)},
            {"particleLifespan", real(0.5)},
            {"duration", real(duration)},
            {"startParticleSize", real(10)},
            {"speed", real(60)},
            {"angle", real(0)},
            {"textureFileName", "<string>fx/spark.png</string>"}};
        // Extra keys go last, so a key given twice, such as speed, appears twice in the file.
        // Tests that pass speed 0 depend on the later value winning over the 60 above.
        keys.insert(keys.end(), more.begin(), more.end());
        return ParticleSystem::create(write("burst.plist", plist(keys)));
    }
    // Draws the scene once without advancing time and returns the centre of each quad in drawing
    // order. Calling it twice without running frames shows the effect of moving nodes alone.
    std::vector<Vec2> drawnCentres() {
        renderer.beginFrame();
        scene->visit(&renderer, engine::AffineTransform::IDENTITY, 255, engine::Color3B::WHITE, false, false);
        renderer.endFrame();
        std::vector<Vec2> centres;
        // The mean of the four corners is the centre, whatever the particle's size or rotation.
        for (const auto& c : renderer.lastFrame())
            centres.push_back((c.quad.pos[0] + c.quad.pos[1] + c.quad.pos[2] + c.quad.pos[3]) * 0.25f);
        return centres;
    }
    testsupport::ScratchDir dir;
    engine::NullRenderer renderer;
};

TEST_F(ParticleSystemTest, EveryEmitterKeyIsRead) {
    // Most values differ from each other, so a key stored in the wrong field shows up. The last
    // key is unknown and holds a nested dictionary; it has to be skipped as a whole, without its
    // inner key being taken for a setting.
    std::string text = plist({
        {"maxParticles", integer(120)},
        {"duration", real(-1)},
        {"particleLifespan", real(1.5)},
        {"particleLifespanVariance", real(0.25)},
        {"angle", real(90)},
        {"angleVariance", real(30)},
        {"speed", real(200)},
        {"speedVariance", real(50)},
        {"gravityx", real(10)},
        {"gravityy", real(-400)},
        {"radialAcceleration", real(5)},
        {"radialAccelVariance", real(1)},
        {"tangentialAcceleration", real(-7)},
        {"tangentialAccelVariance", real(2)},
        {"startParticleSize", real(24)},
        {"startParticleSizeVariance", real(4)},
        {"finishParticleSize", real(6)},
        {"finishParticleSizeVariance", real(1)},
        {"startColorRed", real(1)},
        {"startColorGreen", real(0.5)},
        {"startColorBlue", real(0.25)},
        {"startColorAlpha", real(0.75)},
        {"startColorVarianceRed", real(0.1)},
        {"finishColorAlpha", real(0)},
        {"finishColorVarianceBlue", real(0.2)},
        {"rotationStart", real(15)},
        {"rotationStartVariance", real(5)},
        {"rotationEnd", real(180)},
        {"rotationEndVariance", real(20)},
        {"emitterType", integer(1)},
        {"maxRadius", real(100)},
        {"maxRadiusVariance", real(10)},
        {"minRadius", real(20)},
        {"minRadiusVariance", real(3)},
        {"rotatePerSecond", real(90)},
        {"rotatePerSecondVariance", real(9)},
        {"sourcePositionVariancex", real(40)},
        {"sourcePositionVariancey", real(8)},
        {"positionType", integer(2)},
        {"blendFuncSource", integer(770)},
        {"blendFuncDestination", integer(1)},
        {"textureFileName", "<string>fx/spark.png</string>"},
        {"someEditorKey", "<dict><key>x</key><real>1</real></dict>"},
    });
    ParticleSystem* s = ParticleSystem::create(write("all.plist", text));
    const engine::ParticleConfig& c = s->getConfig();
    EXPECT_EQ(c.maxParticles, 120);
    EXPECT_EQ(c.duration, -1.0f);
    EXPECT_EQ(c.life, 1.5f);
    EXPECT_EQ(c.lifeVar, 0.25f);
    EXPECT_EQ(c.angle, 90.0f);
    EXPECT_EQ(c.angleVar, 30.0f);
    EXPECT_EQ(c.speed, 200.0f);
    EXPECT_EQ(c.speedVar, 50.0f);
    EXPECT_EQ(c.gravity, Vec2(10, -400));
    EXPECT_EQ(c.radialAccel, 5.0f);
    EXPECT_EQ(c.radialAccelVar, 1.0f);
    EXPECT_EQ(c.tangentialAccel, -7.0f);
    EXPECT_EQ(c.tangentialAccelVar, 2.0f);
    EXPECT_EQ(c.startSize, 24.0f);
    EXPECT_EQ(c.startSizeVar, 4.0f);
    EXPECT_EQ(c.endSize, 6.0f);
    EXPECT_EQ(c.endSizeVar, 1.0f);
    EXPECT_EQ(c.startColor.g, 0.5f);
    EXPECT_EQ(c.startColor.b, 0.25f);
    EXPECT_EQ(c.startColor.a, 0.75f);
    // 0.1 has no exact binary form and passes through text and float, so the comparison allows
    // rounding; values such as 0.25 are exact and compare with EXPECT_EQ.
    EXPECT_FLOAT_EQ(c.startColorVar.r, 0.1f);
    EXPECT_EQ(c.endColor.a, 0.0f);
    EXPECT_EQ(c.endColor.r, 1.0f);  // absent: the default
    EXPECT_FLOAT_EQ(c.endColorVar.b, 0.2f);
    EXPECT_EQ(c.startSpin, 15.0f);
    EXPECT_EQ(c.startSpinVar, 5.0f);
    EXPECT_EQ(c.endSpin, 180.0f);
    EXPECT_EQ(c.endSpinVar, 20.0f);
    EXPECT_EQ(c.mode, engine::ParticleConfig::Mode::Radius);
    // The maximum radius is where a particle starts and the minimum where it ends.
    EXPECT_EQ(c.startRadius, 100.0f);
    EXPECT_EQ(c.startRadiusVar, 10.0f);
    EXPECT_EQ(c.endRadius, 20.0f);
    EXPECT_EQ(c.endRadiusVar, 3.0f);
    EXPECT_EQ(c.rotatePerSecond, 90.0f);
    EXPECT_EQ(c.rotatePerSecondVar, 9.0f);
    EXPECT_EQ(c.posVar, Vec2(40, 8));
    EXPECT_EQ(c.positionType, ParticleSystem::PositionType::Grouped);
    EXPECT_EQ(c.blendMode(), engine::BlendMode::Additive);
    EXPECT_EQ(c.texture, "fx/spark.png");
    // 120 particles / 1.5 s of life = 80 per second.
    EXPECT_FLOAT_EQ(c.emissionRate(), 80.0f);
    EXPECT_EQ(s->getTexture()->getName(), "fx/spark.png");
    // A duration of -1 means no end, so the system is active from its creation.
    EXPECT_TRUE(s->isActive());
}

TEST_F(ParticleSystemTest, ItEmitsForItsDurationThenLetsItsParticlesDie) {
    ParticleSystem* s = burst(0.25);
    scene->addChild(s);
    runFrames(10);
    // 0.25 s is 15 frames. After 10 of them emission is still going on, with one particle per
    // frame.
    EXPECT_EQ(s->getParticleCount(), 10u);
    EXPECT_TRUE(s->isActive());
    runFrames(5);
    EXPECT_EQ(s->getParticleCount(), 15u);
    EXPECT_FALSE(s->isActive());
    // This makes 29 frames, one short of the 30 that the first particle lives.
    runFrames(14);
    EXPECT_EQ(s->getParticleCount(), 15u);  // the first lives 0.5 s
    // By frame 49 the last particle, born at about frame 15, has passed its end near frame 45.
    runFrames(20);
    EXPECT_EQ(s->getParticleCount(), 0u);
    EXPECT_TRUE(s->isFinished());
    EXPECT_EQ(s->getParent(), scene);  // not asked to remove itself
}

TEST_F(ParticleSystemTest, AnEndlessSystemKeepsEmittingUpToItsMaximum) {
    ParticleSystem* s = burst(-1);
    scene->addChild(s);
    // Ten seconds, or twenty lifespans, so births and deaths have long been in balance at the
    // maximum.
    runFrames(600);
    EXPECT_TRUE(s->isActive());
    EXPECT_NEAR(static_cast<double>(s->getParticleCount()), 30.0, 1.0);  // one dies as one is born
    s->stopSystem();
    // A lifespan is 30 frames; one more lets the youngest particle die after emission has stopped.
    runFrames(31);
    EXPECT_EQ(s->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, AutoRemoveTakesTheFinishedSystemOffItsParent) {
    ParticleSystem* s = burst(0.1);
    s->setAutoRemoveOnFinish(true);
    scene->addChild(s);
    // Emission ends after 6 frames and the last particle dies near frame 36, so at frame 30 the
    // system is still a child and at frame 50 it is not.
    runFrames(30);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    runFrames(20);
    EXPECT_EQ(scene->getChildrenCount(), 0u);  // and it is gone: the scene held the last reference
    // From here on s points to a destroyed object. Further frames show that the engine keeps no
    // use of it either.
    runFrames(2);
}

TEST_F(ParticleSystemTest, APooledSystemSurvivesItsRemovalAndRunsAgainWhenReAdded) {
    // This reference keeps the system alive when auto-removal makes the scene drop its own.
    RefPtr<ParticleSystem> pooled(burst(0.1));
    pooled->setAutoRemoveOnFinish(true);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // After a round the system is finished. Added again without a reset, it would have nothing
        // left to emit and would be removed at once.
        pooled->resetSystem();
        pooled->setPosition(100.0f * round, 50);
        scene->addChild(pooled.get());
        runFrames(3);
        EXPECT_TRUE(pooled->isRunning());
        // The same count in every round shows that the reset clears the elapsed time and the old
        // particles.
        EXPECT_EQ(pooled->getParticleCount(), 3u);
        runFrames(60);
        EXPECT_FALSE(pooled->isRunning());  // no longer in the running scene: back to the pool
        EXPECT_EQ(pooled->getParent(), nullptr);
    }
}

TEST_F(ParticleSystemTest, ResetRestartsARunningSystem) {
    ParticleSystem* s = burst(0.25);
    scene->addChild(s);
    // Five frames past the end of emission, while the particles are still alive: the reset has to
    // discard them as well as restart the clock.
    runFrames(20);
    EXPECT_FALSE(s->isActive());
    s->resetSystem();
    EXPECT_TRUE(s->isActive());
    EXPECT_EQ(s->getParticleCount(), 0u);
    runFrames(15);
    EXPECT_EQ(s->getParticleCount(), 15u);
}

TEST_F(ParticleSystemTest, FreeParticlesStayWhereTheyWereEmittedAndGroupedOnesFollowTheEmitter) {
    struct Case {
        int positionType;
        float expectedShift;
    };
    for (const Case& c : {Case{0, 0.0f}, Case{2, 200.0f}}) {
        SCOPED_TRACE(c.positionType);
        // Removes the previous case's system, so that exactly one particle is drawn.
        scene->removeAllChildren();
        // 0.02 s is little more than one frame, so a single frame yields a single particle, and
        // speed 0 keeps it where it was born.
        ParticleSystem* s = burst(0.02, {{"positionType", integer(c.positionType)}, {"speed", real(0)}});
        s->setPosition(100, 100);
        scene->addChild(s);
        runFrames(1);
        std::vector<Vec2> before = drawnCentres();
        ASSERT_EQ(before.size(), 1u);
        EXPECT_NEAR(before[0].x, 100.0f, 1e-3);
        // Only the node moves, with no frame in between. A free particle keeps its world position
        // (shift 0), while a grouped one is drawn relative to the node and moves by 300 - 100 =
        // 200.
        s->setPosition(300, 100);
        std::vector<Vec2> after = drawnCentres();
        ASSERT_EQ(after.size(), 1u);
        EXPECT_NEAR(after[0].x - before[0].x, c.expectedShift, 1e-3);
    }
}

TEST_F(ParticleSystemTest, EmissionIsAtTheNodeSpaceOriginSoContentSizeAndAnchorMoveIt) {
    ParticleSystem* s = burst(0.02, {{"speed", real(0)}});
    s->setContentSize(engine::Size(200, 100));
    s->setAnchorPoint(Vec2(0.5f, 0.5f));
    s->setPosition(200, 100);  // (width, height) of a 200 x 100 button: the origin lands on its centre
    scene->addChild(s);
    runFrames(1);
    std::vector<Vec2> centres = drawnCentres();
    ASSERT_EQ(centres.size(), 1u);
    // Origin = position - anchor * size = (200 - 100, 100 - 50) = (100, 50). Particles start there
    // and not at the node's position.
    EXPECT_NEAR(centres[0].x, 100.0f, 1e-3);
    EXPECT_NEAR(centres[0].y, 50.0f, 1e-3);
}

TEST_F(ParticleSystemTest, RadiusModeMovesParticlesFromTheMaxToTheMinRadius) {
    ParticleSystem* s = burst(0.02, {{"emitterType", integer(1)},
                                     {"maxRadius", real(100)},
                                     {"minRadius", real(20)},
                                     {"angle", real(90)},
                                     {"rotatePerSecond", real(0)}});
    scene->addChild(s);
    runFrames(1);
    std::vector<Vec2> first = drawnCentres();
    ASSERT_EQ(first.size(), 1u);
    // The radius shrinks by 160 points per second, so after one frame it is 100 - 2.67 = 97.33.
    EXPECT_NEAR(first[0].length(), 100.0f - 160.0f / 60.0f, 0.1f);  // 80 points over 0.5 s
    runFrames(15);
    // At angle 90 without rotation the particle stays on the y axis, so y equals the radius. After
    // 16 frames in all that is 100 - 42.67 = 57.33.
    EXPECT_NEAR(drawnCentres()[0].y, 100.0f - 160.0f * 16 / 60.0f, 0.1f);
}

TEST_F(ParticleSystemTest, BlendFunctionsPickAdditiveOrNormalDrawing) {
    ParticleSystem* add =
        burst(0.02, {{"blendFuncSource", integer(770)}, {"blendFuncDestination", integer(1)}});
    // Only the destination is given here; the source factor keeps its default.
    ParticleSystem* normal = burst(0.02, {{"blendFuncDestination", integer(771)}});
    scene->addChild(add);
    scene->addChild(normal);
    runFrames(1);
    // Called for its side effect of filling lastFrame(); the centres are not needed.
    drawnCentres();
    // Both systems have equal z, so their quads come in the order of adding. The ASSERT stops the
    // test before a missing quad is indexed.
    ASSERT_EQ(renderer.lastFrame().size(), 2u);
    EXPECT_EQ(renderer.lastFrame()[0].blend, engine::BlendMode::Additive);
    EXPECT_EQ(renderer.lastFrame()[1].blend, engine::BlendMode::Normal);
}

TEST_F(ParticleSystemTest, ASeededRunRepeatsItsParticles) {
    auto run = [&] {
        scene->removeAllChildren();
        // The generator is shared, so it is seeded before the system exists; random numbers drawn
        // in between would change the outcome.
        engine::Random::seed(1234);
        ParticleSystem* s = burst(-1, {{"angleVariance", real(180)},
                                       {"speedVariance", real(40)},
                                       {"sourcePositionVariancex", real(30)}});
        scene->addChild(s);
        // 20 frames are less than a lifespan, so all 20 particles born are still there to compare.
        runFrames(20);
        return drawnCentres();
    };
    std::vector<Vec2> first = run();
    std::vector<Vec2> second = run();
    ASSERT_EQ(first.size(), 20u);
    // Exact equality is intended: the same seed and the same frames must lead to identical floats,
    // not just close ones.
    EXPECT_EQ(first, second);
}

TEST_F(ParticleSystemTest, TheTextureIsLookedForBesideThePlistFirst) {
    // The content is no image on purpose: choosing the path depends on the file being there, not
    // on its being decodable.
    write("local.png", "not really a png");
    ParticleSystem* beside = ParticleSystem::create(
        write("beside.plist", plist({{"textureFileName", "<string>local.png</string>"}})));
    EXPECT_EQ(beside->getConfig().texture, dir.file("local.png"));
    // The scratch directory holds no fx/spark.png, so the name stays as written and is left to the
    // resource lookup.
    ParticleSystem* resource = ParticleSystem::create(
        write("resource.plist", plist({{"textureFileName", "<string>fx/spark.png</string>"}})));
    EXPECT_EQ(resource->getConfig().texture, "fx/spark.png");
}

TEST_F(ParticleSystemTest, BrokenFilesGiveAnEmptyInactiveSystemAndOneLogLine) {
    struct Case {
        const char* what;
        std::string text;  // empty: no file at all
        const char* logged;
    };
    // The size limit is exceeded by the length of an empty plist, since MAX_FILE_BYTES spaces are
    // added to it. The file would otherwise parse, so size alone makes it fail.
    const Case cases[] = {
        {"missing file", "", "no such file"},
        {"not XML", "<plist><dict><key>maxParticles</key>", "not valid XML"},
        {"no dictionary", "<plist><array/></plist>", "no <plist><dict>"},
        {"key without a value", plist({{"maxParticles", ""}}), "has no value"},
        {"value where a key belongs", "<plist><dict><real>1</real></dict></plist>",
         "where a <key> was expected"},
        {"number as text", plist({{"maxParticles", "<string>40</string>"}}), "not a number"},
        {"number with trailing words", plist({{"speed", "<real>12 fast</real>"}}), "not a number"},
        {"too many particles", plist({{"maxParticles", integer(1000000)}}), "out of range"},
        {"colour above 1", plist({{"startColorRed", real(2)}}), "out of range"},
        {"negative lifespan", plist({{"particleLifespan", real(-1)}}), "out of range"},
        {"unknown emitter type", plist({{"emitterType", integer(3)}}), "out of range"},
        {"texture as a number", plist({{"textureFileName", real(1)}}), "not a string"},
        {"oversized", plist({}) + std::string(ParticleSystem::MAX_FILE_BYTES, ' '), "larger than 1 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = c.text.empty() ? dir.file("absent.plist") : write("broken.plist", c.text);
        // Starts after the file is written, so the one line counted comes from create().
        engine::LogCapture logs;
        // Held here because the system removes itself from the scene below and is still read
        // afterwards.
        RefPtr<ParticleSystem> s(ParticleSystem::create(path));
        ASSERT_NE(s.get(), nullptr);
        ASSERT_EQ(logs.count(), 1u);
        // The message has to name the file as well as the reason.
        EXPECT_NE(logs.lines()[0].message.find(path), std::string::npos);
        EXPECT_NE(logs.lines()[0].message.find(c.logged), std::string::npos) << logs.lines()[0].message;
        EXPECT_FALSE(s->isActive());
        s->setAutoRemoveOnFinish(true);
        scene->addChild(s.get());
        runFrames(2);
        EXPECT_EQ(s->getParticleCount(), 0u);
        EXPECT_EQ(scene->getChildrenCount(), 0u);  // finished at once, so it removed itself
    }
}

// A file is read once: later systems start from its settings as first read, a broken file stays
// broken (and says so at every create) and a missing one is looked for again, until the read files
// are forgotten.
TEST_F(ParticleSystemTest, AFileIsReadOnceAndItsOutcomeKept) {
    const std::string good = write("kept.plist", plist({{"maxParticles", real(30)}}));
    EXPECT_EQ(RefPtr<ParticleSystem>(ParticleSystem::create(good))->getConfig().maxParticles, 30);
    // The file now says 7, but the settings read first, with 30, must still be used.
    writeOnly("kept.plist", plist({{"maxParticles", real(7)}}));
    EXPECT_EQ(RefPtr<ParticleSystem>(ParticleSystem::create(good))->getConfig().maxParticles, 30);

    const std::string broken = writeOnly("kept_broken.plist", "<plist><dict><key>maxParticles</key>");
    for (int i = 0; i < 2; ++i) {
        // A new capture for each create() shows that the kept failure is reported again each time,
        // not just when the file was read.
        engine::LogCapture logs;
        EXPECT_FALSE(RefPtr<ParticleSystem>(ParticleSystem::create(broken))->isActive());
        EXPECT_EQ(logs.countContaining("not valid XML"), 1u);
    }
    // The file is valid now, yet the kept failure still decides the result until the cache is
    // dropped.
    writeOnly("kept_broken.plist", plist({{"maxParticles", real(9)}}));
    EXPECT_FALSE(RefPtr<ParticleSystem>(ParticleSystem::create(broken))->isActive());

    const std::string late = dir.file("late.plist");
    // A missing file is the one outcome that is not kept, so the file written next is found
    // without dropCache().
    EXPECT_FALSE(RefPtr<ParticleSystem>(ParticleSystem::create(late))->isActive());
    writeOnly("late.plist", plist({{"maxParticles", real(5)}, {"particleLifespan", real(1)}}));
    EXPECT_EQ(RefPtr<ParticleSystem>(ParticleSystem::create(late))->getConfig().maxParticles, 5);

    ParticleSystem::dropCache();
    // Both rewritten files are read anew: 7 replaces the kept 30, and the formerly broken one
    // gives 9.
    EXPECT_EQ(RefPtr<ParticleSystem>(ParticleSystem::create(good))->getConfig().maxParticles, 7);
    EXPECT_EQ(RefPtr<ParticleSystem>(ParticleSystem::create(broken))->getConfig().maxParticles, 9);
}

}  // namespace
