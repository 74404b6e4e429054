/*
 * Forwards reads and calls to one battle view and keeps nothing but a plain pointer to it. Reads
 * show the view's state at the moment of the call, and the calls run the view's own code at once,
 * without going through the event dispatcher. The methods are const because the pointer does not
 * change, yet the steps and callbacks do change the view. That lets the fixture hand out a fresh
 * probe by value for each call.
 */
#pragma once
// The tests' one look inside a battle view: its figures and widgets, and the turn steps and
// callbacks a test drives by hand, each as the view itself would call it. A friend of
// BattleView; only the tests use it.

#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/core/Types.h"
#include "game/battle/BattleView.h"

class BattleViewProbe {
  public:
    // Takes no ownership and does not check for null, so the view has to exist for as long as the
    // probe is used.
    explicit BattleViewProbe(BattleView* view) : view(view) {}

    // ---- Figures and widgets
    BattleTopView* getTopView() const { return view->topView; }
    // The tests see 1 in an ordinary flight, 3 at top speed and 6 while the reflection prop
    // simulates a shot.
    int getSpeedLevel() const { return view->speedLevel; }
    int getFlightFrames() const { return view->flightFrames; }
    int getTotalBalls() const { return view->totalBalls; }
    int getEmittedBalls() const { return view->emittedBalls; }
    bool isDialogShown() const { return view->dialogShown; }
    bool isFirstLanding() const { return view->firstLanding; }
    // The one-shot prop that simulates the next aim, armed by a tap and disarmed by the launch.
    // The timed laser sight has its own flag in the next method.
    bool isReflectionPropArmed() const { return view->reflectionPropArmed; }
    bool isReflectionsTimeActive() const { return view->reflectionsTimeActive; }
    bool isLineSimulation() const { return view->lineSimulation; }
    bool isAwesomeThisTurn() const { return view->awesomeThisTurn; }
    bool isInterstitialReady() const { return view->interstitialReady; }
    // These getters return references into the view, so a kept reference follows later changes.
    // Copy the value to compare before and after.
    const engine::Vec2& getHomeBallPos() const { return view->homeBallPos; }
    const engine::Vec2& getAimStart() const { return view->aimStart; }
    const engine::Vec2& getLaunchVelocity() const { return view->launchVelocity; }
    const engine::Size& getBallSize() const { return view->ballSize; }
    const engine::Size& getBottomSize() const { return view->bottomSize; }
    const engine::Size& getBoardSize() const { return view->boardSize; }
    const std::vector<engine::RefPtr<Ball>>& getFlyingBalls() const { return view->flyingBalls; }
    const std::vector<engine::RefPtr<Ball>>& getBallPool() const { return view->ballPool; }
    const std::vector<engine::RefPtr<Ball>>& getNewBallsFalling() const { return view->newBallsFalling; }
    const std::vector<engine::RefPtr<Treasure>>& getTreasureGifts() const { return view->treasureGifts; }
    // Holds hidden dots too, so its size is not the length of the line. A dot's index is its place
    // along the line, counted from the start.
    const std::vector<engine::RefPtr<Ball>>& getLineBalls() const { return view->lineBalls; }
    Ball* getFirstHitMarker() const { return view->firstHitMarker.get(); }
    engine::ui::Layout* getPanelBox() const { return view->panelBox; }
    engine::Node* getCheckpoint() const { return view->checkpoint; }
    engine::Node* getImageWarning() const { return view->imageWarning; }
    engine::ui::Button* getButtonStopBall() const { return view->buttonStopBall; }
    engine::Sprite* getBallStart() const { return view->ballStart; }
    engine::Sprite* getBallEnd() const { return view->ballEnd; }
    engine::ui::Text* getTextTotalBalls() const { return view->textTotalBalls; }
    engine::ui::Text* getTextRecycledBalls() const { return view->textRecycledBalls; }
    engine::Node* getAimMarker() const { return view->banyuanxian; }
    engine::ui::Layout* getPanelSpeedUp() const { return view->panelSpeedUp; }
    engine::ui::ImageView* getImageMaxSpeed() const { return view->imageMaxSpeed; }
    engine::ui::Layout* getPanelHammer() const { return view->panelHammer; }
    engine::ui::Layout* getPanelRollback() const { return view->panelRollback; }
    engine::ui::Layout* getPanelReflection() const { return view->panelReflection; }
    // One letter apart from the getter above: this is the panel with the laser sight's countdown,
    // the other is the button of the reflection prop.
    engine::ui::Layout* getPanelReflections() const { return view->panelReflections; }
    engine::ui::Text* getTextReflections() const { return view->textReflections; }
    engine::ui::Widget* getImageFlashSale() const { return view->imageFlashSale; }
    // The icon is part of the prop button's own record in the view. The label of a prop flying in
    // is added to it as a child and removed later.
    engine::ui::ImageView* getImageRollback() const { return view->propRollback.icon; }
    engine::ui::ImageView* getImageReflection() const { return view->propReflection.icon; }
    engine::Node* getImageRollbackFly() const { return view->imageRollbackFly; }
    engine::Node* getImageReflectionFly() const { return view->imageReflectionFly; }

    // ---- Steps and callbacks
    void addBallBody(Ball* ball, const engine::Vec2& velocity) const { view->addBallBody(ball, velocity); }
    void checkFlashSale() const { view->checkFlashSale(); }
    void hammerLayoutCallback(engine::Ref* sender) const { view->hammerLayoutCallback(sender); }
    void maxSpeedBtnCallback(engine::Ref* sender) const { view->maxSpeedBtnCallback(sender); }
    void pausedDialogCallback(engine::Ref* sender, int code) const {
        view->pausedDialogCallback(sender, code);
    }
    void reflectionLayoutCallback(engine::Ref* sender) const { view->reflectionLayoutCallback(sender); }
    void revivalViewCallback(engine::Ref* sender, int code) const { view->revivalViewCallback(sender, code); }
    void revive() const { view->revive(); }
    void rollbackLayoutCallback(engine::Ref* sender) const { view->rollbackLayoutCallback(sender); }
    void setEndBallPositionX(float x) const { view->setEndBallPositionX(x); }
    void setStartBallPositionX(float x) const { view->setStartBallPositionX(x); }
    void showAwesomeAnim() const { view->showAwesomeAnim(); }
    void spawnTreasureGift(ZafBox* box) const { view->spawnTreasureGift(box); }
    // Code 0 is the answer that takes the offer: the player then owns the top speed, and a flight
    // under way goes to level 3 at once.
    void speedUpTipsCallback(engine::Ref* sender, int code) const { view->speedUpTipsCallback(sender, code); }
    void stopBallCallback(engine::Ref* sender) const { view->stopBallCallback(sender); }
    // Returns whether the view claims the touch, which is not the same as starting an aim: under a
    // reward overlay it returns true and the status stays STATUS_END.
    bool touchBegan(engine::Touch* touch, engine::Event* event) const {
        return view->touchBegan(touch, event);
    }
    void updateRemainingBallText(int n) const { view->updateRemainingBallText(n); }

  private:
    BattleView* view;
};
