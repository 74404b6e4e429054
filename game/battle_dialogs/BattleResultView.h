#pragma once
// An end-of-run screen of the revival screen's family, without revival: the score, the best
// score, the gold, a "CONTINUE" button, the next-milestone tip, a marker while the laser sight
// is active and a red dot while the rewarded gold ad may be watched again. Nothing opens it.

#include <string>

#include "game/framework/BaseLayout.h"
#include "game/framework/ResultCallback.h"

namespace engine {
class EventCustom;
namespace ui {
class Text;
}
}  // namespace engine

class BattleResultView : public BaseLayout {
  public:
    ~BattleResultView() override;
    void onEnter() override;
    void onExit() override;
    bool init() override;
    std::string getViewName() const override { return "BattleResultView"; }
    bool onBackKeyReleased() override;

    void setCallback(SenderCallback cb) { resultCallback = std::move(cb); }

    void refreshReflectionSprite();
    void hideReflectionSprite();
    void refreshRedBot();
    void onRedBotTimer();
    void listenGoldUpdated(engine::EventCustom* event);

    void playBtnCallback();
    void mainBtnCallback();
    void shopBtnCallback();
    void goldPanelCallback();
    void shareBtnCallback();

    engine::Node* getRedBot() const { return redBot; }
    engine::Node* getReflectionMarker() const { return reflectionMarker; }

  private:
    SenderCallback resultCallback;
    engine::Node* redBot = nullptr;
    engine::Node* reflectionMarker = nullptr;
    engine::ui::Text* goldText = nullptr;
};
