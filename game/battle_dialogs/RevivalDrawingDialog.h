#pragma once
// A four-box treasure draw: a light runs around the boxes and stops on one drawn by weight. The
// first draw pays that box's gold and turns it into a mystery-ball box; after a rewarded ad a
// second draw, with weights that depend on the first result, wins the ball skin when it lands
// on the same box and pays gold otherwise. The light is counted in frames. Nothing opens it.

#include <array>
#include <string>

#include "game/framework/BaseDialog.h"

namespace engine {
class ArmatureDisplay;
class EventCustom;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

class BallConfig;

class RevivalDrawingDialog : public BaseDialog {
  public:
    static constexpr int BOXES = 4;
    static constexpr int FRAMES_PER_BOX = 7;
    static constexpr int FRAMES_PER_LAP = FRAMES_PER_BOX * BOXES;
    static constexpr int NO_DRAW_YET = -2;
    // Gold of a first-drawn box when every skin is owned already.
    static constexpr int NO_SKIN_GOLD = 60;
    static constexpr const char* SELECT_ARMATURE = "jiesuan_choujiang_tx_01";

    RevivalDrawingDialog();
    ~RevivalDrawingDialog() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    std::string getViewName() const override { return "RevivalDrawingDialog"; }
    std::string getCsbRes() const override { return "revival/rivival_drawing.csb"; }
    void initDialog(engine::Node* root) override;
    void onShow() override;
    void hide() override;
    bool onBackKeyReleased() override { return true; }

    void listenToWatchAdFinish(engine::EventCustom* event);
    void readyRandomLottery();
    // The first box whose running sum of weights passes r in [0, 100]; the previous result when
    // none does.
    int getRandomLotteryFlag();
    int getRandomCycles() const;
    void flashHighLightSprite(int k);
    void hidenLightSprite();
    void showSelectAnim(int k);
    void onSelectAnimComplete();
    void showScaleAnim(int k);
    void addGold(int k);
    void updateGoldText();
    void showRepainButtons();
    void fadeInQuitButton();
    void changeProbabilityArray();
    void getRandomBallConfig();
    void okBtnCallback();
    void quitBtnCallback();
    void spinAgainBtnCallback();
    void onIntroAnimEnd();

    // The draw's parts, for the code and tests that follow it.
    int getResultIndex() const { return resultIndex; }
    int getLastResultIndex() const { return lastResultIndex; }
    int getTotalFrames() const { return totalFrames; }
    int getCycles() const { return cycles; }
    bool isRunning() const { return running; }
    int getHighlightIndex() const { return highlightIndex; }
    const std::array<int, BOXES>& getGoldList() const { return goldList; }
    const std::array<int, BOXES>& getProbabilityList() const { return probabilityList; }
    BallConfig* getPrizeBall() const { return prizeBall; }
    engine::Node* getBox(int k) const { return boxes[static_cast<size_t>(k)]; }
    engine::Node* getHighlight(int k) const { return highlights[static_cast<size_t>(k)]; }
    engine::ui::Text* getBoxGoldText(int k) const { return boxGoldTexts[static_cast<size_t>(k)]; }
    engine::ui::Button* getOkBtn() const { return okBtn; }
    engine::ui::Button* getQuitBtn() const { return quitBtn; }
    engine::ui::Button* getSpinAgainBtn() const { return spinAgainBtn; }

    // Second-draw weights in percent, by the first result.
    static constexpr std::array<std::array<int, BOXES>, BOXES> againTable{{
        {5, 90, 3, 2},
        {85, 5, 5, 5},
        {5, 90, 3, 2},
        {5, 90, 3, 2},
    }};

  private:
    void grantPrize(bool firstDraw);
    void convertBox();
    void finishDraw();
    void startLightChase();

    std::string unknownBallIcon;
    std::string ballBoxBg;
    int lastResultIndex = NO_DRAW_YET;
    int resultIndex = 0;
    int savedZOrder = -1;
    bool running = false;
    int cycles = 0;
    int totalFrames = 0;
    int frameCount = 0;
    int highlightIndex = 0;
    BallConfig* prizeBall = nullptr;

    std::array<int, BOXES> goldList{};
    std::array<int, BOXES> probabilityList{};
    engine::Node* lotteryPanel = nullptr;
    std::array<engine::Node*, BOXES> boxes{};
    std::array<engine::Node*, BOXES> highlights{};
    std::array<engine::Node*, BOXES> boxIcons{};
    std::array<engine::ui::Text*, BOXES> boxGoldTexts{};
    std::array<engine::ArmatureDisplay*, BOXES> selectAnims{};
    engine::ui::Button* okBtn = nullptr;
    engine::ui::Button* quitBtn = nullptr;
    engine::ui::Button* spinAgainBtn = nullptr;
    engine::ui::Text* goldText = nullptr;
};
