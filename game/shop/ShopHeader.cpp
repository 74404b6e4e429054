/*
 * Builds the upper part of the shop, with gold packs, laser-sight packs, a rewarded ad button and
 * a policy link, and handles their taps. init loads the layout, fills the buttons map that the
 * other methods look names up in, and binds the handlers; onEnter then adds the looping
 * animations. Gold packs go to BillingManager through buyGoldPack, while laser packs are paid for
 * in gold held by BattleStatusManager. Handlers do nothing while the surrounding list scrolls, so
 * a drag does not turn into a purchase.
 */
#include "game/shop/ShopHeader.h"

#include "engine/armature/ArmatureDisplay.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Device.h"
#include "engine/render/ClippingNode.h"
#include "engine/ui/ActionTimeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "game/framework/BaseScene.h"
#include "game/framework/ScreenArmature.h"
#include "game/monetization/AdPlayerManager.h"
#include "game/monetization/BillingManager.h"
#include "game/services/AudioManager.h"
#include "game/services/EventReportManager.h"
#include "game/services/LanguageManager.h"
#include "game/shop/BallItem.h"
#include "game/shop/ShopReports.h"
#include "game/state/BattleStatusManager.h"

namespace ui = engine::ui;

// Everything that differs between laser packs, so that buyLaserPack and showLaserPackBought can
// serve them from data. The price is in gold, and timeline names the cost animation inside the
// shop layout.
struct ShopHeader::LaserPack {
    const char* button;
    std::string (*title)();  // the title in the player's language
    int price;
    int seconds;
    const char* timeline;
    const char* reportId;
};

namespace {

const char* const GOLD_600 = "Button_gold_600";
const char* const GOLD_1650 = "Button_gold_1650";
const char* const GOLD_3600 = "Button_gold_3600";
const char* const GOLD_7800 = "Button_gold_7800";
const char* const GOLD_13500 = "Button_gold_13500";
const char* const GOLD_AD = "Button_gold_ad";

// The title is a function, not a string, because these constants exist before a language is
// loaded; the text is looked up when init calls it. The duration is in seconds: 24 x 60 x 60 =
// 86400.
constexpr ShopHeader::LaserPack LASER_24_HOURS = {
    "Button_guideline_24_hour",
    [] { return LanguageManager::getInstance()->getText("24 HOURS"); },
    400,
    86400,
    "cost_day_1",
    "guide_line_1"};
constexpr ShopHeader::LaserPack LASER_3_DAYS = {
    "Button_guideline_3_day",
    [] { return LanguageManager::getInstance()->getText("3 DAY"); },
    1080,
    259200,
    "cost_day_3",
    "guide_line_3"};
// Seven days of 86400 seconds make 604800. The id in the last field goes into the purchase report,
// so changing it splits the pack's figures in two.
constexpr ShopHeader::LaserPack LASER_7_DAYS = {
    "Button_guideline_7_day",
    [] { return LanguageManager::getInstance()->getText("7 DAY"); },
    2240,
    604800,
    "cost_day_7",
    "guide_line_7"};
constexpr ShopHeader::LaserPack LASER_15_DAYS = {
    "Button_guideline_15_day",
    [] { return LanguageManager::getInstance()->getText("15 DAY"); },
    4200,
    1296000,
    "cost_day_15",
    "guide_line_15"};
constexpr ShopHeader::LaserPack LASER_30_DAYS = {
    "Button_guideline_30_day",
    [] { return LanguageManager::getInstance()->getText("30 DAY"); },
    6000,
    2592000,
    "cost_day_30",
    "guide_line_30"};
constexpr const ShopHeader::LaserPack* LASER_PACKS[] = {&LASER_24_HOURS, &LASER_3_DAYS, &LASER_7_DAYS,
                                                        &LASER_15_DAYS, &LASER_30_DAYS};

const char* const SHINE_STENCIL = "shop/res/shangdian_goumai_txzz_tu.png";
constexpr float SHINE_ALPHA_THRESHOLD = 0.9f;

// A continuous particle effect centred on a button (its emitter at the button's centre).
void addButtonParticles(ui::Button* button, const char* file) {
    engine::ParticleSystem* particles = engine::ParticleSystem::create(file);
    if (particles == nullptr) return;
    const engine::Size size = button->getContentSize();
    particles->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    // Places the node's middle at the button's top right corner. For a 200 by 100 button the
    // node's box runs from (100, 50) to (300, 150), so its lower left corner, the origin it emits
    // from, falls on the button's centre.
    particles->setPosition(size.width, size.height);
    particles->setContentSize(size);
    button->addChild(particles);
}

}  // namespace

bool ShopHeader::init() {
    if (!Layout::init()) return false;
    engine::Node* root = ui::LayoutReader::createNodeOrEmpty(LAYOUT);
    addChild(root);

    // The lookups by name further down rely on the buttons listed here, so a new button must be
    // added to this list before it is bound or decorated.
    const char* names[] = {GOLD_600,
                           GOLD_1650,
                           GOLD_3600,
                           GOLD_7800,
                           GOLD_13500,
                           GOLD_AD,
                           LASER_24_HOURS.button,
                           LASER_3_DAYS.button,
                           LASER_7_DAYS.button,
                           LASER_15_DAYS.button,
                           LASER_30_DAYS.button,
                           POLICY_BUTTON};
    for (const char* name : names) buttons[name] = ui::findChild<ui::Button>(root, name);
    ui::findChild(buttons[GOLD_AD], "Text_timer")->setVisible(false);
    ui::findChild(buttons[GOLD_AD], "Sprite_redbot")->setVisible(false);

    // Touches also pass through to the list behind, so a drag that starts on a button can still
    // scroll the shop. That is why the handlers ask isListScrolling first.
    for (auto& [name, button] : buttons) button->setSwallowTouches(false);

    addButtonParticles(buttons[GOLD_13500], "shop/anim/shangdian_jinbi_lztx_01.plist");
    addButtonParticles(buttons[GOLD_600], "shop/anim/shangdian_jinbi_lztx_02.plist");
    addButtonParticles(buttons[GOLD_1650], "shop/anim/shangdian_jinbi_lztx_02.plist");
    addButtonParticles(buttons[GOLD_3600], "shop/anim/shangdian_jinbi_lztx_03.plist");
    // Creates goldShineClip, which initAnim needs later, so it has to run in init, before the
    // header enters a scene.
    wrapGoldShine();
    addButtonParticles(buttons[GOLD_7800], "shop/anim/shangdian_jinbi_lztx_03.plist");
    addButtonParticles(buttons[GOLD_AD], "shop/anim/shangdian_jinbi_lztx_03.plist");

    // Adapts a member function to the button's listener type. The lambda given to the button holds
    // this and the handler pointer by value, so it stays valid after init returns.
    auto bind = [this](const char* name, void (ShopHeader::*handler)(engine::Ref*)) {
        buttons[name]->addClickEventListener(
            [this, handler](engine::Ref* sender) { (this->*handler)(sender); });
    };
    bind(GOLD_600, &ShopHeader::gold600BtnCallback);
    bind(GOLD_1650, &ShopHeader::gold1650BtnCallback);
    bind(GOLD_3600, &ShopHeader::gold3600BtnCallback);
    bind(GOLD_7800, &ShopHeader::gold7800BtnCallback);
    bind(GOLD_13500, &ShopHeader::gold13500BtnCallback);
    bind(LASER_24_HOURS.button, &ShopHeader::guideLine24HourBtnCallback);
    bind(LASER_3_DAYS.button, &ShopHeader::guideLine3DayBtnCallback);
    bind(LASER_7_DAYS.button, &ShopHeader::guideLine7DayBtnCallback);
    bind(LASER_15_DAYS.button, &ShopHeader::guideLine15DayBtnCallback);
    bind(LASER_30_DAYS.button, &ShopHeader::guideLine30DayBtnCallback);
    bind(GOLD_AD, &ShopHeader::watchAdBtnCallback);
    bind(POLICY_BUTTON, &ShopHeader::policyBtnCallback);

    // The header takes the loaded layout's size, so whatever arranges it sees the real extent of
    // its content.
    setContentSize(root->getContentSize());

    LanguageManager* texts = LanguageManager::getInstance();
    for (const LaserPack* pack : LASER_PACKS) {
        ui::findChild<ui::Text>(buttons[pack->button], "Text_title")->setString(pack->title());
    }
    ui::findChild<ui::Text>(root, "Text_laser_sight")->setString(texts->getText("LASER SIGHT"));
    ui::findChild<ui::Text>(root, "Text_ball")->setString(texts->getText("BALL"));
    ui::findChild<ui::Text>(buttons[GOLD_AD], "Text_watch_ad")->setString(texts->getText("WATCH AD"));
    ui::findChild<ui::ImageView>(buttons[GOLD_13500], "Image_tag")
        ->loadTexture(texts->getImgPath("bestvalue.png"));
    ui::findChild<ui::ImageView>(buttons[GOLD_7800], "Image_tag")
        ->loadTexture(texts->getImgPath("mostpopular.png"));
    return true;
}

// Puts a frame where the button was and moves the button into it. The result is parent, then
// frame, then the button with goldShineClip above it; initAnim later adds the shine inside that
// clip.
void ShopHeader::wrapGoldShine() {
    ui::Button* button = buttons[GOLD_7800];
    engine::Node* parent = button->getParent();
    // With no parent there is nowhere to put the frame, so the button stays as it is and no clip
    // is made; initAnim checks for that case.
    if (parent == nullptr) return;
    const engine::Size size = button->getContentSize();

    goldShineClip = engine::ClippingNode::create();
    goldShineClip->setContentSize(size);
    goldShineClip->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    goldShineClip->setPosition(0.0f, 0.0f);
    auto* stencil = ui::ImageView::create(SHINE_STENCIL);
    stencil->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    stencil->setPosition(0.0f, 0.0f);
    // The picture's natural size is read before automatic sizing is turned off and then set again
    // by hand, so the stencil keeps its own size.
    const engine::Size pictureSize = stencil->getContentSize();
    stencil->ignoreContentAdaptWithSize(false);
    stencil->setContentSize(pictureSize);
    goldShineClip->setStencil(stencil);
    // The picture is drawn in the clip as well, under the shine, where its own mask lets it show.
    goldShineClip->addChild(stencil);
    // Inverting shows the content where the stencil's alpha is not above the threshold. With 0.9,
    // a fully opaque stencil pixel (1.0) hides the shine and a half-transparent one (0.5) lets it
    // through.
    goldShineClip->setAlphaThreshold(SHINE_ALPHA_THRESHOLD);
    goldShineClip->setInverted(true);

    // The pack keeps its place on screen, now inside a clipping frame of its own size.
    auto* frame = ui::Layout::create();
    frame->setContentSize(size);
    // The frame takes over the button's anchor, position and z order, and the button then sits at
    // the frame's own origin. Both have the same size, so nothing moves on screen.
    frame->setAnchorPoint(button->getAnchorPoint());
    frame->setPosition(button->getPosition());
    frame->setClippingEnabled(true);
    // Removing the button from its parent may release the last reference to it; this one keeps it
    // alive until the frame owns it.
    engine::RefPtr<ui::Button> keep(button);
    const int z = button->getLocalZOrder();
    // Passing false skips the cleanup that would stop the button's actions and scheduled work,
    // since it is only changing parents.
    button->removeFromParentAndCleanup(false);
    parent->addChild(frame, z);
    button->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    button->setPosition(0.0f, 0.0f);
    frame->addChild(button);
    // Added after the button so that the shine is drawn over it.
    frame->addChild(goldShineClip);
}

void ShopHeader::onEnter() {
    Layout::onEnter();
    initAnim();
}

void ShopHeader::initAnim() {
    // onEnter can run more than once for the same header. Removing the earlier animations first
    // keeps them from piling up; on the first entry the pointers are null and are skipped.
    for (engine::ArmatureDisplay* old : {adAnim, guideLineAnim, goldShineAnim}) {
        if (old != nullptr) old->removeFromParent();
    }
    ui::Button* ad = buttons[GOLD_AD];
    ui::Button* laser30 = buttons[LASER_30_DAYS.button];
    adAnim = screenanim::addLoopingArmature(ad, "shangdian_guanggao_dh_01", screenanim::centreOf(ad));
    guideLineAnim = screenanim::addLoopingArmature(laser30, "shangdian_yanchangxian_dh_01",
                                                   screenanim::centreOf(laser30));
    // The shine is a child of the clip, not of the button, or the stencil would not cut it. The
    // button's centre fits because the clip has the button's size and sits at the same origin.
    goldShineAnim = goldShineClip == nullptr
                        ? nullptr
                        : screenanim::addLoopingArmature(goldShineClip, "shangdian_jinbikuang_tx_01",
                                                         screenanim::centreOf(buttons[GOLD_7800]));
}

// A header that has not been given a list counts as not scrolling, so its buttons still work.
bool ShopHeader::isListScrolling() const {
    return listView != nullptr && listView->isScrolling();
}

// ---- gold packs

void ShopHeader::reportClickRechargeBtn(const std::string& productId, float price) {
    shopreport::reportClickRecharge(PAGE, productId, price);
}

// The common path of the gold buttons. The price goes into the click report only, so it must be
// kept in step with the product by hand; GoldDialog's pack table holds the same pairs.
void ShopHeader::buyGoldPack(const std::string& productId, float price) {
    if (isListScrolling()) return;
    AudioManager::getInstance()->playClick();
    reportClickRechargeBtn(productId, price);
    BillingManager::getInstance()->purchase(productId, VIEW_ID);
}

void ShopHeader::gold600BtnCallback(engine::Ref*) {
    buyGoldPack(BillingManager::SKU_GOLD_600, 1.99f);
}
void ShopHeader::gold1650BtnCallback(engine::Ref*) {
    buyGoldPack(BillingManager::SKU_GOLD_1650, 4.99f);
}
void ShopHeader::gold3600BtnCallback(engine::Ref*) {
    buyGoldPack(BillingManager::SKU_GOLD_3600, 9.99f);
}
void ShopHeader::gold7800BtnCallback(engine::Ref*) {
    buyGoldPack(BillingManager::SKU_GOLD_7800, 19.99f);
}
void ShopHeader::gold13500BtnCallback(engine::Ref*) {
    buyGoldPack(BillingManager::SKU_GOLD_13500, 29.99f);
}

// ---- laser-sight packs

void ShopHeader::reportBuyProps(const std::string& id, int cost) {
    BattleStatusManager* state = BattleStatusManager::getInstance();
    // The balance is read when the report is made, and buyLaserPack calls this after taking the
    // price. With 3000 gold, the 7-day pack costs 2240 and the report says 760.
    state->reportBattleStatus(
        EventReportManager::EVENT_BUY_PROPS,
        {{"id", id}, {"cost", std::to_string(cost)}, {"gold", std::to_string(state->getGold())}});
}

void ShopHeader::showNeedMoreGold() {
    AudioManager::getInstance()->playClick();
    // The cast gives null when the header is in no scene or in one of another type; then only the
    // click sounds and no toast appears.
    if (auto* scene = dynamic_cast<BaseScene*>(getScene())) scene->showToast(BallItem::TOAST_NEED_MORE_GOLD);
}

void ShopHeader::playCostAnimation(const std::string& timelineName) {
    // The reference points at the map's own slot, which is created empty on the first purchase, so
    // assigning to it below stores the new timeline for next time.
    engine::RefPtr<ui::ActionTimeline>& timeline = costTimelines[timelineName];
    // The previous run has to be stopped before its slot is overwritten; otherwise two timelines
    // would move the same nodes when a pack is bought twice in quick succession.
    if (timeline) stopAction(timeline.get());
    timeline = ui::LayoutReader::createTimeline(LAYOUT);
    runAction(timeline.get());
    timeline->play(timelineName, false);
}

// Gives feedback only and takes no gold. The cost label is written from the pack, so the 3-day
// pack shows "-1080" while its animation plays.
void ShopHeader::showLaserPackBought(const LaserPack& pack) {
    AudioManager::getInstance()->playBuySuccess();
    playCostAnimation(pack.timeline);
    ui::findChild<ui::Text>(buttons[pack.button], "Text_cost")->setString("-" + std::to_string(pack.price));
}

void ShopHeader::buyLaserPack(const LaserPack& pack) {
    if (isListScrolling()) return;
    BattleStatusManager* state = BattleStatusManager::getInstance();
    // Having exactly the price is enough: 1080 gold buys the 3-day pack and leaves 0, while 1079
    // gets the toast. Nothing has been changed at this point, so returning needs no undo.
    if (state->getGold() < pack.price) {
        showNeedMoreGold();
        return;
    }
    showLaserPackBought(pack);
    state->addGold(-pack.price, false);
    // Adds the pack's seconds through the player state, right after the gold is taken, so payment
    // and time are changed together before the purchase is reported.
    state->addReflectionsTime(pack.seconds);
    reportBuyProps(pack.reportId, pack.price);
}

void ShopHeader::guideLine24HourBtnCallback(engine::Ref*) {
    // This pack does not go through buyLaserPack, so it needs its own scroll check.
    if (isListScrolling()) return;
    // buyReflections decides whether the purchase succeeds, and this handler only shows the
    // outcome. The price in LASER_24_HOURS feeds just the cost label here, so it must match what
    // buyReflections charges.
    if (BattleStatusManager::getInstance()->buyReflections()) {
        showLaserPackBought(LASER_24_HOURS);
    } else {
        showNeedMoreGold();
    }
}

void ShopHeader::guideLine3DayBtnCallback(engine::Ref*) {
    buyLaserPack(LASER_3_DAYS);
}
void ShopHeader::guideLine7DayBtnCallback(engine::Ref*) {
    buyLaserPack(LASER_7_DAYS);
}
void ShopHeader::guideLine15DayBtnCallback(engine::Ref*) {
    buyLaserPack(LASER_15_DAYS);
}
void ShopHeader::guideLine30DayBtnCallback(engine::Ref*) {
    buyLaserPack(LASER_30_DAYS);
}

// ---- the ad and the policy

void ShopHeader::watchAdBtnCallback(engine::Ref*) {
    if (isListScrolling()) return;
    AudioManager::getInstance()->playClick();
    // This goes straight to the event manager instead of through reportBattleStatus, so the event
    // carries just the two parameters given here, with the balance turned into text because the
    // map holds strings.
    EventReportManager::getInstance()->logEvent(
        EventReportManager::EVENT_CLICK_SHOP_WATCH_AD_BTN,
        {{"placeId", AdPlayerManager::ID_REWARD_AD_SHOP_GOLD},
         {"gold", std::to_string(BattleStatusManager::getInstance()->getGold())}});
    AdPlayerManager::getInstance()->showGoldAd(AdPlayerManager::ID_REWARD_AD_SHOP_GOLD);
}

void ShopHeader::policyBtnCallback(engine::Ref*) {
    // The scroll check matters here as well: without it, a drag ending on the policy button could
    // send the player out of the game to the opened page.
    if (isListScrolling()) return;
    engine::Device::openURL(std::string(POLICY_HOST) + POLICY_PATH);
}
