/*
 * Runs the card in two phases, kept apart by animDone. initDialog looks up the widgets, builds the
 * message and hides the texts; onShow then starts the sound and the animation. playAnim leads to
 * onAnimComplete, either through the armature's completion listener or directly when nothing can
 * be played. onAnimComplete reveals the texts and sets animDone, without which
 * contentClickCallback ignores taps. initDialog has to run first, because the later steps use the
 * widgets it stores without checking them.
 */
#include "game/battle_dialogs/BallTipsDialog.h"

#include "engine/armature/ArmatureDisplay.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "game/battle_dialogs/DialogSupport.h"
#include "game/framework/DialogClose.h"
#include "game/framework/ScreenArmature.h"
#include "game/services/AudioManager.h"
#include "game/services/LanguageManager.h"
#include "game/state/BattleStatusManager.h"
#include "game/state/StartLevelConfig.h"
#include "game/state/StateUtil.h"

namespace ui = engine::ui;

namespace {
const char* const FONT = "lang/tivok_01.ttf";

ui::RichElementText element(int tag, const engine::Color3B& color, float size, std::string text) {
    ui::RichElementText e;
    e.tag = tag;
    e.color = color;
    e.opacity = 255;
    e.text = std::move(text);
    e.fontFile = FONT;
    e.fontSize = size;
    return e;
}
}  // namespace

BallTipsDialog::~BallTipsDialog() = default;

// Cuts at the first match only: "start with 5 balls" and "5" give "start with ", "5" and " balls".
// When the count does not occur, for instance in a translation without the number, the whole
// message lands in the prefix and the other parts stay empty, so no text is lost.
BallTipsDialog::Message BallTipsDialog::splitMessage(const std::string& message, const std::string& count) {
    const size_t at = message.find(count);
    if (at == std::string::npos) return {message, "", ""};
    return {message.substr(0, at), count, message.substr(at + count.size())};
}

void BallTipsDialog::initDialog(engine::Node* rootNode) {
    BattleStatusManager* state = BattleStatusManager::getInstance();
    LanguageManager* lang = LanguageManager::getInstance();
    levelConfig = state->getNextStartLevelConfig();

    content = ui::findChild(rootNode, "Panel_content");
    beatText = ui::findChild<ui::Text>(content, "Text_beat");
    playersText = ui::findChild<ui::Text>(content, "Text_players");
    okText = ui::findChild<ui::Text>(content, "Text_ok");
    tipsPanel = ui::findChild(content, "Panel_tips");
    animDone = false;

    beatText->setString(lang->getText("BEAT"));
    playersText->setString(lang->getText("Of the players"));
    okText->setString(lang->getText("OK"));

    // A new battle at start level n starts with n + 1 balls.
    const int balls = stateutil::saturatingAdd(
        levelConfig != nullptr ? levelConfig->getBalls() : state->getStartLevel(), 1);
    const std::string count = std::to_string(balls);
    const int row = state->getRowIndex();
    // Both conditions are needed for the "without reviving" wording: the row must equal the master
    // level and the master chance must still be set. Both patterns take the row first and the
    // balls second, so one argument order serves either.
    const bool master = row == state->getMasterLevel() && state->getMasterChance();
    const std::string message =
        master ? lang->getText(
                     "Awesome! you have reached %d levels without reviving.As a bonus, you start with  %d "
                     "balls in a new game from now.",
                     row, balls)
               : lang->getText(
                     "Awesome! you have reached %d levels.As a bonus, you start with  %d balls in a new "
                     "game from now.",
                     row, balls);
    const Message parts = splitMessage(message, count);

    const engine::Color3B blue(87, 232, 254);
    messageText = ui::RichText::create();
    // The three elements are pushed in reading order. Prefix and suffix share colour, size and
    // tag; the count between them differs in all three.
    messageText->pushBackElement(element(1, blue, 33.0f, parts.prefix));
    messageText->pushBackElement(element(2, engine::Color3B(252, 232, 64), 40.0f, parts.count));
    messageText->pushBackElement(element(1, blue, 33.0f, parts.suffix));
    messageText->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    messageText->setPosition(0.0f, 0.0f);
    // The text takes the panel's size instead of fitting itself to its content, so adapting is
    // turned off before the size is set.
    messageText->ignoreContentAdaptWithSize(false);
    messageText->setContentSize(tipsPanel->getContentSize());
    tipsPanel->addChild(messageText);

    okText->setVisible(false);
    beatText->setVisible(false);
    playersText->setVisible(false);
    tipsPanel->setVisible(false);

    setCanceledOnTouchOutside(false);
    // content is held as a plain node, and only a widget can take a click listener. With another
    // node type the card gets no tap handler here.
    if (auto* touchable = dynamic_cast<ui::Widget*>(content)) {
        touchable->addClickEventListener([this](engine::Ref*) { contentClickCallback(); });
    }
}

// Coming back on stage before the animation has ended starts it over with a fresh armature, so
// that a completion can still arrive and unlock the card. On a first entry without an armature, or
// once animDone is set, nothing is replayed.
void BallTipsDialog::onEnter() {
    BaseDialog::onEnter();
    if (addBallArmature != nullptr && !animDone) {
        addBallArmature->removeFromParent();
        addBallArmature = nullptr;
        playAnim();
    }
}

void BallTipsDialog::onShow() {
    AudioManager::getInstance()->playApplause();
    playAnim();
}

void BallTipsDialog::playAnim() {
    addBallArmature = screenanim::addArmature(content, ARMATURE, engine::Vec2::ANCHOR_TOP_LEFT,
                                              engine::Vec2(0.0f, content->getContentSize().height), -1);
    // The checks run left to right, so play is reached only with both an armature and a level
    // config. A missing one, or a play that returns false, counts as not playing.
    const bool playing = addBallArmature != nullptr && levelConfig != nullptr &&
                         addBallArmature->getAnimation()->play(levelConfig->getFirstAnim(), 1);
    if (!playing) {
        // Nothing to wait for: the texts show at once and the card can be closed.
        onAnimComplete();
        return;
    }
    addBallArmature->addCompleteListener([this](const std::string&) { onAnimComplete(); });
}

void BallTipsDialog::onAnimComplete() {
    animDone = true;
    okText->setVisible(true);
    beatText->setVisible(true);
    playersText->setVisible(true);
    tipsPanel->setVisible(true);
}

void BallTipsDialog::contentClickCallback() {
    if (!animDone) return;
    dialogs::close(this);
}
