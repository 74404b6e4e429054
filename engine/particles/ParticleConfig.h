#pragma once
// The emitter settings of one particle file: an XML property list (".plist") whose top-level
// dictionary holds the usual emitter keys. Every key is optional (absent keys keep the
// defaults below); a key with a value of the wrong kind or out of range rejects the file.
//
//   <plist version="1.0"><dict>
//     <key>maxParticles</key><real>40</real>
//     <key>duration</key><real>0.1</real>                   -1 emits for ever
//     <key>particleLifespan</key><real>0.4</real>  <key>particleLifespanVariance</key>...
//     <key>emitterType</key><integer>0</integer>            0 gravity, 1 radius
//     <key>angle</key>, <key>angleVariance</key>            degrees, 90 = up
//     <key>speed</key>, <key>speedVariance</key>            points per second (gravity mode)
//     <key>gravityx</key>, <key>gravityy</key>              points per second squared
//     <key>radialAcceleration</key>, <key>radialAccelVariance</key>,
//     <key>tangentialAcceleration</key>, <key>tangentialAccelVariance</key>
//     <key>maxRadius</key>, <key>maxRadiusVariance</key>    radius mode: start radius
//     <key>minRadius</key>, <key>minRadiusVariance</key>    radius mode: end radius
//     <key>rotatePerSecond</key>, <key>rotatePerSecondVariance</key>   degrees per second
//     <key>startParticleSize</key>, <key>startParticleSizeVariance</key>,
//     <key>finishParticleSize</key> (-1 = the start size), <key>finishParticleSizeVariance</key>
//     <key>startColorRed</key> ... <key>startColorAlpha</key>, <key>startColorVarianceRed</key> ...,
//     <key>finishColorRed</key> ..., <key>finishColorVarianceRed</key> ...   0..1
//     <key>rotationStart</key>, <key>rotationStartVariance</key>, <key>rotationEnd</key>,
//     <key>rotationEndVariance</key>                        degrees clockwise
//     <key>sourcePositionVariancex</key>, <key>sourcePositionVariancey</key>
//     <key>positionType</key><integer>0</integer>           0 free, 1 relative, 2 grouped
//     <key>blendFuncSource</key>, <key>blendFuncDestination</key>   GL factors; destination
//                                                           1 (GL_ONE) draws additively
//     <key>textureFileName</key><string>spark.png</string>  next to the plist, else a resource name
//   </dict></plist>
// Numbers may be <real> or <integer>; <true/> and <false/> count as 1 and 0. Each value v with
// a variance w is drawn uniformly from [v - w, v + w]. Particles are emitted at
// maxParticles / particleLifespan per second.

#include <string>
#include <string_view>

#include "engine/core/Types.h"
#include "engine/render/Renderer.h"

namespace engine {

struct Color4F {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

struct ParticleConfig {
    enum class Mode : uint8_t { Gravity, Radius };
    // Free: particles stay where they were emitted in the world. Relative: they move with the
    // emitter's parent. Grouped: they move with the emitter.
    enum class PositionType : uint8_t { Free, Relative, Grouped };

    int maxParticles = 0;
    float duration = -1.0f;
    float life = 0.0f, lifeVar = 0.0f;
    float angle = 0.0f, angleVar = 0.0f;
    Mode mode = Mode::Gravity;
    // gravity mode
    Vec2 gravity;
    float speed = 0.0f, speedVar = 0.0f;
    float radialAccel = 0.0f, radialAccelVar = 0.0f;
    float tangentialAccel = 0.0f, tangentialAccelVar = 0.0f;
    // radius mode
    float startRadius = 0.0f, startRadiusVar = 0.0f;
    float endRadius = 0.0f, endRadiusVar = 0.0f;
    float rotatePerSecond = 0.0f, rotatePerSecondVar = 0.0f;

    float startSize = 0.0f, startSizeVar = 0.0f;
    float endSize = -1.0f, endSizeVar = 0.0f;  // -1: the start size
    Color4F startColor{1, 1, 1, 1}, startColorVar;
    Color4F endColor{1, 1, 1, 1}, endColorVar;
    float startSpin = 0.0f, startSpinVar = 0.0f;
    float endSpin = 0.0f, endSpinVar = 0.0f;
    Vec2 posVar;
    PositionType positionType = PositionType::Free;
    int blendSource = 1, blendDestination = 771;  // GL_ONE, GL_ONE_MINUS_SRC_ALPHA
    std::string texture;                          // resource name ("" draws plain squares)

    float emissionRate() const { return life > 0.0f ? static_cast<float>(maxParticles) / life : 0.0f; }
    BlendMode blendMode() const { return blendDestination == 1 ? BlendMode::Additive : BlendMode::Normal; }
};

// Reads a plist's text; false with `error` set when it is not a usable particle file.
// `plistPath` locates a texture named relative to the file.
bool parseParticlePlist(std::string_view text, const std::string& plistPath, ParticleConfig& out,
                        std::string& error);

}  // namespace engine
