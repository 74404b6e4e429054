#pragma once
// The battle board: the one full-screen view of a battle. It runs the turn loop (aim, launch,
// the recorded paths that the following balls replay, the contacts, the landing, the row
// advance with its save, the board-cleared and death sequences), the props and speed-up, and
// steps the physics world itself at a fixed 0.02 s, so a volley plays the same at any frame rate.
//
// The operations are spread over several source files by concern: BattleView.cpp (the shell:
// layout, listeners, entry and exit), BattleVolley.cpp (the frame loop and the volley),
// BattleContacts.cpp, BattleTurn.cpp (turn end, scroll, board clear, death, revival, chests),
// BattleAim.cpp and BattleProps.cpp; they (and the top bar's) share game/battle/BattleViewParts.h.
// Other classes see only the entry points and the status; the tests look inside through
// BattleViewProbe.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/core/Types.h"
#include "game/framework/BaseLayout.h"

namespace engine {
// Forward declarations are enough here because the class holds these types only as pointers,
// references or RefPtr. The constructor and destructor are declared without a body, so a source
// file that includes the full types can define them; an inline body would pull those headers in
// here.
class ArmatureDisplay;
class EventCustom;
class Label;
class Node;
class ParticleSystem;
class PhysicsBody;
class PhysicsContact;
class PhysicsWorld;
class Sprite;
class Touch;
class Event;
namespace ui {
class Button;
class ImageView;
class Layout;
class Text;
class Widget;
}  // namespace ui
}  // namespace engine

class Ball;
class BallConfig;
class BaseDialog;
class BattleTopView;
class Step;
class Treasure;
class ZafBox;

class BattleView : public BaseLayout {
  public:
    // Battle status; see getStatus().
    static constexpr int STATUS_END = 0;
    // The phases are plain numbers from 0 to 10 held in one int, so exactly one applies at a time.
    // They are not bit flags: combining two with an or gives the number of another phase, for
    // example 1 | 2 is 3, STATUS_REVIVE.
    static constexpr int STATUS_START = 1;
    static constexpr int STATUS_SCROLL = 2;
    static constexpr int STATUS_REVIVE = 3;
    static constexpr int STATUS_AWESOME = 4;
    static constexpr int STATUS_SHOW_LINE = 5;
    static constexpr int STATUS_ROLLBACK_1 = 6;
    static constexpr int STATUS_ROLLBACK_2 = 7;
    static constexpr int STATUS_HAMMER = 8;
    static constexpr int STATUS_DEATH = 9;
    static constexpr int STATUS_RECYCL_NEW_BALL = 10;

    // From C++17 on, static constexpr members are implicitly inline. Under an older standard,
    // binding one to a reference, as std::min does with its arguments, needs a definition in a
    // source file as well.
    static constexpr const char* LAYOUT_FILE = "battle/battle.csb";
    // The step is fixed, so distance per step depends on speed alone: at 550 units per second a
    // ball moves 550 * 0.02 = 11 units in one step. A larger step lengthens that stride, changes
    // where contacts are found and so alters how a volley plays.
    static constexpr float STEP_SECONDS = 0.02f;
    // Two steps of 0.02 s make a pass of 0.04 s of simulated time. Changing this changes how much
    // flight one pass covers, not the precision of the physics.
    static constexpr int STEPS_PER_PASS = 2;
    // Counted in passes, not seconds: 5 passes of 2 steps are 10 steps, or 0.2 s of simulated
    // time, in which a ball at launch speed covers 110 units. That makes the gap between balls
    // independent of the frame rate.
    static constexpr int PASSES_PER_EMISSION = 5;
    static constexpr float ROW_HEIGHT = 107.0f;
    static constexpr float LAUNCH_SPEED = 550.0f;
    // With 25 dots spaced 58 units apart there are 24 gaps, so the line measured from its first
    // dot to its last, along its bends, is 24 * 58 = 1392 units.
    static constexpr int LINE_BALLS = 25;
    static constexpr float LINE_DOT_SPACING = 58.0f;
    static constexpr int SIMULATION_SPEED_LEVEL = 6;
    static constexpr float AIM_MIN_ABOVE_HOME = 28.0f;
    static constexpr float AIM_MAX_Y = 1215.0f;
    static constexpr int NEW_BALL_CACHE_SIZE = 8;
    static constexpr int Z_LINE_BALLS = 999;

    BattleView();
    ~BattleView() override;

    // The engine's and the view framework's entry points.
    bool init() override;
    void onEnter() override;
    void onExit() override;
    // The frame loop: steps the volley and the physics world while no dialog is shown.
    void update(float dt) override;
    std::string getViewName() const override { return "BattleView"; }
    void onDialogShowed(BaseDialog* dialog) override;
    void onDialogHided(BaseDialog* dialog) override;
    bool onBackKeyReleased() override;

    // The battle status, one of the STATUS_ values; what every other battle class tests.
    int getStatus() const { return status; }
    // Opens the pause dialog while the battle is idle; the top bar's pause button calls it.
    void showPausedDialog();
    // Raises a flight to the top speed; false when there is no flight, or it is at the top already.
    bool maxSpeedUp();
    // Puts the saved battle back on the board (a new game, a rollback, the view's start).
    void restoreBattleStatus();

  private:
    // The tests' one look inside (tests/game/battle/BattleViewProbe.h).
    friend class BattleViewProbe;

    void reset();
    void initTopView();
    void initAnim();
    void checkPaused();
    void pausedDialogCallback(engine::Ref* sender, int code);

    // ---- Frame loop and volley
    void startEmitBalls();
    Ball* emitBall(Ball* parent);
    Ball* getBall();
    Ball* getNewBallFromCache();
    void initNewBall();
    void addBallBody(Ball* ball, const engine::Vec2& velocity);
    void updateRecycledBallPos(engine::Node* ball, float distance);
    void recyclNewBall();
    void hideAllNewBalls();
    void stopAllBall();
    void stopBallCallback(engine::Ref* sender);
    void stopAllBallImmediately();
    void playSnowAnim(float x, float y);
    void checkRunningSnowAnim();

    // ---- Contacts
    bool onBoxContactBegin(engine::PhysicsContact& contact);
    bool onBottomContactBegin(engine::PhysicsContact& contact);
    // The two-argument forms take no physics body, so they can serve a ball that is moved without
    // one, as in a replay. The three-argument forms below also receive the body taking part in the
    // hit.
    void hitBox(Ball* ball, ZafBox* box);
    void hitTreasure(Ball* ball, ZafBox* box);
    void hitBox(Ball* ball, engine::PhysicsBody* body, ZafBox* box);
    void hitTreasure(Ball* ball, engine::PhysicsBody* body, ZafBox* box);

    // ---- Turn end, board clear, death, revival, chests
    void stop();
    void showNextRow();
    void startScroll(float dy);
    void stopScroll();
    void scrollEndCallback();
    void checkShowWarning();
    void hideWarning();
    void showAwesomeAnim();
    void awesomeParticleCallback();
    void awesomeAnimEndCallback();
    void showDeathAnim();
    void deathFlashCallback();
    void deathSoundCallback();
    void showRevivedView();
    void showRevivalViewCallback();
    void revivalViewCallback(engine::Ref* sender, int code);
    void revive();
    void startReviveAnimByLine(int slot);
    void reviveFinishedCallback();
    void startNewBallAnim(ZafBox* box);
    void newBallArrivedCallback(engine::Node* sprite);
    void startNewGame();
    void spawnTreasureGift(ZafBox* box);
    void fallTreasureGift();
    void recyclTreasure();
    void treasureRecycledCallback();
    void clearTreasures();
    void showHitTreasureGiftDialog();

    // ---- Aiming
    bool touchBegan(engine::Touch* touch, engine::Event* event);
    void touchMoved(engine::Touch* touch, engine::Event* event);
    void touchEnded(engine::Touch* touch, engine::Event* event);
    void touchCancelled(engine::Touch* touch, engine::Event* event);
    // Being const, the test cannot assign to the view's fields, so it can be asked repeatedly
    // while a finger moves without changing the aim.
    bool checkAngle(const engine::Vec2& p) const;
    void showLine(const engine::Vec2& touchPoint);
    void hideLine();
    // The wall test of one dot P of the aim line from the launch point S.
    bool checkIntersection(const engine::Vec2& p, const engine::Vec2& s, engine::Vec2& crossing,
                           engine::Vec2& mirror, float r, bool& sideWall) const;
    void initLineBall();
    void updateLineBall();
    void checkLineBallHit(Ball* ball);
    void refreshReflectionsLayout();
    void reflectionsTimerCallback();
    void listenToGuideLineTimeUpdated(engine::EventCustom* event);

    // ---- Props and speed-up
    void hammerLayoutCallback(engine::Ref* sender);
    void rollbackLayoutCallback(engine::Ref* sender);
    void reflectionLayoutCallback(engine::Ref* sender);
    void maxSpeedBtnCallback(engine::Ref* sender);
    bool checkHammerAttention();
    void playHammer();
    void showHammerBoxAnimByLine(int order, int slot);
    void hammerLineCallback(int slot);
    void showHammerShockAnim();
    void hammerShockCallback();
    void hammerExplodeCallback();
    void showHammerBoxExplodeByLine(int slot);
    void hammerAnimComplete();
    void rollbackBall();
    void rollbackAnimComplete();
    void rollbackRecallCallback();
    void updateHammerLayout();
    void updateRollbackLayout();
    void updateReflectionLayout();
    void listenToHammerUpdated(engine::EventCustom* event);
    void listenToRollbackUpdated(engine::EventCustom* event);
    void listenToReflectionUpdated(engine::EventCustom* event);
    void flyPropsFlyAnimCallback(engine::EventCustom* event);
    void flyRollbackAnim(int n);
    void flyPhysicLineAnim(int n);
    void showAddBackStepPropsAnim(int n);
    void showAddPhysicLinePropsAnim(int n);
    void rollbackLabelEndCallback();
    void reflectionLabelEndCallback();
    void rollbackFlyEndCallback();
    void reflectionFlyEndCallback();
    void autoSpeedUp();
    void checkMaxSpeedBtnStatus();
    void showSpeedUpTips();
    void speedUpTipsCallback(engine::Ref* sender, int code);
    void showCountdownLotteryDialog();

    // ---- Shell: ads, flash sale, counts, tips
    void listenToInterstitialAdEvent(engine::EventCustom* event);
    void checkAdWillShow();
    void showPlayInterstitialAd();
    void checkFlashSale();
    void listenToFlashSaleStart(engine::EventCustom* event);
    void checkFlashSaleCallback(float dt);
    void flashSaleBtnCallback(engine::Ref* sender);
    void checkShowGuideLineDialog();
    void setStartBallPositionX(float x);
    void setEndBallPositionX(float x);
    // The number is handed in by the caller, so the label and the ball counters stay in step only
    // if the caller passes the current value after each change.
    void updateRemainingBallText(int n);
    void updateRecycledBallText(int n);
    void showAddBallAnim();
    void addBallLabelEndCallback();

    // One prop button with its parts.
    struct PropButton {
        // The parts are borrowed from the layout, and null means not looked up yet. The panels
        // also have their own fields further down, so a change to how a panel is found must keep
        // both in agreement.
        engine::ui::Layout* panel = nullptr;
        engine::Node* badge = nullptr;
        engine::ui::Text* number = nullptr;
        engine::Node* add = nullptr;
        engine::ui::ImageView* icon = nullptr;
    };

    void findWidgets(engine::Node* root);
    void initEdge();
    void initListeners();
    void initPropButton(PropButton& prop, const char* panelName, const char* iconName);
    void initBallSprites();
    void onSkinChanged();
    // One pass worth of flight: answers false when the turn ended or the flight stopped.
    bool flightPass();
    // The walk after each physics step; answers true when the turn is over.
    bool walkBalls();
    void replayStep(Ball* ball, Step* step);
    void endWalkedTurn();
    void endFlightAtHome();
    void poolBall(Ball* ball);
    bool isBallNeeded(const Ball* ball) const;
    void refreshPropButton(PropButton& prop, int count, bool active, const char* activeIcon,
                           const char* inactiveIcon, engine::ArmatureDisplay* glow);
    void runFloatingLabel(engine::Node* parent, const std::string& text, const engine::Color4B& color,
                          const engine::Vec2& at, float middleRise, std::function<void()> onEnd);
    void placeLineDots(const engine::Vec2& touchPoint);
    void forEachCell(const std::function<void(ZafBox*)>& fn) const;
    bool boardHasStandingBox() const;
    void recordHitStep(Ball* ball, ZafBox* box, const engine::Vec2& velocity);
    void afterCellHit(Ball* ball, ZafBox* box);
    void saveRevivedBoard();
    Ball* ballOf(engine::PhysicsContact& contact, ZafBox** box);
    void addParticle(engine::Node* parent, const char* file, const engine::Vec2& position);

    int status = STATUS_END;
    // A single flag, not a count, so it records that a dialog is up but not how many are.
    bool dialogShown = false;
    bool interstitialReady = false;
    engine::PhysicsWorld* physicsWorld = nullptr;

    // Volley
    std::vector<engine::RefPtr<Ball>> ballPool;
    // When a ball moves between this list and ballPool, add it to the new list before erasing it
    // from the old one, or hold it in a local RefPtr. Otherwise the erase may drop the last
    // reference and free the ball.
    std::vector<engine::RefPtr<Ball>> flyingBalls;
    int totalBalls = 0;
    int emittedBalls = 0;
    int emitCounter = 0;
    // Not a counted reference: it stays valid only while another owner keeps the ball alive, and
    // it must be cleared or replaced before that ball is released. It is null before the first
    // launch.
    Ball* lastEmittedBall = nullptr;
    bool firstLanding = true;
    // Starts at 1, unlike the counters around it that start at 0, so normal speed is level 1.
    int speedLevel = 1;
    int flightFrames = 0;
    std::vector<engine::RefPtr<Ball>> newBallsFalling;
    std::vector<engine::RefPtr<Ball>> newBallCache;
    int recycleWait = 0;
    engine::Vec2 homeBallPos;
    engine::Vec2 aimStart;
    engine::Vec2 launchVelocity;
    engine::Size ballSize;
    engine::Size bottomSize;
    engine::Size boardSize;
    std::vector<engine::RefPtr<engine::ParticleSystem>> hitParticlePool;
    // Running and idle hit effects are kept in two lists. The counted references keep an effect
    // alive after it leaves the scene, which is what allows it to be reused instead of loaded
    // again.
    std::vector<engine::RefPtr<engine::ParticleSystem>> hitParticlesRunning;

    // Turn
    bool awesomeThisTurn = false;
    std::vector<engine::RefPtr<Treasure>> treasureGifts;
    engine::Vec2 checkpointPos;

    // Aiming
    std::vector<engine::RefPtr<Ball>> lineBalls;
    int lineBallIndex = 0;
    bool lineSimulation = false;
    bool reflectionPropArmed = false;
    // Kept apart from reflectionPropArmed, so a prop armed by the player and a running reflection
    // period can be told apart and one can end without clearing the other.
    bool reflectionsTimeActive = false;
    engine::RefPtr<Ball> firstHitMarker;
    engine::RefPtr<Ball> secondHitMarker;

    // Shell
    BattleTopView* topView = nullptr;
    BallConfig* ballConfig = nullptr;
    engine::Vec2 rollbackFlyHome;
    engine::Vec2 reflectionFlyHome;
    engine::ArmatureDisplay* speedUp2Anim = nullptr;
    engine::ArmatureDisplay* speedUp3Anim = nullptr;
    engine::ArmatureDisplay* maxSpeedTipAnim = nullptr;
    engine::ArmatureDisplay* hammerGlowAnim = nullptr;
    engine::ArmatureDisplay* rollbackGlowAnim = nullptr;
    engine::ArmatureDisplay* reflectionGlowAnim = nullptr;
    engine::ArmatureDisplay* hammerAnim = nullptr;
    bool hammerExploded = false;
    // The explosion and the end of the hammer animation are reported by separate callbacks, so
    // each has its own flag. Both start as false and need to be false again before the next hammer
    // is played.
    bool hammerAnimDone = false;

    // Widgets of the layout
    engine::Node* panelContent = nullptr;
    // These widget pointers do not keep their nodes alive. Removing a widget from the layout can
    // free it and leave its field dangling, so hiding is the way to take one off the screen
    // temporarily.
    engine::ui::Layout* panelBox = nullptr;
    engine::ui::Layout* panelBall = nullptr;
    engine::ui::Layout* panelTop = nullptr;
    engine::Node* imageBottom = nullptr;
    engine::Node* checkpoint = nullptr;
    engine::Node* imageWarning = nullptr;
    engine::ui::Button* buttonStopBall = nullptr;
    engine::Sprite* ballStart = nullptr;
    engine::Sprite* ballEnd = nullptr;
    engine::ui::Text* textTotalBalls = nullptr;
    engine::ui::Text* textRecycledBalls = nullptr;
    engine::ui::Layout* panelMaxSpeed = nullptr;
    engine::ui::ImageView* imageMaxSpeed = nullptr;
    engine::Node* banyuanxian = nullptr;
    engine::Node* imageRollbackFly = nullptr;
    engine::Node* imageReflectionFly = nullptr;
    engine::ui::Layout* panelBoxBg = nullptr;
    engine::ui::Layout* panelReflections = nullptr;
    engine::ui::Text* textReflections = nullptr;
    engine::ui::Layout* panelSpeedUp = nullptr;
    engine::ui::Layout* panelHammer = nullptr;
    engine::ui::Layout* panelRollback = nullptr;
    engine::ui::Layout* panelReflection = nullptr;
    engine::ui::Layout* panelRollbackAnim = nullptr;
    engine::ui::Widget* imageFlashSale = nullptr;
    engine::ui::Text* textCountdown = nullptr;
    engine::ui::Text* textTips = nullptr;
    // The three buttons are held by value, so they exist as soon as the view does, but their parts
    // stay null until initPropButton has filled them.
    PropButton propHammer;
    PropButton propRollback;
    PropButton propReflection;
};
