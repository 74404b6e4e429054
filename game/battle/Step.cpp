#include "game/battle/Step.h"

bool Step::init() {
    nextStep = nullptr;
    hitedBox = nullptr;
    return true;
}
