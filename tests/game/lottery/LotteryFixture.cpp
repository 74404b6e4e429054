/*
 * Builds the remote settings a lottery dialog reads, opens the dialog with a scripted draw and
 * steps frames until the wheel reaches a wanted state. The prize list must be set before the
 * player state is first used, and numbers are pushed to the draw before the spin that takes them.
 * The waiting helpers watch only the dialog's status and give up at a frame limit.
 */
#include "LotteryFixture.h"

namespace testsupport {

void LotteryFixture::SetUp() {
    ScreenFixture::SetUp();
    host.longs["lottery_time"] = 14400;
}

void LotteryFixture::usePrizes(const std::vector<Prize>& prizes) {
    std::string json = "[";
    for (size_t i = 0; i < prizes.size(); ++i) {
        if (i > 0) json += ",";
        // Ids count from 1 and the numbers are written as quoted strings. Keys go in unescaped, so
        // they must not contain quotes or backslashes.
        json += "{\"id\":\"" + std::to_string(i + 1) + "\",\"key\":\"" + prizes[i].key + "\",\"count\":\"" +
                std::to_string(prizes[i].count) + "\",\"probability\":\"" +
                std::to_string(prizes[i].probability) + "\"}";
    }
    host.strings["vip_lottery_setting"] = json + "]";
}

void LotteryFixture::useNineSectors() {
    const char* keys[] = {"PROPS_ROLLBACK", "PROPS_REFLECTION", "GOLD"};
    std::vector<Prize> prizes;
    // Kinds repeat every three sectors and counts rise from 1 to 9, so sector 5 holds 6 gold. The
    // weights add up to 99, which leaves 100 without a prize.
    for (int k = 0; k < 9; ++k) prizes.push_back({keys[k % 3], k + 1, 11});
    usePrizes(prizes);
}

LotteryDialog* LotteryFixture::openLottery(int type) {
    auto* dialog = engine::createAutoreleased<LotteryDialog>();
    if (dialog == nullptr) return nullptr;
    // The draw captures this fixture, so the dialog must not spin after the fixture is gone.
    dialog->setRandomDraw([this](int lo, int hi) { return draw(lo, hi); });
    dialog->setType(type);
    showOnHost(dialog);
    return dialog;
}

bool LotteryFixture::finishSpin(LotteryDialog* dialog, int limit) {
    // Waiting for the stop animation first matters: a status other than that one is also true
    // before the wheel has stopped.
    if (!runUntil([dialog] { return dialog->getStatus() == LotteryDialog::STATUS_PLAY_STOP_ANIM; }, limit)) {
        return false;
    }
    return runUntil([dialog] { return dialog->getStatus() != LotteryDialog::STATUS_PLAY_STOP_ANIM; }, limit);
}

int LotteryFixture::framesUntilStop(LotteryDialog* dialog, int limit) {
    int frames = 0;
    // A result equal to the limit can mean that the wheel never stopped.
    while (dialog->getStatus() == LotteryDialog::STATUS_START && frames < limit) {
        runFrames(1);
        ++frames;
    }
    return frames;
}

std::string LotteryFixture::text(LotteryDialog* dialog, const std::string& name) {
    auto* label = dynamic_cast<engine::ui::Text*>(widget(dialog, name));
    // A missing label yields a telling text, so the comparison fails readably instead of crashing.
    return label != nullptr ? label->getString() : "<no text " + name + ">";
}

bool LotteryFixture::shown(LotteryDialog* dialog, const std::string& name) {
    engine::Node* node = widget(dialog, name);
    return node != nullptr && node->isVisible();
}

}  // namespace testsupport
