/*
 * Turns script commands and direct calls into touch events, key events and calls to the game's
 * native entry points. apply() routes a command to the matching method, and those methods share
 * one touch object and two flags: finger down, and app in the background. A move or release counts
 * only while a finger is down, and a new finger or a back key only while the app is in the
 * foreground. Screenshot and quit requests are just stored, for the frame loop to collect.
 */
#include "desktop/InputFeeder.h"

#include <cstdio>

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/host/JniHelper.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "game/bridge/NativeEntryPoints.h"

namespace desktop {

namespace {

engine::EventDispatcher* dispatcher() {
    return engine::Director::getInstance()->getEventDispatcher();
}

// The single finger of the desktop.
engine::Touch g_touch;

// The string is a local reference made for this one call and deleted by hand afterwards, so
// repeated commands do not pile up references. The entry gets a null class and must not rely on
// that argument.
void callWithPlacement(void (*entry)(JNIEnv*, jclass, jstring), const std::string& placement) {
    jstring s = engine::JniHelper::newStringUTF(placement);
    entry(engine::JniHelper::getEnv(), nullptr, s);
    engine::JniHelper::deleteLocalRef(s);
}

// The host activity's restore request; the game's answer is logged, as a host would read it.
void requestRestore() {
    const bool restored = Java_com_zaf_ball_AppActivity_nativeRestoreBattleStatus(engine::JniHelper::getEnv(),
                                                                                  nullptr) == JNI_TRUE;
    engine::log("desktop", restored ? "restore: the saved battle was reloaded"
                                    : "restore: the saved battle could not be reloaded");
}

// Six significant digits a number keep the text well inside 64 bytes: (360, 640.5) gives "360
// 640.5".
std::string pointText(const engine::Vec2& p) {
    char text[64];
    std::snprintf(text, sizeof text, "%g %g", static_cast<double>(p.x), static_cast<double>(p.y));
    return text;
}

}  // namespace

// A phone delivers no touch and no back key to an app in the background (no finger is down
// there: the one on the screen was cancelled when the app left).
bool InputFeeder::droppedInBackground(const std::string& input) const {
    if (!_background) return false;
    engine::log("desktop", "in the background: dropped " + input);
    return true;
}

void InputFeeder::touchDown(const engine::Vec2& p) {
    if (droppedInBackground("a touch down at " + pointText(p))) return;
    // A finger still down is lifted where it last was, so listeners get an end for it before the
    // new touch begins.
    if (_down) touchUp(g_touch.getLocation());
    g_touch = engine::Touch(0, p);
    _down = true;
    dispatcher()->dispatchTouch(engine::EventTouch::Code::Began, &g_touch);
}

void InputFeeder::touchMove(const engine::Vec2& p) {
    // No background check is needed: no finger can be down there, so a stray move ends here
    // without a log line.
    if (!_down) return;
    g_touch.moveTo(p);
    dispatcher()->dispatchTouch(engine::EventTouch::Code::Moved, &g_touch);
}

void InputFeeder::touchUp(const engine::Vec2& p) {
    if (!_down) return;
    // A release away from the last point moves the touch first, so the Ended event carries the
    // right place; no Moved event is sent for it.
    if (p != g_touch.getLocation()) g_touch.moveTo(p);
    // Cleared before the dispatch, so code that the event runs already finds the finger up.
    _down = false;
    dispatcher()->dispatchTouch(engine::EventTouch::Code::Ended, &g_touch);
}

void InputFeeder::backKey() {
    if (droppedInBackground("a back key")) return;
    dispatcher()->dispatchKey(engine::EventKeyboard::KeyCode::Back, true);
    dispatcher()->dispatchKey(engine::EventKeyboard::KeyCode::Back, false);
}

void InputFeeder::enterBackground() {
    if (_background) return;
    // As on a phone, a finger still on the screen is cancelled when the app leaves.
    if (_down) {
        _down = false;
        dispatcher()->dispatchTouch(engine::EventTouch::Code::Cancelled, &g_touch);
    }
    _background = true;
    if (auto* app = engine::Application::getInstance()) app->applicationDidEnterBackground();
    // Flushed after the app's callback, so that values the callback stores are written too.
    engine::UserDefault::flushIfExists();
}

void InputFeeder::enterForeground() {
    if (!_background) return;
    _background = false;
    if (auto* app = engine::Application::getInstance()) app->applicationWillEnterForeground();
}

// Hands the path over and clears it, so a request is served once. Of two screenshot commands in
// one frame, the later path replaces the earlier.
std::string InputFeeder::takeScreenshotRequest() {
    return std::exchange(_screenshot, std::string());
}

void InputFeeder::apply(const ScriptCommand& c) {
    using Kind = ScriptCommand::Kind;
    switch (c.kind) {
        case Kind::Down:
            touchDown(c.point);
            break;
        case Kind::Move:
            touchMove(c.point);
            break;
        case Kind::Up:
            touchUp(c.point);
            break;
        case Kind::Tap:
            // Both events go out in the same frame. In the background the down is refused and the
            // up then finds no finger, so a tap logs one line.
            touchDown(c.point);
            touchUp(c.point);
            break;
        case Kind::Back:
            backKey();
            break;
        case Kind::Background:
            enterBackground();
            break;
        case Kind::Foreground:
            enterForeground();
            break;
        case Kind::Quit:
            _quit = true;
            break;
        case Kind::Screenshot:
            _screenshot = c.text;
            break;
        case Kind::Reward:
            // One command plays the whole course of a rewarded ad, in the order shown, rewarded,
            // closed.
            callWithPlacement(Java_com_zaf_ball_ad_AdPlayer_nativeOnAdShowed, c.text);
            callWithPlacement(Java_com_zaf_ball_ad_AdPlayer_nativeOnRewardAdReward, c.text);
            callWithPlacement(Java_com_zaf_ball_ad_AdPlayer_nativeOnAdClosed, c.text);
            break;
        case Kind::AdClick:
            callWithPlacement(Java_com_zaf_ball_ad_AdPlayer_nativeOnAdClicked, c.text);
            break;
        case Kind::Restore:
            requestRestore();
            break;
        case Kind::Purchase: {
            jstring message = engine::JniHelper::newStringUTF("");
            jstring json = engine::JniHelper::newStringUTF(c.text);
            Java_com_zaf_ball_billing_BillingHelper_nativeOnPurchaseResult(engine::JniHelper::getEnv(),
                                                                           nullptr, c.code, message, json);
            engine::JniHelper::deleteLocalRef(message);
            engine::JniHelper::deleteLocalRef(json);
            break;
        }
    }
}

}  // namespace desktop
