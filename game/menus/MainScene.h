#pragma once
// The main menu's scene: the first scene of the game, and the one every battle and the shop
// return to. It holds the one MainView.

#include "game/framework/BaseScene.h"

class MainScene : public BaseScene {
  public:
    bool init() override;
};
