#include "game/battle/Step.h"

namespace {

// Steps given back, linked through their next-step field. Never destroyed, so that a ball
// dropped late at exit can still give its steps back.
Step*& freeSteps() {
    static Step* head = nullptr;
    return head;
}

}  // namespace

bool Step::init() {
    nextStep = nullptr;
    hitedBox = nullptr;
    return true;
}

Step* Step::take() {
    Step*& head = freeSteps();
    Step* step = head;
    if (step == nullptr) {
        step = new Step();
    } else {
        head = step->nextStep;
        step->x = step->y = 0;
        step->velocity = engine::Vec2();
        step->contactPointX = step->contactPointY = 0;
    }
    step->init();
    return step;
}

void Step::giveBack(Step* step) {
    if (step == nullptr) return;
    Step*& head = freeSteps();
    step->hitedBox = nullptr;
    step->nextStep = head;
    head = step;
}
