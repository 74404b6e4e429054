// The pause dialog: the sound switch, continue, restart (hidden), main menu, shop, back key and
// its native ad.

#include "game/battle_dialogs/PausedDialog.h"

#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "engine/core/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/WidgetLookup.h"
#include "game/services/AudioManager.h"
#include "game/shop/ShopScene.h"

using namespace testsupport;
namespace ui = engine::ui;

namespace {

// The callback set by open() records each result in calls, lastCode and lastSender. open() does
// not reset them, so counts add up over several openings in one test, and -1 in lastCode means
// that no result has arrived yet.
class PausedDialogTest : public DialogFixture {
  protected:
    PausedDialog* open() {
        dialog = show<PausedDialog>([this](PausedDialog* d) {
            d->setCallback([this](engine::Ref* sender, int code) {
                ++calls;
                lastCode = code;
                lastSender = sender;
            });
        });
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    engine::Node* widget(const char* name) const {
        return ui::findChild(ui::findChild(dialog->getRoot(), "Image_bg"), name);
    }

    PausedDialog* dialog = nullptr;
    int calls = 0;
    int lastCode = -1;
    engine::Ref* lastSender = nullptr;
};

}  // namespace

TEST_F(PausedDialogTest, SoundSwitch) {
    struct Case {
        const char* name;
        bool enabledBefore;
        bool enabledAfter;
        bool clickHeard;
    } cases[] = {
        {"off to on plays the click once sound is back", false, true, true},
        {"on to off plays nothing", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The setting is made before the dialog opens, because the buttons must match it as soon
        // as it is up. One of the two is visible, and the tap goes to that one.
        AudioManager::getInstance()->setAudioEnabled(c.enabledBefore);
        open();
        EXPECT_EQ(dialog->getMusicBtn()->isVisible(), c.enabledBefore);
        EXPECT_EQ(dialog->getMusicDisableBtn()->isVisible(), !c.enabledBefore);
        clearSounds();
        tapNode(c.enabledBefore ? dialog->getMusicBtn() : dialog->getMusicDisableBtn());
        EXPECT_EQ(AudioManager::getInstance()->isAudioEnabled(), c.enabledAfter);
        EXPECT_EQ(dialog->getMusicBtn()->isVisible(), c.enabledAfter);
        EXPECT_EQ(dialog->getMusicDisableBtn()->isVisible(), !c.enabledAfter);
        // Turning the sound on gives exactly one click, so the setting has to change before the
        // click is played. Turning it off leaves the list empty.
        EXPECT_EQ(sounds(), c.clickHeard ? std::vector<std::string>{CLICK} : std::vector<std::string>{});
        EXPECT_TRUE(isOnStack(dialog));
        hostView->hideDialog(dialog);
        runFrames(30);
    }
}

TEST_F(PausedDialogTest, ContinueAndBackKeyCloseWithoutAResult) {
    for (bool byBackKey : {false, true}) {
        SCOPED_TRACE(byBackKey ? "back key" : "continue");
        open();
        EXPECT_FALSE(widget("Button_resart")->isVisible());
        EXPECT_FALSE(widget("Sprite_redbot")->isVisible());
        clearSounds();
        if (byBackKey) {
            backKey();
            EXPECT_TRUE(sounds().empty());
        } else {
            tapNode(widget("Button_continue"));
            EXPECT_EQ(sounds(), std::vector<std::string>{CLICK});
        }
        // The dialog is off the stack straight after the tap or key, but its node gets 30 frames
        // to leave the dialog layer before the child count is checked.
        EXPECT_FALSE(isOnStack(dialog));
        EXPECT_FALSE(hostView->isShowingDialog());
        EXPECT_EQ(ads()->getDialogNativePlacement(), AdPlayerManager::ID_NATIVE_AD_PAUSE_DIALOG);
        runFrames(30);
        EXPECT_EQ(hostView->getDialogLayer()->getChildrenCount(), 0u);
        // The count runs over both rounds, so a result from either way of closing would show here.
        EXPECT_EQ(calls, 0);
        // The key stays in the battle's scene.
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), base);
    }
}

TEST_F(PausedDialogTest, RestartGivesCodeOneAndAnEmptyCallbackIsSkipped) {
    open();
    // The restart button is hidden, so its handler is called directly instead of through a tap.
    dialog->restartBtnCallback();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(lastCode, PausedDialog::CODE_RESTART);
    EXPECT_EQ(lastSender, dialog);
    EXPECT_FALSE(isOnStack(dialog));
    runFrames(30);

    // No setup function is passed, so this dialog has no callback, and the handler must still
    // close it.
    auto* bare = show<PausedDialog>();
    bare->restartBtnCallback();
    EXPECT_FALSE(isOnStack(bare));
}

TEST_F(PausedDialogTest, MainMenuLeavesTheSceneWithTheDialogOnIt) {
    open();
    tapNode(widget("Button_main"));
    // Going to the main menu does not close the dialog; it leaves together with the scene. The
    // button itself therefore has to hide the native ad, once, and this is checked before any
    // further frame runs.
    EXPECT_TRUE(isOnStack(dialog));
    const auto hidden = host.argsOf("hideDialogNativeAd");
    ASSERT_EQ(hidden.size(), 1u);
    runFrames(2);
    EXPECT_NE(engine::Director::getInstance()->getRunningScene(), base);
    EXPECT_EQ(calls, 0);
}

TEST_F(PausedDialogTest, ShopIsPushedAndTheDialogCloses) {
    open();
    tapNode(widget("Button_shop"));
    EXPECT_FALSE(isOnStack(dialog));
    // The shop is pushed over the battle scene and does not replace it, so popScene() below brings
    // back the same base scene, with no dialog left on its view.
    runFrames(30);
    EXPECT_NE(dynamic_cast<ShopScene*>(engine::Director::getInstance()->getRunningScene()), nullptr);
    engine::Director::getInstance()->popScene();
    runFrames(2);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), base);
    EXPECT_FALSE(hostView->isShowingDialog());
}
