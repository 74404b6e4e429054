#pragma once
// A particle emitter loaded from a ".plist" file (keys in ParticleConfig.h), drawn as textured
// quads through the renderer.
//
// - Particles are emitted at the node-space origin (the anchor and content size move that
//   point like any node's), spread by the source position variance. With the free position
//   type (the default) they stay where they were emitted when the emitter moves.
// - It runs while it is in the running scene: emitting for "duration" seconds (or for ever at
//   -1), then only letting its particles die. With auto-remove on, it removes itself from its
//   parent (with clean-up) once it has stopped and its last particle died; a retained system
//   survives that and runs again when added back (call resetSystem() to start it over).
// - Randomness: each system has its own Mersenne-Twister, seeded from engine::Random when it
//   is created, so a seeded run repeats its particles.
// - Each file is read and parsed once, at its first use, and its settings kept for the rest of
//   the process (particle files are resources and do not change while the game runs); every
//   system made from the file starts from a copy of them. dropCache() forgets them.
// - A missing or unusable file logs one line (at every create) and gives an empty, inactive
//   system; a file found but unusable stays so, a missing one is looked for again.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/RefPtr.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/render/Texture2D.h"

namespace engine {

class ParticleSystem : public Node {
  public:
    static constexpr size_t MAX_FILE_BYTES = 1024u * 1024u;
    using PositionType = ParticleConfig::PositionType;

    // Never null: a bad file gives an empty, inactive system.
    static ParticleSystem* create(const std::string& plistPath);
    // A system from settings already in memory (tests, code-made effects).
    static ParticleSystem* createWithConfig(const ParticleConfig& config);
    // Forgets every particle file read so far (tests that rewrite a file, cold-start benchmarks).
    static void dropCache();

    // Starts over: no particles, emitting again from time 0.
    void resetSystem();
    // Stops emitting; the particles alive play out.
    void stopSystem();
    // True while it emits.
    bool isActive() const { return _active; }
    size_t getParticleCount() const { return _particles.size(); }
    // Neither emitting nor showing a particle.
    bool isFinished() const { return !_active && _particles.empty(); }

    void setAutoRemoveOnFinish(bool on) { _autoRemoveOnFinish = on; }
    bool isAutoRemoveOnFinish() const { return _autoRemoveOnFinish; }
    void setPositionType(PositionType type) { _config.positionType = type; }
    PositionType getPositionType() const { return _config.positionType; }
    const ParticleConfig& getConfig() const { return _config; }
    Texture2D* getTexture() const { return _texture.get(); }
    const std::string& getFilePath() const { return _path; }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

    ParticleSystem();

  private:
    struct Particle {
        Vec2 start;  // the emission point in the space of the position type
        Vec2 pos;    // offset from `start`
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
        // gravity mode
        Vec2 velocity;
        float radialAccel = 0, tangentialAccel = 0;
        // radius mode
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    };

    bool initWithConfig(const ParticleConfig& config, const std::string& path);
    void initEmpty(const std::string& path);
    float randomMinus1To1();
    Vec2 emissionPoint() const;
    void emitParticle(const Vec2& origin);
    void moveParticle(Particle& p, float dt) const;

    ParticleConfig _config;
    std::string _path;
    RefPtr<Texture2D> _texture;
    std::vector<Particle> _particles;
    std::mt19937 _rng;
    double _elapsed = 0.0;
    double _emitCounter = 0.0;
    bool _active = false;
    bool _autoRemoveOnFinish = false;
};

}  // namespace engine
