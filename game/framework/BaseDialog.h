#pragma once
// The base of every modal dialog: a node that a full-screen view shows over itself. It loads
// its widgets from the layout file its class names, dims what lies behind it with a background
// that may close it when tapped, opens and closes with short scale-and-fade animations, reports
// its entry, and takes the back key while it is the top dialog.
//
// Dialogs have no factory of their own: the opener creates one, runs init (for example through
// engine::createAutoreleased<PausedDialog>(), which destroys a dialog whose init fails), sets its
// result callback where it has one, and hands it to its layout's showDialog.

#include <string>

#include "game/framework/BaseView.h"

namespace engine::ui {
class Layout;
}

class BaseLayout;

class BaseDialog : public BaseView {
  public:
    static constexpr float ANIMATION_SECONDS = 0.24f;
    static constexpr uint8_t BG_OPACITY = 204;

    // Loads the layout, binds the widgets (initDialog) and builds the background (initBg).
    // False when the node cannot be made or the layout file cannot be loaded.
    bool init() override;
    void onEnter() override;

    // The layout file, e.g. "battle/treasure_dialog.csb".
    virtual std::string getCsbRes() const = 0;
    virtual void initBg();
    virtual void initDialog(engine::Node* root) = 0;
    // The open animation has ended.
    virtual void onShow() {}
    // Shows or hides another dialog through the same layout.
    virtual void showDialog(BaseDialog* dialog);
    virtual void hideDialog(BaseDialog* dialog);
    // Run by the layout's showDialog and hideDialog; openers never call them.
    virtual void show();
    virtual void hide();
    // Takes the back key and stays open.
    virtual bool onBackKeyReleased() { return true; }

    void setCanceledOnTouchOutside(bool canceled) { canceledOnTouchOutside = canceled; }
    bool isCanceledOnTouchOutside() const { return canceledOnTouchOutside; }
    BaseLayout* getBaseLayout() const { return baseLayout; }
    void setBaseLayout(BaseLayout* layout) { baseLayout = layout; }
    engine::Node* getRoot() const { return root; }
    engine::ui::Layout* getBgLayout() const { return bgLayout; }

  protected:
    engine::Node* root = nullptr;
    BaseLayout* baseLayout = nullptr;
    bool canceledOnTouchOutside = true;
    engine::ui::Layout* bgLayout = nullptr;

  private:
    void onBgClicked();
};
