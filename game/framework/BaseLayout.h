#pragma once
// The base of the full-screen views. It holds the dialogs shown over it (showing or hiding one
// takes effect at once), passes the back key to the top dialog, reports its own entry, and
// plays the gold-gain animation.

#include <vector>

#include "game/framework/BaseView.h"

namespace engine::ui {
class Text;
}

class BaseDialog;
class BaseScene;

class BaseLayout : public BaseView {
  public:
    static constexpr int Z_DIALOG_LAYER = 990;
    static constexpr int Z_GOLD_ANIM = 1000;
    static constexpr int TAG_GOLD_ANIM = 1;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    virtual void onDialogShowed(BaseDialog* dialog) {}
    virtual void onDialogHided(BaseDialog* dialog) {}
    // Forward to the running scene.
    virtual void pushView(BaseLayout* layout);
    virtual void popView();
    // The top dialog's answer; false without one.
    virtual bool onBackKeyReleased();
    virtual void showDialog(BaseDialog* dialog);
    virtual void hideDialog(BaseDialog* dialog);
    // A dialog in its close animation no longer counts.
    virtual bool isShowingDialog();
    // Posts the animation to the next scheduler tick; the layout and the label are kept alive
    // until it has run.
    virtual void showGoldAnim(int delta, engine::ui::Text* goldLabel);

    BaseScene* getBaseScene() const;
    BaseDialog* getTopDialog() const { return topDialog; }
    const std::vector<BaseDialog*>& getDialogs() const { return dialogs; }
    engine::Node* getDialogLayer() const { return dialogLayer; }

    // The text of a gold change: "+0", "+5", "-20".
    static std::string goldDeltaText(int delta);

  protected:
    engine::Node* dialogLayer = nullptr;
    std::vector<BaseDialog*> dialogs;
    BaseDialog* topDialog = nullptr;

  private:
    void playGoldAnim(int delta, engine::ui::Text* goldLabel);
};
