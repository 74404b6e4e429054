/*
 * Emits, moves and draws the particles of one emitter node. create() finds the settings through a
 * process-wide table of files already read, and the system keeps its own copy of them. While
 * active, update() turns elapsed time into new particles, then ages and moves the live ones, and
 * last may take the finished system out of its parent. A particle's start point is stored in a
 * space chosen by the position type, and draw() must pick the transform that belongs to that same
 * space. Random values come from the system's own generator, so the order of the draws is part of
 * the result.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <unordered_map>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
// The emission counter is compared with the emission interval after summing frame times.
constexpr double kTimeEpsilon = 1e-9;

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

Color4F addScaled(const Color4F& a, const Color4F& b, float s) {
    return {a.r + b.r * s, a.g + b.g * s, a.b + b.b * s, a.a + b.a * s};
}

// Scales a 0..1 channel by a tint or opacity byte and rounds: 0.5 with 200 gives 100. The clamp
// keeps small overshoots from the summed colour steps inside the byte.
uint8_t toByte(float unit, uint8_t factor) {
    return static_cast<uint8_t>(std::lround(clamp01(unit) * static_cast<float>(factor)));
}

}  // namespace

ParticleSystem::ParticleSystem() {
    // Drawn from the game's generator so that a seeded run repeats its particles.
    _rng.seed(static_cast<uint32_t>(Random::uniformInt(0, INT_MAX)));
}

namespace {

// A particle file as read once: its settings, or why it cannot be used.
struct ParticleFile {
    // Null when the file cannot be used; `error` then says why.
    std::shared_ptr<const ParticleConfig> config;
    std::string error;
};

// Every particle file read so far, by its resolved path. Files are resources: read once, they do
// not change while the game runs, and a file that cannot be used stays unusable. A name that
// resolves to no file is not kept, so it is looked for again next time.
std::unordered_map<std::string, ParticleFile>& particleFiles() {
    static std::unordered_map<std::string, ParticleFile> files;
    return files;
}

// Failures are stored as well, so a bad file is not parsed again. The returned reference survives
// later insertions, because an unordered_map does not move its elements, but not dropCache().
const ParticleFile& readParticleFile(const std::string& fullPath, const std::string& plistPath) {
    auto& files = particleFiles();
    if (auto it = files.find(fullPath); it != files.end()) return it->second;
    ParticleFile file;
    std::optional<std::string> text;
    std::error_code ec;
    // file_size() must run before ec is tested, as it sets ec. Checking the size first avoids
    // loading an oversized file; exactly MAX_FILE_BYTES is still accepted.
    if (std::filesystem::file_size(fullPath, ec) <= ParticleSystem::MAX_FILE_BYTES && !ec)
        text = FileUtils::readWholeFile(fullPath, ParticleSystem::MAX_FILE_BYTES);
    auto config = std::make_shared<ParticleConfig>();
    if (!text)
        file.error = "unreadable or larger than 1 MiB";
    else if (parseParticlePlist(*text, plistPath, *config, file.error))
        file.config = std::move(config);
    return files.emplace(fullPath, std::move(file)).first->second;
}

}  // namespace

// The system is constructed before the file is looked up, so the game's generator gives up one
// seed whether or not the file turns out usable.
ParticleSystem* ParticleSystem::create(const std::string& plistPath) {
    auto* system = new ParticleSystem();
    system->autorelease();
    std::string full = FileUtils::getInstance().fullPathForFilename(plistPath);
    std::string error = "no such file";
    if (!full.empty()) {
        const ParticleFile& file = readParticleFile(full, plistPath);
        if (file.config) {
            system->initWithConfig(*file.config, plistPath);
            return system;
        }
        error = file.error;
    }
    log("particles", plistPath + ": " + error + "; the system stays empty");
    system->initEmpty(plistPath);
    return system;
}

void ParticleSystem::dropCache() {
    particleFiles().clear();
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config) {
    auto* system = new ParticleSystem();
    system->autorelease();
    system->initWithConfig(config, "");
    return system;
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config, const std::string& path) {
    // A copy, so setPositionType() on this system does not reach the shared settings of the file.
    _config = config;
    _path = path;
    _texture = _config.texture.empty() ? nullptr : TextureCache::getInstance()->addImage(_config.texture);
    // Emission stops at maxParticles, so with this reserve the vector does not reallocate while
    // particles are added.
    _particles.reserve(static_cast<size_t>(std::max(0, _config.maxParticles)));
    resetSystem();
    return true;
}

// The default settings have a life of 0 and so an emission rate of 0. Being inactive and without
// particles, the system already counts as finished, and with auto-remove on it leaves its parent
// at its first update.
void ParticleSystem::initEmpty(const std::string& path) {
    _config = ParticleConfig();
    _path = path;
    _active = false;
}

void ParticleSystem::resetSystem() {
    _active = true;
    _elapsed = 0.0;
    _emitCounter = 0.0;
    _particles.clear();
}

void ParticleSystem::stopSystem() {
    _active = false;
    _emitCounter = 0.0;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();  // again after an auto-removal's clean-up, for pooled systems
}

// Maps the 32-bit output linearly onto [-1, 1]: 0 gives -1 and 4294967295 gives 1.
float ParticleSystem::randomMinus1To1() {
    // Our own mapping of the generator's output, so a seed repeats with any standard library.
    return static_cast<float>(static_cast<double>(_rng()) / 4294967295.0 * 2.0 - 1.0);
}

// Gives the node's origin in the space where particles are kept: the node's own for Grouped, the
// parent's for Relative, the world for Free. draw() relies on the same choice.
Vec2 ParticleSystem::emissionPoint() const {
    switch (_config.positionType) {
        case PositionType::Grouped:
            return Vec2::ZERO;
        case PositionType::Relative:
            return getNodeToParentTransform().apply(Vec2::ZERO);
        case PositionType::Free:
            break;
    }
    return getNodeToWorldTransform().apply(Vec2::ZERO);
}

// Draws the starting values and turns each end value into a rate per second. Adding, removing or
// reordering a random draw changes what a given seed produces.
void ParticleSystem::emitParticle(const Vec2& origin) {
    const ParticleConfig& c = _config;
    Particle p;
    p.timeToLive = std::max(0.0f, c.life + c.lifeVar * randomMinus1To1());
    p.start = origin;
    // Braced lists run their draws left to right, so every compiler gives the same particles.
    p.pos = Vec2{c.posVar.x * randomMinus1To1(), c.posVar.y * randomMinus1To1()};

    Color4F start = {clamp01(c.startColor.r + c.startColorVar.r * randomMinus1To1()),
                     clamp01(c.startColor.g + c.startColorVar.g * randomMinus1To1()),
                     clamp01(c.startColor.b + c.startColorVar.b * randomMinus1To1()),
                     clamp01(c.startColor.a + c.startColorVar.a * randomMinus1To1())};
    Color4F end = {clamp01(c.endColor.r + c.endColorVar.r * randomMinus1To1()),
                   clamp01(c.endColor.g + c.endColorVar.g * randomMinus1To1()),
                   clamp01(c.endColor.b + c.endColorVar.b * randomMinus1To1()),
                   clamp01(c.endColor.a + c.endColorVar.a * randomMinus1To1())};
    float life = p.timeToLive > 0.0f ? p.timeToLive : 1.0f;
    p.color = start;
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};

    p.size = std::max(0.0f, c.startSize + c.startSizeVar * randomMinus1To1());
    // A negative end size means no change in size, and it also skips one random draw.
    float endSize = c.endSize < 0.0f ? p.size : std::max(0.0f, c.endSize + c.endSizeVar * randomMinus1To1());
    p.deltaSize = (endSize - p.size) / life;
    p.rotation = c.startSpin + c.startSpinVar * randomMinus1To1();
    float endSpin = c.endSpin + c.endSpinVar * randomMinus1To1();
    // Rates are the difference over this particle's own life: from 0 to 90 degrees in 2 seconds is
    // 45 per second.
    p.deltaRotation = (endSpin - p.rotation) / life;

    float angle = (c.angle + c.angleVar * randomMinus1To1()) * kDegToRad;
    if (c.mode == ParticleConfig::Mode::Gravity) {
        float speed = c.speed + c.speedVar * randomMinus1To1();
        p.velocity = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = c.radialAccel + c.radialAccelVar * randomMinus1To1();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * randomMinus1To1();
    } else {
        p.radius = c.startRadius + c.startRadiusVar * randomMinus1To1();
        float endRadius = c.endRadius + c.endRadiusVar * randomMinus1To1();
        p.deltaRadius = (endRadius - p.radius) / life;
        p.angle = angle;
        // Holds radians per second despite its name, to match p.angle, which is in radians too.
        p.degreesPerSecond = (c.rotatePerSecond + c.rotatePerSecondVar * randomMinus1To1()) * kDegToRad;
        p.pos += Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
    }
    _particles.push_back(p);
}

void ParticleSystem::moveParticle(Particle& p, float dt) const {
    if (_config.mode == ParticleConfig::Mode::Gravity) {
        // `pos` is the offset from the emission point, so this direction leads away from that
        // point; the tangential one is it turned by 90 degrees, (1, 0) becoming (0, 1).
        Vec2 radial = p.pos.getNormalized();
        Vec2 tangential(-radial.y, radial.x);
        Vec2 accel = _config.gravity + radial * p.radialAccel + tangential * p.tangentialAccel;
        // Velocity changes before position, so this step already moves with the new velocity.
        p.velocity += accel * dt;
        p.pos += p.velocity * dt;
    } else {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        p.pos = Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
    }
    p.color = addScaled(p.color, p.deltaColor, dt);
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

void ParticleSystem::update(float dt) {
    if (_active) {
        float rate = _config.emissionRate();
        // The rate test comes first for a reason: a negative maxParticles makes the rate negative,
        // so it never reaches the cast to size_t. While the system is full no time is added, so no
        // backlog builds up.
        if (rate > 0.0f && _particles.size() < static_cast<size_t>(_config.maxParticles)) {
            const double interval = 1.0 / rate;
            const Vec2 origin = emissionPoint();
            _emitCounter += dt;
            // The remainder carries over to later frames. With 40 particles and a life of 0.4 the
            // interval is 0.01 seconds, so a frame of 0.025 emits 2 and keeps 0.005.
            while (_particles.size() < static_cast<size_t>(_config.maxParticles) &&
                   _emitCounter + kTimeEpsilon >= interval) {
                emitParticle(origin);
                _emitCounter -= interval;
            }
        }
        _elapsed += dt;
        // Tested after emission, so a duration of 0 still gets this one update to emit in. A
        // negative duration never stops.
        if (_config.duration >= 0.0f && _elapsed + kTimeEpsilon >= _config.duration) stopSystem();
    }
    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        // New particles go through this loop in the same update, so they age by the full dt at
        // once.
        p.timeToLive -= dt;
        if (p.timeToLive > 0.0f) {
            moveParticle(p, dt);
            ++i;
        } else {
            // The last particle fills the gap and i stays put, so that it is handled next. This is
            // cheap but does not keep the drawing order.
            _particles[i] = _particles.back();
            _particles.pop_back();
        }
    }
    // Kept as the last step, because the system may be destroyed once keepAlive goes out of scope.
    if (_autoRemoveOnFinish && isFinished() && getParent()) {
        RefPtr<ParticleSystem> keepAlive(this);  // the parent may hold the last reference
        removeFromParentAndCleanup(true);
    }
}

void ParticleSystem::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    if (_particles.empty()) return;
    AffineTransform base = AffineTransform::IDENTITY;
    // Free particles are in world space already and keep the identity. For Relative, undoing the
    // node's own transform leaves the parent's transform to the world.
    if (_config.positionType == PositionType::Grouped) base = nodeToWorld;
    if (_config.positionType == PositionType::Relative)
        base = nodeToWorld * getNodeToParentTransform().inverted();
    const BlendMode blend = _config.blendMode();
    const Color3B tint = _displayedColor;
    const Rect texRect = _texture ? Rect(Vec2::ZERO, _texture->getContentSize()) : Rect::ZERO;
    for (const Particle& p : _particles) {
        if (p.size <= 0.0f) continue;
        Vec2 at = p.start + p.pos;
        AffineTransform t = base * AffineTransform::translation(at.x, at.y);
        if (p.rotation != 0.0f) t = t * AffineTransform::rotationClockwise(p.rotation);
        // Centred on the origin, so the rotation turns the particle about its own middle.
        Rect square(-p.size / 2, -p.size / 2, p.size, p.size);
        Color4B color(toByte(p.color.r, tint.r), toByte(p.color.g, tint.g), toByte(p.color.b, tint.b),
                      toByte(p.color.a, _displayedOpacity));
        // Tested after scaling by the node's opacity, so a fully faded node submits no quads.
        if (color.a == 0) continue;
        if (_texture) {
            renderer->drawQuad(_texture.get(), Quad::fromRect(t, square, texRect, _texture->getContentSize()),
                               color, blend, getGlobalZOrder());
        } else {
            renderer->drawSolidQuad(Quad::fromRect(t, square), color, blend, getGlobalZOrder());
        }
    }
}

}  // namespace engine
