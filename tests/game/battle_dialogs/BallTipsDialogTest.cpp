// The start-level bonus card: its message with the ball count picked out, the master variant,
// and closing only once the add-ball animation has ended.

#include "game/battle_dialogs/BallTipsDialog.h"

#include <climits>

#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "engine/armature/ArmatureDisplay.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "game/state/StartLevelConfig.h"
#include "support/state/SavedBattleText.h"

using namespace testsupport;
namespace ui = engine::ui;

namespace {

// Shows the bonus card for a chosen row and reads back what the player would see. open() loads the
// battle state first and then shows the card, so the message is built from that row and chance.
// The helpers then work on the card opened last. Tests that need another store, other resources or
// a look at the first frame set these up before or instead of open().
class BallTipsDialogTest : public DialogFixture {
  protected:
    BallTipsDialog* open(int row, bool masterChance) {
        EXPECT_TRUE(state()->parseBattleStatus(battleAtText(row, false, 5)));
        // Set after parsing, so the value given here is the one that stands when the card is
        // built.
        state()->setMasterChance(masterChance);
        dialog = show<BallTipsDialog>();
        // Not an ASSERT, because those can return only from void functions.
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    engine::Node* widget(const char* name) const {
        return ui::findChild(dialog->getRoot(), "Panel_content")->getChildByName(name);
    }
    std::string message() const {
        std::string all;
        for (const auto& e : dialog->getMessageText()->getElements()) all += e.text;
        return all;
    }

    BallTipsDialog* dialog = nullptr;
};

}  // namespace

// Splitting needs no dialog, hence a plain TEST. When the count isn't found, the whole message
// becomes the prefix and both other parts stay empty, so joining the three parts gives back the
// message in every case.
TEST(BallTipsMessage, SplitsAtTheFirstOccurrenceOfTheCount) {
    struct Case {
        const char* message;
        const char* count;
        const char* prefix;
        const char* suffix;
    } cases[] = {
        {"reached 30 levels, start with  21 balls", "21", "reached 30 levels, start with  ", " balls"},
        // The row holds the count's digits first: the highlight moves there, the text reads the same.
        {"reached 121 levels, start with  21 balls", "21", "reached 1", " levels, start with  21 balls"},
        {"no count here", "21", "no count here", ""},
    };
    for (const auto& c : cases) {
        const BallTipsDialog::Message m = BallTipsDialog::splitMessage(c.message, c.count);
        EXPECT_EQ(m.prefix, c.prefix) << c.message;
        EXPECT_EQ(m.suffix, c.suffix) << c.message;
        EXPECT_EQ(m.prefix + m.count + m.suffix, c.message);
    }
}

// The master wording needs both the master row and the chance: row 30 with the chance kept still
// gets the ordinary text, and so does row 140 without it.
TEST_F(BallTipsDialogTest, MessageAndItsHighlightedCount) {
    struct Case {
        const char* name;
        int row;
        bool masterChance;
        bool master;
    } cases[] = {
        {"ordinary milestone", 30, true, false},
        {"master level with the chance kept", 140, true, true},
        {"master level after a revival screen", 140, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.row, c.masterChance);
        const StartLevelConfig* milestone = state()->getNextStartLevelConfig();
        // There is no next milestone past the last one, so this stops the test before the pointer
        // is used.
        ASSERT_NE(milestone, nullptr);
        // The card shows one ball more than the milestone's own figure.
        const std::string count = std::to_string(milestone->getBalls() + 1);
        const std::string expected = (c.master ? "Awesome! you have reached " + std::to_string(c.row) +
                                                     " levels without reviving.As a bonus, you start with  "
                                               : "Awesome! you have reached " + std::to_string(c.row) +
                                                     " levels.As a bonus, you start with  ") +
                                     count + " balls in a new game from now.";
        EXPECT_EQ(message(), expected);
        const auto& elements = dialog->getMessageText()->getElements();
        ASSERT_EQ(elements.size(), 3u);
        EXPECT_EQ(elements[1].text, count);
        EXPECT_EQ(elements[1].tag, 2);
        EXPECT_EQ(elements[1].fontSize, 40.0f);
        EXPECT_EQ(elements[1].color, engine::Color3B(252, 232, 64));
        EXPECT_EQ(elements[0].fontSize, 33.0f);
        EXPECT_EQ(elements[2].color, engine::Color3B(87, 232, 254));
        // Each case opens its own card, so this one is taken down and given time to go first.
        hostView->hideDialog(dialog);
        runFrames(30);
    }
}

// Past the last milestone the count is the stored start level plus one; a broken store's start
// level at the top of the int range stays there.
TEST_F(BallTipsDialogTest, CountPastTheLastMilestoneStopsAtTheTopOfTheIntRange) {
    // Adding one to INT_MAX would overflow a signed int, which is undefined behaviour. The value
    // is stored before relaunch() so that the state starts from it.
    engine::UserDefault::getInstance().setIntegerForKey("START_LEVEL", INT_MAX);
    relaunch();
    state()->setNextStartLevelEndConfig();
    state()->updateNextStartLevelConfig();
    ASSERT_EQ(state()->getNextStartLevelConfig(), nullptr);
    open(30, true);
    EXPECT_EQ(dialog->getMessageText()->getElements().at(1).text, "2147483647");
}

TEST_F(BallTipsDialogTest, ClosesOnATapOnlyOnceTheAnimationHasEnded) {
    open(30, true);
    ASSERT_NE(dialog->getAddBallArmature(), nullptr);
    EXPECT_EQ(dialog->getAddBallArmature()->getAnimation()->getLastAnimationName(), "jiaqiu_25");
    EXPECT_FALSE(dialog->isAnimDone());
    EXPECT_FALSE(widget("Text_ok")->isVisible());
    EXPECT_FALSE(widget("Panel_tips")->isVisible());
    // A tap on the card, the back key and a tap near the canvas corner are each tried while the
    // animation runs, and none may close it.
    tapNode(widget("Text_beat"));
    backKey();
    tap(engine::Vec2(10.0f, 10.0f));
    EXPECT_TRUE(isOnStack(dialog));
    // 600 frames leave ample room for the animation; the assert after it keeps the closing tap
    // from being tested too early.
    runFrames(600);
    ASSERT_TRUE(dialog->isAnimDone());
    for (const char* name : {"Text_ok", "Text_beat", "Text_players", "Panel_tips"}) {
        EXPECT_TRUE(widget(name)->isVisible()) << name;
    }
    tapNode(widget("Text_beat"));
    EXPECT_FALSE(isOnStack(dialog));
}

// Shows the card by hand because show() runs the opening frames itself, which would hide that the
// sound isn't played at once. After those frames the applause must be the only sound.
TEST_F(BallTipsDialogTest, ApplauseWhenTheOpenAnimationEnds) {
    EXPECT_TRUE(state()->parseBattleStatus(battleAtText(30, false, 5)));
    auto* card = engine::createAutoreleased<BallTipsDialog>();
    hostView->showDialog(card);
    EXPECT_TRUE(sounds().empty());
    runFrames(OPEN_FRAMES);
    EXPECT_EQ(sounds(), std::vector<std::string>{"music/applause.mp3"});
}

TEST_F(BallTipsDialogTest, WithoutTheMilestonesAnimationTheCardCanStillBeClosed) {
    // A milestone table naming an animation the add-ball armature does not have.
    useResources("state");
    // Added after the switch of resources so that the game's own files, such as the card's layout,
    // can still be found.
    engine::FileUtils::getInstance().addSearchPath(TIVOK_RES_DIR);
    relaunch();
    open(30, true);
    // With no animation to wait for, the card must count as done at once. Taps are ignored until
    // then, so it could otherwise never be closed.
    EXPECT_TRUE(dialog->isAnimDone());
    EXPECT_TRUE(widget("Text_ok")->isVisible());
    tapNode(widget("Text_beat"));
    EXPECT_FALSE(isOnStack(dialog));
}
