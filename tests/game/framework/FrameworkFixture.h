#pragma once
// A running BaseScene over the player-state fixture (fake host, scratch store, manual clock),
// with the small layouts of tests/fixtures/framework, and test views and dialogs that count
// what happens to them.

#include <string>

#include "engine/core/EventDispatcher.h"
#include "game/framework/BaseDialog.h"
#include "game/framework/BaseLayout.h"
#include "game/framework/BaseScene.h"
#include "support/state/PlayerStateFixture.h"

namespace testsupport {

class TestLayout : public BaseLayout {
  public:
    // An initialised, autoreleased layout; `alive` is cleared when it is destroyed.
    static TestLayout* make(const std::string& name, bool* alive = nullptr);
    ~TestLayout() override;
    std::string getViewName() const override { return name; }
    bool onBackKeyReleased() override { return takesBackKey || BaseLayout::onBackKeyReleased(); }
    void onDialogHided(BaseDialog* dialog) override {
        ++dialogsHidden;
        BaseLayout::onDialogHided(dialog);
    }

    std::string name;
    bool takesBackKey = false;
    int dialogsHidden = 0;
    bool* alive = nullptr;
};

class TestDialog : public BaseDialog {
  public:
    static TestDialog* make(const std::string& name = "TestDialog");
    std::string getViewName() const override { return name; }
    std::string getCsbRes() const override { return "test/test_dialog.csb"; }
    void initDialog(engine::Node* root) override { content = root->getChildByName("Panel_content"); }
    void onShow() override { ++shown; }

    std::string name;
    engine::Node* content = nullptr;
    int shown = 0;
};

class FrameworkFixture : public PlayerStateFixture {
  protected:
    void SetUp() override;
    BaseScene* base = nullptr;

    // Sends a tap (began and ended) at a point in design coordinates.
    void tap(const engine::Vec2& point);
    void backKey();
    // The "id" of every report of the event, in order.
    std::vector<std::string> reportedIds(const std::string& event) const;
};

}  // namespace testsupport
