#pragma once
// The base of the game's scenes: a scene with a physics world holding a stack of full-screen
// views, of which the top one is attached and running. A push or pop takes effect at the
// scene's next frame update, never within the call. The scene also owns the toast, routes the
// back key to its running view, and reacts to the app going to the background and coming back
// (only the running scene hears these).

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Scene.h"
#include "game/framework/BaseLayout.h"

namespace engine {
class Label;
class Scale9Sprite;
}  // namespace engine

class BaseScene : public engine::Scene {
  public:
    static constexpr const char* EVENT_SHOW_TOAST = "EVENT_SHOW_TOAST";
    static constexpr const char* EVENT_APP_DID_ENTER_BACKGROUND = "APP_DID_ENTER_BACKGROUND";
    static constexpr const char* EVENT_APP_WILL_ENTER_FOREGROUND = "APP_WILL_ENTER_FOREGROUND";
    // Where the views and the toast sit among the scene's children.
    static constexpr int Z_VIEW = 0;
    static constexpr int Z_TOAST = 1000;
    static constexpr const char* KEY_BACKGROUND_TIME = "BACKGROUND_TIME";
    static constexpr const char* KEY_BACKGROUND_AD_TIME = "background_ad_time";

    ~BaseScene() override;

    // The scene with its physics world, the toast and the scene's four listeners.
    bool init() override;
    void onEnter() override;
    void onExit() override;
    // The view swap.
    void update(float dt) override;

    virtual void listenToShowToast(engine::EventCustom* event);
    virtual void listenToForeground(engine::EventCustom* event);
    virtual void listenToBackground(engine::EventCustom* event);
    virtual void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);
    // None before the first frame update.
    virtual BaseLayout* getRunningView();
    virtual void pushView(BaseLayout* layout);
    // The last view of a scene is never popped.
    virtual void popView();

    void showToast(const std::string& text);

    // The views on the stack, bottom first (for the code and tests that look at the stack).
    size_t getViewCount() const { return views.size(); }
    engine::Node* getToastNode() const { return toastNode; }
    engine::Scale9Sprite* getToastBg() const { return toastBg; }
    engine::Label* getToastText() const { return toastText; }

  protected:
    engine::Node* toastNode = nullptr;
    engine::Scale9Sprite* toastBg = nullptr;
    engine::Label* toastText = nullptr;
    std::vector<engine::RefPtr<BaseLayout>> views;
    BaseLayout* pendingView = nullptr;
    BaseLayout* runningView = nullptr;

  private:
    void initToast();
    void initListeners();
};
