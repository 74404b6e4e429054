#pragma once
// One cell of the battle board: a numbered box, a numbered treasure chest, a ball pickup or
// nothing. The player state owns the 56 cells for the life of the process and reuses each for
// every row that lands in its ring slot; the battle view hits them and runs their hit halo.
// A box's colour follows its number along a 15-step ramp whose thresholds scale with the base
// row given when it is placed, and slides toward the next colour with every hit.

#include <array>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Types.h"

namespace engine {
class Label;
class PhysicsBody;
class Sprite;
}  // namespace engine

class ZafBox : public engine::Node {
  public:
    static constexpr int TYPE_EMPTY = 0;
    static constexpr int TYPE_BOX = 1;
    static constexpr int TYPE_NEW_BALL = 2;
    static constexpr int TYPE_GOLD = 3;
    static constexpr int TYPE_TREASURE = 4;

    static constexpr float WIDTH = 92.0f;
    static constexpr float HEIGHT = 95.0f;
    static constexpr int RAMP_SIZE = 15;
    // Seconds from the hammer's swing to its damage.
    static constexpr float HAMMER_DELAY = 0.56f;

    static ZafBox* create();
    bool init() override;

    // Placement by the board model.
    void showBox(float x, float y, int number, int base);
    void showTreasure(float x, float y, int number);
    void showNewBall(float x, float y);
    void showGold(float x, float y);
    void reset();
    int getType() const { return type; }
    int getScore() const { return score; }

    // The battle view's side.
    void refresh();
    // The per-frame hit halo.
    using engine::Node::update;
    void update();
    void hitBox();
    void hitTreasure();
    void hitNewBall();
    void boxExplode();
    void treasureExplode();
    void hammerExplode();
    void hammer();
    void updateScore(int number);

    // Colour helpers.
    int getColorIndex(int number) const;
    void resetColor(int index);
    void initColorArray();
    void resetColorArray();
    void updateScoreText();
    void showParticleAnim();

    // What the cell shows, for the battle view and tests.
    int getThreshold(int k) const { return thresholds[k]; }
    int getColorIndexNow() const { return colorIndex; }
    int getHaloCounter() const { return haloCounter; }
    // The current colour as applied to the sprites (each channel x 255, truncated).
    engine::Color3B getAppliedColor() const;
    static engine::Color3B rampColor(int index);
    bool isBodyEnabled() const;
    engine::PhysicsBody* getBody() const { return body; }
    const std::string& getScoreText() const;
    engine::Sprite* getBoxSprite() const { return boxSprite; }
    engine::Sprite* getBoxHalo() const { return boxHalo; }
    engine::Sprite* getTreasureSprite() const { return treasureSprite; }
    engine::Sprite* getTreasureHalo() const { return treasureHalo; }
    engine::Sprite* getNewBallSprite() const { return newBallSprite; }
    engine::Label* getScoreLabel() const { return scoreLabel; }

  private:
    struct Rgb {
        float r = 0, g = 0, b = 0;
    };

    void setBodyEnabled(bool enabled);
    void applyColor();
    void startHalo();
    void spinNewBall();
    void explode(engine::Node* sprite, const char* armature);
    void playOnce(const char* armature, const engine::Vec2& at);
    void applyHammerDamage(int damage);
    void showDamageLabel(int damage);

    engine::Sprite* boxHalo = nullptr;
    engine::Sprite* boxSprite = nullptr;
    engine::Sprite* treasureHalo = nullptr;
    engine::Sprite* treasureSprite = nullptr;
    engine::Sprite* newBallSprite = nullptr;
    engine::Label* scoreLabel = nullptr;
    engine::PhysicsBody* body = nullptr;

    int score = 0;
    int type = TYPE_EMPTY;
    Rgb colorStep;
    Rgb currentColor;
    int colorIndex = 0;
    int haloCounter = 0;
    std::array<int, 16> thresholds{-1};
};
