#pragma once
// One recorded sample of a ball's path: a position, or a hit on a cell with the velocity the
// ball had before the bounce. The balls that follow the first one of a volley replay these
// samples one per physics step, so a volley costs one physics body however many balls it has.
// A volley records one step per physics step and per hit, so steps come from a free list
// (Step::take) and go back to it (Step::giveBack) instead of to the heap; the list keeps the
// steps given back for the rest of the process.

#include "engine/core/Types.h"

class ZafBox;

class Step {
  public:
    Step() = default;
    virtual ~Step() = default;
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;

    // A step from the free list (or a new one), initialised: no position, hit or link.
    static Step* take();
    // Puts a step that no list links any more back on the free list.
    static void giveBack(Step* step);

    // Clears the list link and the hit cell.
    virtual bool init();

    void setX(float value) { x = value; }
    void setY(float value) { y = value; }
    float getX() const { return x; }
    float getY() const { return y; }
    void setVelocity(const engine::Vec2& value) { velocity = value; }
    const engine::Vec2& getVelocity() const { return velocity; }
    void setHitedBox(ZafBox* box) { hitedBox = box; }
    ZafBox* getHitedBox() const { return hitedBox; }
    void setNextStep(Step* step) { nextStep = step; }
    Step* getNextStep() const { return nextStep; }
    void setContactPoint(float px, float py) {
        contactPointX = px;
        contactPointY = py;
    }
    float getContactPointX() const { return contactPointX; }
    float getContactPointY() const { return contactPointY; }

  private:
    float x = 0;
    float y = 0;
    engine::Vec2 velocity;
    ZafBox* hitedBox = nullptr;
    Step* nextStep = nullptr;
    float contactPointX = 0;
    float contactPointY = 0;
};
