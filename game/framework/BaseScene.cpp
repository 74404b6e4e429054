/*
 * Swaps full-screen views, shows toasts and answers app and key events. Pushing and popping only
 * edit the stack and set pendingView; the next update detaches the old view and attaches the
 * pending one. The stack's references keep covered views alive, while pendingView and runningView
 * are plain pointers that own nothing. The background handler saves the time that the foreground
 * handler compares when deciding on an ad.
 */
#include "game/framework/BaseScene.h"

#include <algorithm>
#include <cstdint>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/platform/Clock.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "game/bridge/RemoteConfigHelper.h"
#include "game/framework/BaseLayout.h"
#include "game/monetization/AdPlayerManager.h"
#include "game/services/EventReportManager.h"
#include "game/state/BattleStatusManager.h"

namespace {

const char* const TOAST_IMAGE = "common/res/tishi_kuang.png";
constexpr float TOAST_Y = 160.0f;
constexpr float TOAST_SECONDS = 1.5f;
const engine::Size TOAST_PADDING{120.0f, 92.0f};
const engine::Size TOAST_MIN_SIZE{378.0f, 124.0f};

}  // namespace

BaseScene::~BaseScene() {
    for (auto& view : views) view->removeFromParent();
    views.clear();
}

bool BaseScene::init() {
    if (!initWithPhysics()) return false;
    // The toast comes before the listeners because a toast event writes to its nodes. When physics
    // setup fails, neither is built.
    initToast();
    initListeners();
    return true;
}

void BaseScene::initToast() {
    toastNode = engine::Node::create();
    toastNode->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    toastNode->setPosition(getContentSize().width / 2.0f, 0.0f);
    // The fade runs on the parent node; cascading carries its opacity to the background and the
    // label.
    toastNode->setCascadeOpacityEnabled(true);

    toastBg = engine::Scale9Sprite::create(TOAST_IMAGE);
    toastBg->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    toastBg->setPosition(0.0f, TOAST_Y);
    toastNode->addChild(toastBg);

    toastText = engine::Label::createWithTTF("", engine::Label::DEFAULT_FONT, 32.0f);
    toastText->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    toastText->setPosition(0.0f, TOAST_Y);
    toastText->setTextColor(engine::Color4B(255, 255, 255, 255));
    toastText->enableShadow(engine::Color4B(205, 39, 0, 255), engine::Size(2.0f, -2.0f), 0);
    toastNode->addChild(toastText);

    toastNode->setVisible(false);
    addChild(toastNode, Z_TOAST);
}

void BaseScene::initListeners() {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // The handlers are virtual, so calling through the member pointer reaches a subclass override.
    auto listen = [this, dispatcher](const char* name, void (BaseScene::*handler)(engine::EventCustom*)) {
        auto* listener = engine::EventListenerCustom::create(
            name, [this, handler](engine::EventCustom* e) { (this->*handler)(e); });
        dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    };
    listen(EVENT_APP_WILL_ENTER_FOREGROUND, &BaseScene::listenToForeground);
    listen(EVENT_APP_DID_ENTER_BACKGROUND, &BaseScene::listenToBackground);
    listen(EVENT_SHOW_TOAST, &BaseScene::listenToShowToast);

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* e) {
        onKeyReleased(code, e);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
}

void BaseScene::onEnter() {
    Scene::onEnter();
    scheduleUpdate();
}

void BaseScene::onExit() {
    unscheduleUpdate();
    Scene::onExit();
}

void BaseScene::update(float) {
    if (pendingView == nullptr) return;
    // A popped view has already lost its stack reference, so this removal may destroy it;
    // runningView is overwritten straight after.
    if (runningView != nullptr) removeChild(runningView, true);
    runningView = pendingView;
    pendingView = nullptr;
    addChild(runningView, Z_VIEW);
}

BaseLayout* BaseScene::getRunningView() {
    return runningView;
}

void BaseScene::pushView(BaseLayout* layout) {
    if (layout == nullptr) return;
    // The stack takes its reference first, since pendingView does not own the view. After two
    // pushes in one frame both views are on the stack, but only the later one is attached.
    views.emplace_back(layout);
    pendingView = layout;
}

void BaseScene::popView() {
    if (views.size() < 2) return;
    // The popped view, if attached, lives on as a child until the next update.
    views.pop_back();
    pendingView = views.back().get();
}

void BaseScene::showToast(const std::string& text) {
    toastText->setString(text);
    const engine::Size& textSize = toastText->getContentSize();
    // The box grows with the text but not below its minimum: a 300 by 40 text gives 420 by 132, a
    // 200 by 30 text gives 378 by 124.
    toastBg->setContentSize(
        engine::Size(std::max(textSize.width + TOAST_PADDING.width, TOAST_MIN_SIZE.width),
                     std::max(textSize.height + TOAST_PADDING.height, TOAST_MIN_SIZE.height)));
    // A toast still fading must stop first, or its Hide would cut off the new one.
    toastNode->stopAllActions();
    toastNode->setOpacity(255);
    toastNode->setVisible(true);
    toastNode->runAction(
        engine::Sequence::create({engine::FadeOut::create(TOAST_SECONDS), engine::Hide::create()}));
}

void BaseScene::listenToShowToast(engine::EventCustom* event) {
    const char* text = static_cast<const char*>(event->getUserData());
    showToast(text != nullptr ? std::string(text) : std::string());
}

void BaseScene::listenToBackground(engine::EventCustom*) {
    BattleStatusManager::getInstance()->reportBattleStatus(EventReportManager::EVENT_ENTER_BACKGROUND);
    engine::UserDefault::getInstance().setIntegerForKey(KEY_BACKGROUND_TIME,
                                                        static_cast<int32_t>(engine::Clock::now()));
}

void BaseScene::listenToForeground(engine::EventCustom*) {
    AdPlayerManager* ads = AdPlayerManager::getInstance();
    ads->loadInterstitialAd(AdPlayerManager::ID_INTERSTITIAL_AD_FOREGROUND);
    BattleStatusManager::getInstance()->reportBattleStatus(EventReportManager::EVENT_ENTER_FOREGROUND);
    // A false flag skips the ad for one return only, as it is set back to true here.
    if (!ads->isShowForegroundInterstitialAd()) {
        ads->setShowForegroundInterstitialAd(true);
        return;
    }
    int64_t backgroundTime = engine::UserDefault::getInstance().getIntegerForKey(KEY_BACKGROUND_TIME, 0);
    int64_t awaySeconds = engine::Clock::now() - backgroundTime;
    // The comparison is strict: with a limit of 30, 30 seconds away shows nothing and 31 shows the
    // ad.
    if (RemoteConfigHelper::getLong(KEY_BACKGROUND_AD_TIME) < awaySeconds) {
        ads->showInterstitialAd(AdPlayerManager::ID_INTERSTITIAL_AD_FOREGROUND);
    }
}

void BaseScene::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*) {
    if (code != engine::EventKeyboard::KeyCode::Back) return;
    // Without a running view, or when the view returns false, the key leaves the whole scene.
    if (runningView != nullptr && runningView->onBackKeyReleased()) return;
    engine::Director::getInstance()->popScene();
}
