/*
 * Holds the particle recipes as plain numbers and turns them into property-list text. A recipe
 * fills an Emitter by position, keys() flattens that into named numbers and appends the recipe's
 * own, and plistText() prints the list in the order it was built. allParticleFiles() makes a new
 * list on each call, and the recipes share nothing but constants and the shop helper.
 */
#include "Particles.h"

#include <cmath>
#include <cstdio>

namespace animgen {

namespace {

// What is already drawn keeps its full weight, so overlapping particles brighten each other and
// read as light.
constexpr double kAdditive = 1;  // GL_ONE as the destination factor
// What is behind fades by the particle's alpha, so an opaque particle covers it and keeps its own
// colour.
constexpr double kNormal = 771;  // GL_ONE_MINUS_SRC_ALPHA

// Channels run from 0 to 1 here, unlike the 0 to 255 of an armature part. The same type also holds
// variances.
struct Colour {
    double r, g, b, a;
};

// The keys every file shares; a recipe adds its own after them.
struct Emitter {
    // The recipes fill these fields by position and nearly all are doubles, so moving or inserting
    // one would shift the later values without a compile error. Times are in seconds and angles in
    // degrees, with 90 pointing up; a duration of -1 emits without end.
    double maxParticles, duration, life, lifeVar;
    double angle, angleVar;
    double startSize, startSizeVar, finishSize, finishSizeVar;
    Colour start, startVar, finish, finishVar;
    double blendDestination;
};

// Gives 13 general keys, then 16 colour keys, then those in `more`. Names are not compared, so a
// recipe must not repeat a shared key, or it would stand in the file twice.
std::vector<std::pair<std::string, double>> keys(const Emitter& e,
                                                 std::vector<std::pair<std::string, double>> more) {
    std::vector<std::pair<std::string, double>> k = {
        {"maxParticles", e.maxParticles},
        {"duration", e.duration},
        {"particleLifespan", e.life},
        {"particleLifespanVariance", e.lifeVar},
        {"angle", e.angle},
        {"angleVariance", e.angleVar},
        {"startParticleSize", e.startSize},
        {"startParticleSizeVariance", e.startSizeVar},
        {"finishParticleSize", e.finishSize},
        {"finishParticleSizeVariance", e.finishSizeVar},
        {"blendFuncSource", 770},
        {"blendFuncDestination", e.blendDestination},
        {"positionType", 0},
    };
    // The order must match that of `values` in the loop below. Prefix and channel are joined into
    // the key, so the first one is startColorRed.
    const char* channels[4] = {"Red", "Green", "Blue", "Alpha"};
    const std::pair<const char*, const Colour*> colours[4] = {{"startColor", &e.start},
                                                              {"startColorVariance", &e.startVar},
                                                              {"finishColor", &e.finish},
                                                              {"finishColorVariance", &e.finishVar}};
    for (const auto& [prefix, colour] : colours) {
        const double values[4] = {colour->r, colour->g, colour->b, colour->a};
        for (int i = 0; i < 4; ++i) k.emplace_back(std::string(prefix) + channels[i], values[i]);
    }
    k.insert(k.end(), more.begin(), more.end());
    return k;
}

// As a variance it gives every particle exactly the stated colour.
const Colour kNone{0, 0, 0, 0};

// Gold twinkles rising over a shop pack; `count` sets how rich the pack looks.
ParticleFile shopSparkles(const std::string& path, const std::string& purpose, double count, double size) {
    // The size spread follows the size: 20 gives a variance of 9, so twinkles start between 11 and
    // 29, while 14 gives 6.3. They shrink to nothing and fade out over their life, so none
    // vanishes abruptly.
    Emitter e{count,
              -1,
              1.2,
              0.4,
              90,
              20,
              size,
              size * 0.45,
              0,
              0,
              {1, 0.85, 0.35, 1},
              {0, 0.1, 0.2, 0},
              {1, 0.95, 0.6, 0},
              kNone,
              kAdditive};
    // The position variances spread the starting points over an area 170 wide and 190 high around
    // the emitter. The positive gravity adds to the upward speed, so the twinkles gain pace as
    // they rise.
    return {path, purpose,
            keys(e, {{"emitterType", 0},
                     {"speed", 25},
                     {"speedVariance", 10},
                     {"gravityx", 0},
                     {"gravityy", 20},
                     {"sourcePositionVariancex", 85},
                     {"sourcePositionVariancey", 95},
                     {"rotationStart", 0},
                     {"rotationStartVariance", 45},
                     {"rotationEnd", 90},
                     {"rotationEndVariance", 90}}),
            "common/particles/star.png"};
}

}  // namespace

std::vector<ParticleFile> allParticleFiles() {
    std::vector<ParticleFile> files;
    {
        // An angle of 0 with a variance of 180 covers the full circle, and 0.08 seconds of
        // emission makes it a single puff. The sparks begin white and fade towards a pale blue.
        Emitter e{36,    0.08,     0.3, 0.1, 0, 180, 18, 6, 4, 2, {1, 1, 1, 1}, kNone, {0.6, 0.85, 1, 0},
                  kNone, kAdditive};
        files.push_back({"battle/res/xueqiu_baoza_01.plist",
                         "snow sparks where a ball hits a box that survives",
                         keys(e, {{"emitterType", 0},
                                  {"speed", 200},
                                  {"speedVariance", 80},
                                  {"gravityx", 0},
                                  {"gravityy", -200},
                                  {"rotationStart", 0},
                                  {"rotationStartVariance", 180},
                                  {"rotationEnd", 0},
                                  {"rotationEndVariance", 180}}),
                         "common/particles/snow.png"});
    }
    {
        // Normal blending keeps the shards solid instead of glowing. A shard thrown straight up at
        // 320 against a gravity of -900 turns after about 0.36 seconds, some 57 units up, and so
        // is already falling when its life of about 0.6 seconds ends.
        Emitter e{150,          0.1,   0.6,    0.15, 90,           180,
                  22,           8,     10,     4,    {1, 1, 1, 1}, {0.15, 0.15, 0.15, 0},
                  {1, 1, 1, 0}, kNone, kNormal};
        files.push_back({"battle/anim/hezi_bao_dh_01.plist", "shards of a box or chest that breaks",
                         keys(e, {{"emitterType", 0},
                                  {"speed", 320},
                                  {"speedVariance", 120},
                                  {"gravityx", 0},
                                  {"gravityy", -900},
                                  {"rotationStart", 0},
                                  {"rotationStartVariance", 180},
                                  {"rotationEnd", 360},
                                  {"rotationEndVariance", 360}}),
                         "common/particles/shard.png"});
    }
    {
        // Mid grey with a variance of 0.5 spans each colour channel from 0 to 1, which gives every
        // piece a random colour while alpha stays at 1. The angle of 90 with a variance of 70
        // throws them in an upward fan from 20 to 160 degrees.
        Emitter e{
            400,          0.25,  1.6,    0.4, 90, 70, 22, 6, 18, 4, {0.5, 0.5, 0.5, 1}, {0.5, 0.5, 0.5, 0},
            {1, 1, 1, 0}, kNone, kNormal};
        files.push_back({"battle/res/cp_bz_01_texture.plist", "confetti over the board-cleared banner",
                         keys(e, {{"emitterType", 0},
                                  {"speed", 650},
                                  {"speedVariance", 200},
                                  {"gravityx", 0},
                                  {"gravityy", -700},
                                  {"sourcePositionVariancex", 120},
                                  {"rotationStart", 0},
                                  {"rotationStartVariance", 180},
                                  {"rotationEnd", 720},
                                  {"rotationEndVariance", 360}}),
                         "common/particles/confetti.png"});
    }
    {
        Emitter e{
            360,   0.08,     0.45, 0.05, 0, 180, 36, 10, 12, 4, {1, 0.85, 0.5, 1}, kNone, {1, 0.5, 0.2, 0},
            kNone, kAdditive};
        // In radius mode a particle starts at maxRadius and ends at minRadius, whatever the names
        // suggest. Going from 20 to 300 makes the ring grow, and swapping the two would make it
        // close in. Speed and gravity belong to the other mode and are left out.
        files.push_back({"battle/anim/chuizi_baoxin_tx_01.plist",
                         "shock ring of the hammer's blow (radius mode)",
                         keys(e, {{"emitterType", 1},
                                  {"maxRadius", 20},
                                  {"maxRadiusVariance", 5},
                                  {"minRadius", 300},
                                  {"minRadiusVariance", 20},
                                  {"rotatePerSecond", 0},
                                  {"rotatePerSecondVariance", 30}}),
                         "common/particles/spark.png"});
    }
    {
        // Green varies by 0.1 and blue by 0.3 around a gold start, so the stars differ in shade
        // but remain warm. With speed and gravity both at 380, a star sent straight up slows to a
        // stop after one second, just as its average life ends.
        Emitter e{160,
                  0.25,
                  1.0,
                  0.3,
                  90,
                  180,
                  34,
                  12,
                  8,
                  4,
                  {1, 0.9, 0.4, 1},
                  {0, 0.1, 0.3, 0},
                  {1, 0.7, 0.2, 0},
                  kNone,
                  kAdditive};
        files.push_back({"lottery/anim/zhuanpan_baoxin_tx_01.plist",
                         "golden stars bursting from the wheel on a prize",
                         keys(e, {{"emitterType", 0},
                                  {"speed", 380},
                                  {"speedVariance", 140},
                                  {"gravityx", 0},
                                  {"gravityy", -380},
                                  {"rotationStart", 0},
                                  {"rotationStartVariance", 90},
                                  {"rotationEnd", 180},
                                  {"rotationEndVariance", 180}}),
                         "common/particles/star.png"});
    }
    {
        // The angle of -35 with a variance of 12 points down and to the right. At a speed of 170 a
        // light covers about 850 units in its 5 seconds, which is what carries it across the
        // screen; a shorter life would end the ribbon early.
        Emitter e{70,
                  -1,
                  5,
                  1,
                  -35,
                  12,
                  20,
                  10,
                  6,
                  3,
                  {0.7, 0.6, 1, 0.9},
                  {0.3, 0.4, 0, 0.1},
                  {1, 0.8, 1, 0},
                  kNone,
                  kAdditive};
        // The tangential acceleration averages zero with a variance of 14, so some lights bend one
        // way and some the other, and the ribbon looks loose.
        files.push_back(
            {"main/anim/shouye_piaodai_tx.plist",
             "endless ribbon of soft lights drifting from the top-left corner across the main menu",
             keys(e, {{"emitterType", 0},
                      {"speed", 170},
                      {"speedVariance", 50},
                      {"gravityx", 0},
                      {"gravityy", -8},
                      {"tangentialAcceleration", 0},
                      {"tangentialAccelVariance", 14},
                      {"sourcePositionVariancex", 20},
                      {"sourcePositionVariancey", 20}}),
             "common/particles/spark.png"});
    }
    // The three shop files differ just in particle count and size. Their numbering doesn't follow
    // richness: 01 is the richest, 02 the lightest and 03 lies between.
    files.push_back(shopSparkles("shop/anim/shangdian_jinbi_lztx_01.plist",
                                 "endless gold twinkles, rich (13500 pack)", 24, 20));
    files.push_back(shopSparkles("shop/anim/shangdian_jinbi_lztx_02.plist",
                                 "endless gold twinkles, light (600 and 1650 packs)", 8, 14));
    files.push_back(shopSparkles("shop/anim/shangdian_jinbi_lztx_03.plist",
                                 "endless gold twinkles, medium (3600 and 7800 packs, free-gold button)", 14,
                                 16));
    return files;
}

// Keys and the texture name go in without XML escaping, so they must not contain characters such
// as & or <. The path and purpose are not part of the text.
std::string plistText(const ParticleFile& file) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : file.numbers) {
        char number[64];
        // Whole values become integers and the rest reals, so one key can have either tag: the
        // shop size variance is <integer>9</integer> for size 20 and <real>6.3</real> for size 14.
        // %g keeps six significant digits, which hides binary rounding noise.
        bool whole = value == std::floor(value) && std::fabs(value) < 1e9;
        if (whole)
            std::snprintf(number, sizeof number, "<integer>%lld</integer>", static_cast<long long>(value));
        else
            std::snprintf(number, sizeof number, "<real>%g</real>", value);
        out += "    <key>" + key + "</key>\n    " + number + "\n";
    }
    out += "    <key>textureFileName</key>\n    <string>" + file.texture + "</string>\n";
    return out + "</dict>\n</plist>\n";
}

}  // namespace animgen
