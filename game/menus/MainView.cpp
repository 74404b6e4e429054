/*
 * Builds the menu once in init, then brings it up to date each time it enters the scene, since
 * gold, sound and running offers may change while another scene is on top. The per-frame update
 * steps the balls' physics and polls whether a free spin is due, while the flash sale runs on its
 * own one-second timer. Battles and the shop are pushed as scenes over this one; the lottery, sale
 * and quit screens open as dialogs inside it. Much of the display state is read from
 * BattleStatusManager rather than kept here.
 */
#include "game/menus/MainView.h"

#include "engine/actions/Actions.h"
#include "engine/armature/ArmatureDisplay.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/Scene.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Random.h"
#include "engine/platform/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "game/battle/BattleScene.h"
#include "game/bridge/HostActivity.h"
#include "game/bridge/RemoteConfigHelper.h"
#include "game/framework/BaseScene.h"
#include "game/framework/CollisionBits.h"
#include "game/framework/ScreenArmature.h"
#include "game/lottery/LotteryDialog.h"
#include "game/menus/QuitDialog.h"
#include "game/offers/FlashSaleDialog.h"
#include "game/services/AudioManager.h"
#include "game/shop/ShopScene.h"
#include "game/state/BattleStatusManager.h"
#include "game/state/StateUtil.h"

namespace ui = engine::ui;

namespace {

const char* const LAYOUT = "main/main.csb";
const char* const PLAY_ARMATURE = "play_anniu_tx_01";
const char* const LOTTERY_HINT_ARMATURE = "zhuanpan_tishi_tx_01";
const char* const LOTTERY_HINT_ANIM = "xunhuan_02";
const char* const RIBBON_PARTICLE = "main/anim/shouye_piaodai_tx.plist";
const char* const BALLS[] = {"qiu_1", "qiu_2", "qiu_3"};
constexpr int LOTTERY_COUNTDOWN_Z = 99;
// The edge box stands this far outside the panel on every side, its walls this thick.
constexpr float EDGE_MARGIN = 16.0f;
constexpr float EDGE_BORDER = 8.0f;

// A spin is due once the remote interval has passed since the last one: with last = 1000 and an
// interval of 600, it is due from 1600 on. The sums saturate because an extreme remote value could
// otherwise wrap and turn the answer round.
bool isFreeSpinDue(int64_t last) {
    const int64_t due =
        stateutil::saturatingAdd64(last, RemoteConfigHelper::getLong(MainView::KEY_LOTTERY_TIME));
    return stateutil::saturatingSub64(due, engine::Clock::now()) <= 0;
}

}  // namespace

// Looks up the widgets first, as the later steps use them without checks. Entries that depend on
// time or state start hidden, and update or onEnter shows them when they apply.
bool MainView::init() {
    if (!BaseLayout::init()) return false;
    engine::Node* root = ui::LayoutReader::createNodeOrEmpty(LAYOUT);
    addChild(root);

    contentPanel = ui::findChild<ui::Layout>(root, "Panel_content");
    playBtn = ui::findChild<ui::Button>(contentPanel, "Button_play");
    pkPlayBtn = ui::findChild<ui::Button>(contentPanel, "Button_pk_play");
    rateBtn = ui::findChild<ui::Button>(contentPanel, "Button_rate");
    musicBtn = ui::findChild<ui::Button>(contentPanel, "Button_music");
    musicDisableBtn = ui::findChild<ui::Button>(contentPanel, "Button_music_disable");
    shopBtn = ui::findChild<ui::Button>(contentPanel, "Button_shop");
    goldPanel = ui::findChild<ui::Layout>(contentPanel, "Panel_gold");
    reflectionMarker = ui::findChild(playBtn, "fangshexian_biaoshi");
    redBot = ui::findChild(contentPanel, "Sprite_redbot");
    lotteryPanel = ui::findChild<ui::Layout>(contentPanel, "Panel_lottery");
    lotteryCountdownFrame = ui::findChild(lotteryPanel, "daojishidikuang_2");
    flashSaleBadge = ui::findChild<ui::ImageView>(contentPanel, "Image_flash_sale");
    flashSaleCountdownText = ui::findChild<ui::Text>(flashSaleBadge, "Text_countdown");
    goldText = ui::findChild<ui::Text>(contentPanel, "Text_gold");
    pkPlayBtn->setVisible(false);
    redBot->setVisible(false);
    // Reordering applies to a direct child, so the parent is checked first.
    if (lotteryCountdownFrame->getParent() == lotteryPanel) {
        lotteryPanel->reorderChild(lotteryCountdownFrame, LOTTERY_COUNTDOWN_Z);
    }
    lotteryCountdownFrame->setVisible(false);
    lotteryPanel->setVisible(false);

    refreshGoldText();

    flashSaleBadge->addClickEventListener([this](engine::Ref* sender) { flashSaleBtnCallback(sender); });
    // A sale that starts while the menu is already on screen shows its badge at once, without
    // waiting for the next onEnter.
    auto* saleListener = engine::EventListenerCustom::create(
        BattleStatusManager::EVENT_FLASH_SALE_START, [this](engine::EventCustom*) { checkFlashSale(); });
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        saleListener, this);

    for (ui::Button* button : {rateBtn, musicBtn, musicDisableBtn, shopBtn})
        button->setPressedHighlightEnabled(true);
    playBtn->addClickEventListener([this](engine::Ref* sender) { playBtnCallback(sender); });
    shopBtn->addClickEventListener([this](engine::Ref* sender) { shopBtnCallback(sender); });
    goldPanel->addClickEventListener([this](engine::Ref* sender) { goldPanelCallback(sender); });
    musicBtn->addClickEventListener([this](engine::Ref* sender) { musicBtnCallback(sender); });
    // Both sound buttons share one handler, which reads the current setting; refreshMusicButtons
    // keeps just one of them visible.
    musicDisableBtn->addClickEventListener([this](engine::Ref* sender) { musicBtnCallback(sender); });
    rateBtn->addClickEventListener([this](engine::Ref* sender) { rateBtnCallback(sender); });
    lotteryPanel->addClickEventListener([this](engine::Ref* sender) { lotteryBtnCallback(sender); });

    refreshMusicButtons();

    screenanim::addLoopingArmature(contentPanel, PLAY_ARMATURE, playBtn->getPosition());

    initDecorativeBalls();

    if (engine::ParticleSystem* ribbon = engine::ParticleSystem::create(RIBBON_PARTICLE)) {
        ribbon->setAnchorPoint(engine::Vec2::ANCHOR_TOP_LEFT);
        ribbon->setPosition(0.0f, contentPanel->getContentSize().height);
        addChild(ribbon);
    }

    // Done in init alone, so the wheel is offered when the view is built and not on every return
    // from a battle or the shop.
    checkLotteryDialogShow();
    return true;
}

// Puts a box of walls around the panel and gives each ball a body with a random heading. The
// contact masks pair balls with walls, not balls with each other.
void MainView::initDecorativeBalls() {
    const engine::Size size = contentPanel->getContentSize();
    auto* edge =
        engine::PhysicsBody::createEdgeBox(engine::Size(size.width + EDGE_MARGIN, size.height + EDGE_MARGIN),
                                           engine::PhysicsMaterial(1.0f, 1.0f, 0.0f), EDGE_BORDER);
    edge->setContactTestBitmask(CollisionBits::BALL);
    edge->setCategoryBitmask(CollisionBits::EDGE);
    edge->setGroup(CollisionBits::EDGE_GROUP);
    contentPanel->setPhysicsBody(edge);

    // The first ball's width sets the radius of all of them, so the pictures should be the same
    // size.
    const float radius = ui::findChild(contentPanel, BALLS[0])->getContentSize().width / 2.0f;
    for (const char* name : BALLS) {
        engine::Node* ball = ui::findChild(contentPanel, name);
        const int x = engine::Random::uniformInt(0, static_cast<int>(size.width));
        const int y = engine::Random::uniformInt(0, static_cast<int>(size.height));
        const engine::Vec2 from = ball->getPosition();
        const engine::Vec2 towards(static_cast<float>(x), static_cast<float>(y));
        // calculatePos gives a position, so the start point is subtracted to leave a vector that
        // can serve as the velocity.
        const engine::Vec2 velocity = BattleStatusManager::calculatePos(towards, from, BALL_SPEED) - from;
        auto* body = engine::PhysicsBody::createCircle(radius, engine::PhysicsMaterial(0.0f, 1.0f, 0.0f));
        // Without this the balls would be pulled down by the world's gravity instead of drifting
        // around the menu.
        body->setGravityEnable(false);
        body->setContactTestBitmask(CollisionBits::EDGE);
        body->setCategoryBitmask(CollisionBits::BALL);
        body->setGroup(CollisionBits::BALL_GROUP);
        body->setVelocity(velocity);
        ball->setPhysicsBody(body);
    }
}

// Runs on every return to the menu, not just the first time, so whatever another scene may have
// changed is read again here.
void MainView::onEnter() {
    BaseLayout::onEnter();
    refreshReflectionSprite();
    refreshMusicButtons();
    // Drops the old hint, so update builds a fresh one if a spin is still due.
    if (lotteryHintAnim != nullptr) {
        lotteryHintAnim->removeFromParent();
        lotteryHintAnim = nullptr;
    }
    scheduleUpdate();
    // A missing key counts as the first battle. The key is only read here, so while it stays true
    // every entry to the menu pushes a battle.
    if (engine::UserDefault::getInstance().getBoolForKey(KEY_IS_FIRST_BATTLE, true)) pushBattleScene();
    // Hiding the badge first makes checkFlashSale treat the sale as new and start its timer again.
    flashSaleBadge->setVisible(false);
    checkFlashSale();
    refreshGoldText();
}

void MainView::onExit() {
    BaseLayout::onExit();
    unscheduleUpdate();
}

void MainView::update(float) {
    // The physics world is reached through the scene, so it is fetched on the first frame that has
    // one and then kept. Automatic stepping is turned off so that the fixed step below is the only
    // one; at 60 frames a second it advances the balls by 60 * 0.02 = 1.2 seconds.
    if (physicsWorld == nullptr) {
        if (BaseScene* scene = getBaseScene()) physicsWorld = scene->getPhysicsWorld();
        if (physicsWorld != nullptr) physicsWorld->setAutoStep(false);
    }
    if (physicsWorld != nullptr) physicsWorld->step(PHYSICS_STEP);

    const int64_t last = BattleStatusManager::getInstance()->getLastLotteryTime();
    // Without a recorded lottery time the entry stays hidden and nothing more is checked.
    if (last <= 0) {
        lotteryPanel->setVisible(false);
        return;
    }
    lotteryPanel->setVisible(true);
    lotteryCountdownFrame->setVisible(false);
    if (isFreeSpinDue(last)) {
        // The hint is created once and kept while the spin is due. If it could not be built, the
        // pointer stays null and the next frame tries again.
        if (lotteryHintAnim == nullptr) {
            lotteryHintAnim =
                screenanim::addPlayingArmature(lotteryPanel, LOTTERY_HINT_ARMATURE,
                                               screenanim::centreOf(lotteryPanel), LOTTERY_HINT_ANIM, 0);
        }
    } else if (lotteryHintAnim != nullptr) {
        lotteryHintAnim->removeFromParent();
        // Cleared along with the removal, since the node may be gone and a null pointer is what
        // lets the hint be built again later.
        lotteryHintAnim = nullptr;
    }
}

// The base class gets the key first; the quit dialog opens only if it did not use it. The key
// counts as handled either way.
bool MainView::onBackKeyReleased() {
    if (BaseLayout::onBackKeyReleased()) return true;
    if (auto* quit = engine::createAutoreleased<QuitDialog>()) showDialog(quit);
    return true;
}

void MainView::showLotteryDialog() {
    auto* lottery = engine::createAutoreleased<LotteryDialog>();
    if (lottery == nullptr) return;
    lottery->setType(LotteryDialog::TYPE_MAIN_PAGE);
    showDialog(lottery);
}

// Needs a recorded lottery time and no open dialog, so the wheel never covers another one.
void MainView::checkLotteryDialogShow() {
    const int64_t last = BattleStatusManager::getInstance()->getLastLotteryTime();
    if (!isShowingDialog() && last > 0 && isFreeSpinDue(last)) showLotteryDialog();
}

// Called by the sale event, by onEnter and by its own timer. A visible badge means that the timer
// is running, so the timer is started only on the change from hidden to visible, and the ticks
// just renew the text. When less than a second remains, the badge and the timer go together.
void MainView::checkFlashSale() {
    const int32_t remaining = FlashSaleDialog::remainingSeconds();
    if (remaining < 1) {
        flashSaleBadge->setVisible(false);
        unschedule(FLASH_SALE_TIMER_KEY);
        return;
    }
    if (!flashSaleBadge->isVisible()) {
        // Clears a timer left under the same key, so there is never more than one. The first tick
        // comes after a second, because the text is already set below.
        unschedule(FLASH_SALE_TIMER_KEY);
        schedule([this](float dt) { checkFlashSaleCallback(dt); }, 1.0f, engine::Node::REPEAT_FOREVER, 1.0f,
                 FLASH_SALE_TIMER_KEY);
    }
    flashSaleBadge->setVisible(true);
    flashSaleCountdownText->setString(FlashSaleDialog::countdownText(remaining));
}

void MainView::checkFlashSaleCallback(float) {
    checkFlashSale();
}

void MainView::refreshReflectionSprite() {
    const int64_t expiry = BattleStatusManager::getInstance()->getReflectionsExpiredTime();
    const int64_t now = engine::Clock::now();
    // Stops the earlier countdown first; otherwise, after the time was extended, the old one would
    // hide the marker too soon.
    reflectionMarker->stopAllActions();
    if (now < expiry) {
        reflectionMarker->setVisible(true);
        // The remaining seconds become the delay: an expiry of 5000 at time 4400 hides the marker
        // after 600 seconds, without polling.
        reflectionMarker->runAction(
            engine::Sequence::create({engine::DelayTime::create(static_cast<double>(expiry - now)),
                                      engine::CallFunc::create([this] { hideReflectionSprite(); })}));
    } else {
        reflectionMarker->setVisible(false);
    }
}

void MainView::hideReflectionSprite() {
    reflectionMarker->stopAllActions();
    reflectionMarker->setVisible(false);
}

void MainView::refreshMusicButtons() {
    const bool on = AudioManager::getInstance()->isAudioEnabled();
    musicBtn->setVisible(on);
    musicDisableBtn->setVisible(!on);
}

void MainView::refreshGoldText() {
    goldText->setString(std::to_string(BattleStatusManager::getInstance()->getGold()));
}

// Pushing keeps the menu underneath, so coming back runs onEnter on this same view.
void MainView::pushBattleScene() {
    if (auto* battle = engine::createAutoreleased<BattleScene>())
        engine::Director::getInstance()->pushScene(battle);
}

void MainView::pushShopScene() {
    if (auto* shop = engine::createAutoreleased<ShopScene>())
        engine::Director::getInstance()->pushScene(shop);
}

void MainView::playBtnCallback(engine::Ref*) {
    AudioManager::getInstance()->playClick();
    pushBattleScene();
}

void MainView::shopBtnCallback(engine::Ref*) {
    AudioManager::getInstance()->playClick();
    pushShopScene();
}

// Acts as a second shop button; the click sound comes from the shared handler.
void MainView::goldPanelCallback(engine::Ref* sender) {
    shopBtnCallback(sender);
}

// When turning the sound on, the click is played after enabling so that it can be heard. Turning
// it off plays none.
void MainView::musicBtnCallback(engine::Ref*) {
    AudioManager* audio = AudioManager::getInstance();
    if (!audio->isAudioEnabled()) {
        audio->setAudioEnabled(true);
        refreshMusicButtons();
        audio->playClick();
    } else {
        audio->setAudioEnabled(false);
        refreshMusicButtons();
    }
}

void MainView::rateBtnCallback(engine::Ref*) {
    AudioManager::getInstance()->playClick();
    // The menu pays no rating reward: the answer does not matter here.
    HostActivity::gotoGooglePlayAppDetail();
}

// Opens the wheel whether or not a free spin is due, unlike checkLotteryDialogShow.
void MainView::lotteryBtnCallback(engine::Ref*) {
    AudioManager::getInstance()->playClick();
    showLotteryDialog();
}

void MainView::flashSaleBtnCallback(engine::Ref*) {
    if (auto* sale = engine::createAutoreleased<FlashSaleDialog>()) showDialog(sale);
}
