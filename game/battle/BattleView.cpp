// The battle view's shell: building the view from its layout, its listeners, entry and exit,
// the back key and pause, the in-battle interstitial, the flash-sale badge, the ball counts
// under the board and the small labels and tips of a turn.

#include "game/battle/BattleView.h"

#include <cstdio>

#include "engine/actions/ActionEase.h"
#include "engine/actions/Actions.h"
#include "engine/armature/ArmatureDisplay.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/platform/Clock.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "game/battle/Ball.h"
#include "game/battle/BattleDialogs.h"
#include "game/battle/BattleText.h"
#include "game/battle/BattleTopView.h"
#include "game/battle/BattleViewParts.h"
#include "game/battle/Treasure.h"
#include "game/battle/ZafBox.h"
#include "game/framework/CollisionBits.h"
#include "game/framework/ScreenArmature.h"
#include "game/monetization/AdPlayerManager.h"
#include "game/services/EventReportManager.h"
#include "game/services/LanguageManager.h"

using battleview::state;

namespace {

// Builds the battle screen once and keeps it in step with the shared state. init() looks up the
// widgets before it uses them, then joins the state's cells to the board, registers the listeners
// and restores the saved battle. onEnter() runs on each entry and renews what may have gone stale
// meanwhile: animations, cells, skin and badge. Touches, contacts and events arrive through
// listeners tied to this view, while dialog hooks switch the banner ad. The label of the remaining
// balls takes its visibility from the waiting ball, so the ball has to be set first.
constexpr const char* KEY_IS_FIRST_BATTLE = "IS_FIRST_BATTLE";
constexpr const char* FLASH_SALE_TIMER = "checkFlashSaleCallback";
// Beyond this x a count label extends to the left of its ball, so that it does not run off the
// right side.
constexpr float COUNT_TEXT_FLIP_X = 680.0f;
constexpr int Z_PROP_BADGE = 20;
constexpr int Z_PROP_GLOW = 10;
constexpr float TIPS_WAIT_SECONDS = 8.0f;
constexpr float TIPS_FADE_SECONDS = 0.5f;

// Takes the member by reference so it can be emptied: removing the node may destroy it, and a kept
// pointer would then dangle. A null member is accepted, as on the first entry.
void removeFromParentIfAny(engine::ArmatureDisplay*& armature) {
    if (armature) armature->removeFromParent();
    armature = nullptr;
}

}  // namespace

BattleView::BattleView() = default;

BattleView::~BattleView() {
    for (auto& particle : hitParticlesRunning) particle->removeFromParent();
    hitParticlesRunning.clear();
    hitParticlePool.clear();
}

bool BattleView::init() {
    if (!BaseLayout::init()) return false;
    speedUp2Anim = speedUp3Anim = maxSpeedTipAnim = nullptr;
    awesomeThisTurn = false;
    interstitialReady = false;
    dialogShown = false;

    engine::Node* root = engine::ui::LayoutReader::createNodeOrEmpty(LAYOUT_FILE);
    addChild(root);
    findWidgets(root);
    imageWarning->setVisible(false);

    bottomSize = imageBottom->getContentSize();
    boardSize = panelBox->getContentSize();
    // Needs boardSize and the panel's layout position, so it runs before reset() moves the panel.
    initEdge();

    lineBallIndex = 0;
    initNewBall();
    initLineBall();

    auto* touches = engine::EventListenerTouchOneByOne::create();
    // A touch that touchBegan() accepts is claimed by this view and does not reach the listeners
    // behind it.
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return touchBegan(t, e); };
    touches->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { touchMoved(t, e); };
    touches->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { touchEnded(t, e); };
    touches->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { touchCancelled(t, e); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches,
                                                                                                  this);

    buttonStopBall->addClickEventListener([this](engine::Ref* sender) { stopBallCallback(sender); });

    ballConfig = state()->getCurBallConfig();
    // The cells come from the state and may still hang under the board of an earlier view. A node
    // can have one parent, so each is detached before it is added; without clean-up, its actions
    // survive the move.
    forEachCell([this](ZafBox* box) {
        box->removeFromParentAndCleanup(false);
        panelBox->addChild(box);
        box->refresh();
    });

    // Taken while both images are still where the layout put them, as the place to return to after
    // a flight.
    rollbackFlyHome = imageRollbackFly->getPosition();
    reflectionFlyHome = imageReflectionFly->getPosition();
    imageRollbackFly->setVisible(false);
    imageReflectionFly->setVisible(false);
    panelMaxSpeed->addClickEventListener([this](engine::Ref* sender) { maxSpeedBtnCallback(sender); });

    // Needs ballConfig, set above, and sets homeBallPos, which reset() below puts the balls on.
    initBallSprites();
    initListeners();

    initPropButton(propHammer, "Panel_hammer", "Image_hammer");
    initPropButton(propRollback, "Panel_rollback", "Image_rollback");
    initPropButton(propReflection, "Panel_reflection", "Image_reflection");
    panelHammer = propHammer.panel;
    panelRollback = propRollback.panel;
    panelReflection = propReflection.panel;
    panelRollbackAnim->setVisible(false);
    panelHammer->addClickEventListener([this](engine::Ref* sender) { hammerLayoutCallback(sender); });
    panelRollback->addClickEventListener([this](engine::Ref* sender) { rollbackLayoutCallback(sender); });
    panelReflection->addClickEventListener([this](engine::Ref* sender) { reflectionLayoutCallback(sender); });

    initTopView();

    imageFlashSale->addClickEventListener([this](engine::Ref* sender) { flashSaleBtnCallback(sender); });

    // stop() saves before it looks for a defeat, so a save can hold a lost run. It is replaced by
    // a new battle before the board is laid out from it.
    if (state()->isDeath()) state()->resetBattleStatus();
    // The order matters: reset() puts the panel at its first-row height and restoreBattleStatus()
    // then lowers it to the saved row. The other way round, the scroll position would be lost.
    reset();
    restoreBattleStatus();

    // The tip appears on row 1 with id 1, stays fully visible for 8 s and has faded out after 8.5
    // s.
    if (state()->getRowIndex() == 1 && state()->getId() == 1) {
        textTips->setString(LanguageManager::getInstance()->getText(
            "choose the right angle to launch to eliminate more blockes"));
        textTips->setVisible(true);
        textTips->runAction(engine::Sequence::create(
            {engine::DelayTime::create(TIPS_WAIT_SECONDS), engine::FadeOut::create(TIPS_FADE_SECONDS)}));
    }
    return true;
}

void BattleView::findWidgets(engine::Node* root) {
    using engine::ui::findChild;
    namespace ui = engine::ui;
    // Parents are looked up before their children, because later lookups start from nodes found
    // earlier; a line moved above its parent's would search from a pointer not yet set.
    panelContent = findChild<ui::Layout>(root, "Panel_content");
    panelBox = findChild<ui::Layout>(panelContent, "Panel_box");
    panelBall = findChild<ui::Layout>(panelContent, "Panel_ball");
    panelTop = findChild<ui::Layout>(panelContent, "Panel_top");
    imageBottom = findChild<ui::ImageView>(panelContent, "Image_bottom");
    checkpoint = findChild(panelContent, "checkpoint_1");
    imageWarning = findChild<ui::ImageView>(panelContent, "Image_warning");
    buttonStopBall = findChild<ui::Button>(panelContent, "Button_stop_ball");
    ballStart = findChild<engine::Sprite>(panelBall, "ball_start");
    ballEnd = findChild<engine::Sprite>(panelBall, "ball_end");
    textTotalBalls = findChild<ui::Text>(panelBall, "Text_total_balls");
    textRecycledBalls = findChild<ui::Text>(panelBall, "Text_recycled_balls");
    panelMaxSpeed = findChild<ui::Layout>(panelContent, "Panel_max_speed");
    imageMaxSpeed = findChild<ui::ImageView>(panelMaxSpeed, "Image_max_speed");
    banyuanxian = findChild<ui::ImageView>(panelContent, "banyuanxian_1");
    imageRollbackFly = findChild<ui::ImageView>(panelContent, "Image_rollback_fly");
    imageReflectionFly = findChild<ui::ImageView>(panelContent, "Image_reflection_fly");
    panelBoxBg = findChild<ui::Layout>(panelContent, "Panel_box_bg");
    panelReflections = findChild<ui::Layout>(panelBoxBg, "Panel_reflections");
    textReflections = findChild<ui::Text>(findChild<engine::Sprite>(panelReflections, "Sprite_reflections"),
                                          "Text_reflections");
    panelSpeedUp = findChild<ui::Layout>(panelContent, "Panel_speed_up");
    panelRollbackAnim = findChild<ui::Layout>(panelContent, "Panel_rollback_anim");
    imageFlashSale = findChild<ui::ImageView>(panelBoxBg, "Image_flash_sale");
    textCountdown = findChild<ui::Text>(imageFlashSale, "Text_countdown");
    textTips = findChild<ui::Text>(panelBoxBg, "Text_tips");
}

void BattleView::initPropButton(PropButton& prop, const char* panelName, const char* iconName) {
    using engine::ui::findChild;
    prop.panel = findChild<engine::ui::Layout>(panelContent, panelName);
    prop.badge = findChild(prop.panel, "shuliangdikuang_9");
    prop.number = findChild<engine::ui::Text>(prop.badge, "Text_number");
    prop.add = findChild(prop.panel, "Image_add");
    prop.icon = findChild<engine::ui::ImageView>(prop.panel, iconName);
    // The badge and the "+" draw above the icon.
    for (engine::Node* part : {prop.add, prop.badge}) {
        if (part->getParent() != prop.panel) continue;
        // Holds a reference while the part has no parent; otherwise the removal could free it
        // before addChild() takes it.
        engine::RefPtr<engine::Node> keep(part);
        part->removeFromParentAndCleanup(false);
        prop.panel->addChild(part, Z_PROP_BADGE);
    }
}

// The walls, ceiling and floor of the playfield. The edge stays where the board panel starts,
// so the playfield does not scroll with the board.
void BattleView::initEdge() {
    engine::Node* edge = engine::Node::create();
    edge->setContentSize(boardSize);
    edge->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    edge->setPosition(panelBox->getPosition());
    // Six units more than the board in each direction puts each wall 3 outside it, matching the
    // border of 3: a board 700 wide gets a box of 706. Restitution 1 and friction 0 are meant to
    // return a ball without the walls taking speed from it.
    auto* body = engine::PhysicsBody::createEdgeBox(engine::Size(boardSize.width + 6, boardSize.height + 6),
                                                    engine::PhysicsMaterial(1.0f, 1.0f, 0.0f), 3.0f);
    body->setDynamic(false);
    body->setCategoryBitmask(CollisionBits::EDGE);
    body->setContactTestBitmask(CollisionBits::BALL);
    body->setGroup(CollisionBits::EDGE_GROUP);
    edge->setPhysicsBody(body);
    panelContent->addChild(edge);
}

// The icon of the chosen skin on the waiting and the landed ball; the layout placed the
// sprite's lower-left corner, which the new picture keeps.
void BattleView::initBallSprites() {
    // Both sizes are needed: a sprite centred on x 300 and 40 wide has its left edge at 280, and a
    // 60 wide icon keeps that edge when the centre moves by (60 - 40) / 2 to 310.
    const engine::Size before = ballStart->getContentSize();
    homeBallPos = ballStart->getPosition();
    ballStart->setTexture(ballConfig->getIcon());
    ballEnd->setTexture(ballConfig->getIcon());
    const engine::Size after = ballStart->getContentSize();
    homeBallPos.x += (after.width - before.width) / 2;
    homeBallPos.y += (after.height - before.height) / 2;
    aimStart = homeBallPos;
    ballSize = after;
}

void BattleView::initListeners() {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // Registers a member function for a named event. The listener is bound to this node, so it
    // goes when the view goes and needs no removal of its own.
    auto listen = [this, dispatcher](const char* name, void (BattleView::*handler)(engine::EventCustom*)) {
        auto* listener = engine::EventListenerCustom::create(
            name, [this, handler](engine::EventCustom* event) { (this->*handler)(event); });
        dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    };
    listen(AdPlayerManager::EVENT_INTERSTITIAL_AD_LOAD, &BattleView::listenToInterstitialAdEvent);
    listen(BattleStatusManager::EVENT_GUIDELINE_TIME_UPDATED, &BattleView::listenToGuideLineTimeUpdated);

    auto* walls = engine::EventListenerPhysicsContactWithGroup::create(CollisionBits::EDGE_GROUP);
    walls->onContactBegin = [this](engine::PhysicsContact& contact) { return onBottomContactBegin(contact); };
    dispatcher->addEventListenerWithSceneGraphPriority(walls, this);
    auto* cells = engine::EventListenerPhysicsContactWithGroup::create(CollisionBits::CELL_GROUP);
    cells->onContactBegin = [this](engine::PhysicsContact& contact) { return onBoxContactBegin(contact); };
    dispatcher->addEventListenerWithSceneGraphPriority(cells, this);

    listen(BattleStatusManager::EVENT_PROPS_HAMMER_UPDATED, &BattleView::listenToHammerUpdated);
    listen(BattleStatusManager::EVENT_PROPS_ROLLBACK_UPDATED, &BattleView::listenToRollbackUpdated);
    listen(BattleStatusManager::EVENT_PROPS_REFLECTION_UPDATED, &BattleView::listenToReflectionUpdated);
    listen(BattleStatusManager::EVENT_FLASH_SALE_START, &BattleView::listenToFlashSaleStart);
    listen(BattleStatusManager::EVENT_PROPS_SHOW_FLY_ANIM, &BattleView::flyPropsFlyAnimCallback);
}

void BattleView::initTopView() {
    topView = engine::createAutoreleased<BattleTopView>();
    // Creation may fail, which is why the turn code tests topView before each use.
    if (!topView) return;
    topView->setBattleView(this);
    panelTop->addChild(topView);
}

// Puts the view into the layout of row 1 with no ball in flight. It does not load the saved
// battle; restoreBattleStatus() has to follow to show that.
void BattleView::reset() {
    reflectionPropArmed = false;
    panelSpeedUp->setVisible(false);
    buttonStopBall->setEnabled(false);
    checkMaxSpeedBtnStatus();
    updateReflectionLayout();
    updateHammerLayout();
    updateRollbackLayout();
    // Stopped before the position is set, as a scroll still running would carry the panel on from
    // there and end in a turn callback.
    panelBox->stopAllActions();
    lastEmittedBall = nullptr;
    status = STATUS_END;
    panelBox->setPositionY(bottomSize.height);
    firstLanding = true;
    ballStart->setPosition(homeBallPos);
    ballEnd->setPosition(homeBallPos);
    ballStart->setVisible(true);
    ballEnd->setVisible(false);
    speedLevel = 1;
    flightFrames = 0;
    banyuanxian->setVisible(false);
    checkpoint->setVisible(false);
}

void BattleView::onEnter() {
    BaseLayout::onEnter();
    // Drops a floating label whose end callback did not come before the view was left.
    textTotalBalls->removeAllChildren();
    propReflection.icon->removeAllChildren();
    propRollback.icon->removeAllChildren();

    // Runs before the prop layouts are updated, because it replaces the glow armatures with new,
    // hidden ones.
    initAnim();
    checkPaused();
    scheduleUpdate();
    forEachCell([](ZafBox* box) { box->refresh(); });

    if (engine::UserDefault::getInstance().getBoolForKey(KEY_IS_FIRST_BATTLE, true))
        openFirstBattleDialog(this);
    if (state()->getCurBallConfig() != ballConfig) onSkinChanged();

    refreshReflectionsLayout();
    updateHammerLayout();
    updateRollbackLayout();
    updateReflectionLayout();

    // Hidden first on purpose: checkFlashSale() starts its timer when it finds the badge hidden,
    // so a badge left visible would skip that step on re-entry.
    imageFlashSale->setVisible(false);
    checkFlashSale();

    AdPlayerManager* ads = AdPlayerManager::getInstance();
    // The flag is used up here, so one request loads one ad; its arrival is reported to
    // listenToInterstitialAdEvent().
    if (ads->isShowPlayInterstitialAd()) {
        ads->loadBattleInterstitialAd();
        ads->setShowPlayInterstitialAd(false);
    }
}

// The player chose another skin in the shop: new balls are built with it. Only the height of
// the home line follows the new icon (its x stays where it is).
void BattleView::onSkinChanged() {
    initNewBall();
    initLineBall();
    // Pooled balls are still attached to their parent and carry the old skin; clearing the pool
    // alone would leave them there.
    for (auto& ball : ballPool) ball->removeFromParent();
    ballPool.clear();
    ballConfig = state()->getCurBallConfig();
    const engine::Size before = ballStart->getContentSize();
    ballStart->setTexture(ballConfig->getIcon());
    ballEnd->setTexture(ballConfig->getIcon());
    const engine::Size after = ballStart->getContentSize();
    homeBallPos.y += (after.height - before.height) / 2;
    aimStart.y = homeBallPos.y;
    ballSize = after;
    ballStart->setPositionY(homeBallPos.y);
    ballEnd->setPositionY(homeBallPos.y);
}

void BattleView::onExit() {
    unscheduleUpdate();
    BaseLayout::onExit();
    AdPlayerManager::getInstance()->hideBannerAd();
}

void BattleView::addParticle(engine::Node* parent, const char* file, const engine::Vec2& position) {
    engine::ParticleSystem* particle = engine::ParticleSystem::create(file);
    particle->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    particle->setPosition(position);
    // The node removes itself when the effect is over, so callers keep no pointer to it.
    particle->setAutoRemoveOnFinish(true);
    parent->addChild(particle);
}

void BattleView::initAnim() {
    // This runs on each entry, so the six armatures of the last one go first; otherwise copies
    // would pile up in the panels.
    removeFromParentIfAny(speedUp2Anim);
    removeFromParentIfAny(speedUp3Anim);
    removeFromParentIfAny(maxSpeedTipAnim);
    removeFromParentIfAny(hammerGlowAnim);
    removeFromParentIfAny(rollbackGlowAnim);
    removeFromParentIfAny(reflectionGlowAnim);

    const engine::Size speedSize = panelSpeedUp->getContentSize();
    const engine::Vec2 speedCentre(speedSize.width / 2, speedSize.height / 2);
    speedUp2Anim =
        screenanim::addArmature(panelSpeedUp, "jiasu_tsdh_2ji", engine::Vec2::ANCHOR_MIDDLE, speedCentre);
    speedUp3Anim =
        screenanim::addArmature(panelSpeedUp, "jiasu_tsdh_3ji", engine::Vec2::ANCHOR_MIDDLE, speedCentre);

    maxSpeedTipAnim = screenanim::addArmature(panelMaxSpeed, "3jiasu_tishi_tx_01",
                                              engine::Vec2::ANCHOR_MIDDLE, imageMaxSpeed->getPosition());
    // The armature may be missing, hence the test. The tip is started here but hidden, so showing
    // it later takes no more than making it visible.
    if (maxSpeedTipAnim) {
        maxSpeedTipAnim->getAnimation()->play("3jiasu_tishi_tx_01", 0);
        maxSpeedTipAnim->setVisible(false);
    }

    // The three buttons share one armature and differ in the animation played. A null result is
    // passed on and stored, so code that uses a glow must test it.
    auto glow = [this](engine::Node* panel, const char* animation) -> engine::ArmatureDisplay* {
        const engine::Size size = panel->getContentSize();
        engine::ArmatureDisplay* armature =
            screenanim::addArmature(panel, "gongneng_anniu_tx_all", engine::Vec2::ANCHOR_MIDDLE,
                                    engine::Vec2(size.width / 2, size.height / 2), Z_PROP_GLOW);
        if (armature) {
            armature->getAnimation()->play(animation, 0);
            armature->setVisible(false);
        }
        return armature;
    };
    hammerGlowAnim = glow(panelHammer, "gongneng_anniu_tx_03");
    rollbackGlowAnim = glow(panelRollback, "gongneng_anniu_tx_01");
    reflectionGlowAnim = glow(panelReflection, "gongneng_anniu_tx_02");
}

void BattleView::checkPaused() {
    // Asked anew and not just cleared, because closing one of two open dialogs must leave the flag
    // set and the banner hidden.
    dialogShown = isShowingDialog();
    if (!dialogShown) AdPlayerManager::getInstance()->showBannerAd(AdPlayerManager::ID_NATIVE_AD_BANNER);
}

void BattleView::onDialogShowed(BaseDialog*) {
    dialogShown = true;
    AdPlayerManager::getInstance()->hideBannerAd();
}

void BattleView::onDialogHided(BaseDialog*) {
    checkPaused();
}

bool BattleView::onBackKeyReleased() {
    if (BaseLayout::onBackKeyReleased()) return true;
    // The key is reported as handled even when nothing opens, so it goes no further during a
    // flight, a scroll or the death sequence.
    if (status == STATUS_END) showPausedDialog();
    return true;
}

void BattleView::showPausedDialog() {
    openPausedDialog(this, [this](engine::Ref* sender, int code) { pausedDialogCallback(sender, code); });
}

void BattleView::pausedDialogCallback(engine::Ref*, int code) {
    if (code != BattleDialogCodes::PAUSE_RESTART) return;
    // Reported before startNewGame() resets the state, so the report describes the battle that is
    // given up.
    state()->reportBattleStatus(EventReportManager::EVENT_CLICK_RESTART_BTN);
    startNewGame();
}

// ---- In-battle interstitial

void BattleView::listenToInterstitialAdEvent(engine::EventCustom* event) {
    const char* placement = static_cast<const char*>(event->getUserData());
    // The text is compared, not the pointer, after a null check. Nothing is shown yet: the ad
    // waits for checkAdWillShow(), so it does not break in whenever loading happens to end.
    if (placement && std::string(placement) == AdPlayerManager::ID_INTERSTITIAL_AD_MAIN_PAGE_PLAY) {
        interstitialReady = true;
    }
}

void BattleView::checkAdWillShow() {
    if (!interstitialReady) return;
    interstitialReady = false;
    showPlayInterstitialAd();
}

void BattleView::showPlayInterstitialAd() {
    interstitialReady = false;
    AdPlayerManager::getInstance()->showBattleInterstitialAd();
}

// ---- Flash-sale badge

void BattleView::checkFlashSale() {
    const auto remaining = static_cast<int32_t>(state()->getFalshSaleEndTime() - engine::Clock::now());
    if (remaining < 1) {
        imageFlashSale->setVisible(false);
        unschedule(FLASH_SALE_TIMER);
        return;
    }
    // A hidden badge stands for a stopped timer. Without this test each tick would schedule the
    // timer again.
    if (!imageFlashSale->isVisible()) {
        schedule([this](float dt) { checkFlashSaleCallback(dt); }, 1.0f, FLASH_SALE_TIMER);
    }
    imageFlashSale->setVisible(true);
    char text[48];
    // With 3725 seconds left the text is 01:02:05: 3725 / 3600 is 1, 62 % 60 is 2, and 5 remain.
    // Hours are not wrapped, so two full days show as 48.
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", remaining / 3600, (remaining / 60) % 60,
                  remaining % 60);
    textCountdown->setString(text);
}

void BattleView::listenToFlashSaleStart(engine::EventCustom*) {
    checkFlashSale();
}

void BattleView::checkFlashSaleCallback(float) {
    checkFlashSale();
}

void BattleView::flashSaleBtnCallback(engine::Ref*) {
    openFlashSaleDialog(this);
}

void BattleView::checkShowGuideLineDialog() {
    // Equality is enough because stop() calls this after each row advance; a later row does not
    // bring the dialog back.
    if (state()->getId() == 1 && state()->getRowIndex() == 28) openGuideLineDialog(this);
}

// ---- Ball sprites and counts

void BattleView::setStartBallPositionX(float x) {
    ballStart->setPositionX(x);
    // At x 700 the text ends at the ball, while at 680 it still begins there, since the limit
    // itself does not flip it.
    textTotalBalls->setAnchorPoint(x > COUNT_TEXT_FLIP_X ? engine::Vec2::ANCHOR_MIDDLE_RIGHT
                                                         : engine::Vec2::ANCHOR_MIDDLE_LEFT);
    textTotalBalls->setPositionX(x);
}

void BattleView::setEndBallPositionX(float x) {
    ballEnd->setPositionX(x);
    textRecycledBalls->setAnchorPoint(x > COUNT_TEXT_FLIP_X ? engine::Vec2::ANCHOR_MIDDLE_RIGHT
                                                            : engine::Vec2::ANCHOR_MIDDLE_LEFT);
    textRecycledBalls->setPositionX(x);
}

void BattleView::updateRemainingBallText(int n) {
    // With the waiting ball on screen the landed count goes; with it hidden, the landed count is
    // left as it was and the total is hidden instead.
    if (ballStart->isVisible()) textRecycledBalls->setVisible(false);
    textTotalBalls->setVisible(ballStart->isVisible());
    textTotalBalls->setString(formatInt("x%d", n));
}

void BattleView::updateRecycledBallText(int n) {
    textRecycledBalls->setVisible(true);
    textRecycledBalls->setString(formatInt("x%d", n));
}

// A rising, fading "+N" label; `middleRise` is how far it drifts while fully shown.
void BattleView::runFloatingLabel(engine::Node* parent, const std::string& text, const engine::Color4B& color,
                                  const engine::Vec2& at, float middleRise, std::function<void()> onEnd) {
    engine::Label* label = engine::Label::createWithTTF(text, engine::Label::DEFAULT_FONT, 30);
    label->enableOutline(engine::Color4B(255, 255, 255, 255), 1);
    label->setTextColor(color);
    label->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    label->setPosition(at);
    label->setOpacity(0);
    parent->addChild(label);
    // The label lives 0.32 + 0.64 + 0.64 = 1.6 s and climbs 23 + middleRise + 5, so 38 for a
    // middleRise of 10. It is not removed at the end: onEnd has to do that, or invisible labels
    // collect under parent.
    label->runAction(engine::Sequence::create(
        {engine::EaseSineOut::create(engine::Spawn::create(
             {engine::FadeIn::create(0.32), engine::MoveBy::create(0.32, engine::Vec2(0, 23))})),
         engine::MoveBy::create(0.64, engine::Vec2(0, middleRise)),
         engine::Spawn::create(
             {engine::FadeOut::create(0.64), engine::MoveBy::create(0.64, engine::Vec2(0, 5))}),
         engine::CallFunc::create(std::move(onEnd))}));
}

void BattleView::showAddBallAnim() {
    // Removed even when no new label follows, so an earlier gain does not stay over the new count.
    textTotalBalls->removeAllChildren();
    const int n = state()->getGainedNewBalls();
    if (n < 1) return;
    runFloatingLabel(textTotalBalls, formatInt("+%d", n), engine::Color4B(255, 232, 52, 255),
                     engine::Vec2(20, 10), 10, [this] { addBallLabelEndCallback(); });
}

void BattleView::addBallLabelEndCallback() {
    textTotalBalls->removeAllChildren();
}

// Goes by ring slot, not by height on the board, and skips empty cells, so fn is never given null.
void BattleView::forEachCell(const std::function<void(ZafBox*)>& fn) const {
    for (int slot = 0; slot < BattleStatusManager::ROWS; ++slot) {
        for (int column = 0; column < BattleStatusManager::COLUMNS; ++column) {
            if (ZafBox* box = state()->getBox(slot, column)) fn(box);
        }
    }
}
