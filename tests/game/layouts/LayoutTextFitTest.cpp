// Every text of every screen layout stays inside its parent box or button in each of the six
// languages, holding what the game writes into it: the translated texts and the longest values
// it shows (gold, scores, counts, prices, timers), and none is fitted below 70% of its size. The layouts' own
// texts are checked as they load. Hidden texts count too: the code shows them later in the same place. And
// what is drawn over or beside texts keeps off them: the shop's coin piles, the 30-day pack's glow and the
// gold gain rising over the revival screen.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LayoutTestSupport.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDisplay.h"
#include "engine/armature/ArmatureFactory.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/FontCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/ActionTimeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/services/LanguageManager.h"

using namespace engine;
using namespace layouttest;

namespace {

// Each code becomes part of a file name in useLanguage(), such as lang/ja_text.json.
const char* const LANGUAGES[] = {"en", "ja", "ru", "pt", "es", "tr"};

// The longest values the screens show. Gold is held in an int: up to 2,147,483,647. Rows and scores stay
// below 10000, balls below 1000; milestones lie fewer than 100 rows apart; a prop counter shows "..." above
// 99; prices and rewards have at most four digits; the timers count down from less than a day.
constexpr int GOLD = 2147483647;
// Serves the scores and also the level count in the ball tips message.
constexpr int SCORE = 9999;
constexpr int ROWS_TO_GO = 99;
constexpr int PRICE = 9999;
constexpr int REWARD = 9999;
constexpr int LASER_DAYS = 99;
// Used as it stands where a bare timer is shown. The lottery's countdown is built from 23, 59 and
// 59 through its translated format.
const char* const TIMER = "23:59:59";

using Texts = std::vector<std::string>;
using TextsFor = std::function<Texts(const LanguageManager&)>;

// A text the game sets: the widget at a name path below the layout's root, and every text it
// may show there.
struct SetText {
    // Has to match a name in allLayouts() exactly. The test checks this first, because a misspelt
    // entry would match no layout and so be skipped in silence.
    const char* layout;
    // Has to lead to a ui::Text, whatever the node is called: entries ending in Button_ok are held
    // to that too. Anything else is reported as a failure.
    const char* path;
    // A function and not a list, because the translations depend on the language loaded when it is
    // called. It has to return at least one text: the first is taken without a check, and the
    // others get a tree of their own.
    TextsFor texts;
};

// A rich text the game builds in a holder panel, sized to the panel: its runs' texts and sizes.
struct RichRun {
    // The text of one run. Runs follow each other without a break, so spaces between them have to
    // be part of the texts.
    std::string text;
    float fontSize;
};
struct SetRichText {
    // Used directly to load a tree, so unlike the layout of a SetText it is not compared with
    // allLayouts().
    const char* layout;
    // Name path of the panel whose size the rich text takes on and has to stay within.
    const char* holder;
    std::function<std::vector<RichRun>(const LanguageManager&)> runs;
};

// Plain digits without grouping, so GOLD is seven characters wide.
std::string number(int n) {
    return std::to_string(n);
}

// For texts that are not translated. The lambdas using it ignore the language manager and give the
// same strings in all six languages.
Texts plain(std::initializer_list<std::string> texts) {
    return Texts(texts);
}

// Built once and kept for the whole run. Switching the language still works, because the table
// holds functions that are called anew for each language and not finished texts.
const std::vector<SetText>& setTexts() {
    using L = const LanguageManager&;
    // The lambdas capture this string by value. The table outlives the function call, so a
    // captured reference would be left pointing at a dead local.
    const std::string gold = number(GOLD);
    static const std::vector<SetText> all = {
        // The battle board and its top bar.
        {"battle/battle.csb", "Panel_content/Panel_ball/Text_total_balls", [](L) { return plain({"x999"}); }},
        {"battle/battle.csb", "Panel_content/Panel_ball/Text_recycled_balls",
         [](L) { return plain({"x999"}); }},
        {"battle/battle.csb", "Panel_content/Panel_box_bg/Text_tips",
         [](L l) { return Texts{l.getText("choose the right angle to launch to eliminate more blockes")}; }},
        {"battle/battle.csb",
         "Panel_content/Panel_box_bg/Panel_reflections/Sprite_reflections/Text_reflections",
         [](L l) {
             // Two texts for one widget: a translated count of days, and a bare timer. Each has to
             // fit by itself, since either may be the wider one in a given language.
             return Texts{l.getText("%d days", LASER_DAYS), TIMER};
         }},
        {"battle/battle.csb", "Panel_content/Panel_box_bg/Image_flash_sale/Text_countdown",
         [](L) { return plain({TIMER}); }},
        {"battle/battle.csb", "Panel_content/Panel_hammer/shuliangdikuang_9/Text_number",
         [](L) {
             // Both strings are tried because they differ in width and the font decides which
             // needs more room. The rollback and reflection counters below repeat the pair.
             return plain({"99", "..."});
         }},
        {"battle/battle.csb", "Panel_content/Panel_rollback/shuliangdikuang_9/Text_number",
         [](L) {
             return plain({"99", "..."});
         }},
        {"battle/battle.csb", "Panel_content/Panel_reflection/shuliangdikuang_9/Text_number",
         [](L) {
             return plain({"99", "..."});
         }},
        {"battle/battle_top.csb", "Text_score", [](L) { return plain({number(SCORE)}); }},
        {"battle/battle_top.csb", "Text_best_score", [](L) { return plain({number(SCORE)}); }},
        {"battle/battle_top.csb", "Text_best_title", [](L l) { return Texts{l.getText("BEST")}; }},
        {"battle/battle_top.csb", "Text_gold", [gold](L) { return plain({gold}); }},
        {"battle/battle_top.csb", "Panel_gift/Text_gift_tips",
         [](L l) { return Texts{l.getText("%d more to get", ROWS_TO_GO)}; }},
        {"battle/battle_top.csb", "Panel_lottery/Text_lottery_tips",
         [](L l) { return Texts{l.getText("%d more to get", ROWS_TO_GO)}; }},
        {"battle/battle_top.csb", "Panel_triumph/Text_triumph_tips",
         [](L l) { return Texts{l.getText("%d more to get triumph", ROWS_TO_GO)}; }},

        // The battle's dialogs.
        {"battle/paused_dialog.csb", "Image_bg/Button_continue/Text_title",
         [](L l) { return Texts{l.getText("CONTINUE")}; }},
        {"battle/guide_line_dialog.csb", "Panel_content/Text_tips",
         [](L l) {
             return Texts{l.getText("Think the laser sight is helpful? You can purchase it in the store.")};
         }},
        {"battle/speed_tips_dialog.csb", "Panel_content/Panel_top/Text_title",
         [](L l) { return Texts{l.getText("TIPS")}; }},
        {"battle/speed_tips_dialog.csb", "Panel_content/Text_tips_1",
         [](L l) { return Texts{l.getText("The higher speed will save your time, now you can only use")}; }},
        {"battle/speed_tips_dialog.csb", "Panel_content/Button_ad/Text_title",
         [](L l) { return Texts{l.getText("GET NOW")}; }},
        {"battle/speed_tips_dialog.csb", "Panel_content/Button_ok",
         [](L l) { return Texts{l.getText("No,Thanks!")}; }},
        {"battle/max_speed_dialog.csb", "Panel_content/Panel_top/Text_title",
         [](L l) { return Texts{l.getText("CONGRATULATIONS")}; }},
        {"battle/max_speed_dialog.csb", "Panel_content/Text_tips",
         [](L l) { return Texts{l.getText("you unlock the highest Speed!")}; }},
        {"battle/battle_first.csb", "Image_bg/Text_title", [](L l) { return Texts{l.getText("WELCOME")}; }},
        {"battle/battle_first.csb", "Image_bg/Text_content",
         [](L l) { return Texts{l.getText("Here is your starting gift")}; }},
        {"battle/battle_first.csb", "Image_bg/Text_gold", [](L) { return plain({"X20"}); }},
        {"battle/hammer_attention_dialog.csb", "Image_bg/Panel_top/Text_title",
         [](L l) { return Texts{l.getText("ATTENTION")}; }},
        {"battle/hammer_attention_dialog.csb", "Image_bg/Text_content",
         [](L l) {
             return Texts{l.getText("It is not the best time to use Hammer, are you sure to do this?")};
         }},
        {"battle/hammer_attention_dialog.csb", "Image_bg/Button_no/Text_title",
         [](L l) { return Texts{l.getText("NO")}; }},
        {"battle/hammer_attention_dialog.csb", "Image_bg/Button_use_it/Text_title",
         [](L l) { return Texts{l.getText("USE IT")}; }},
        {"battle/treasure_dialog.csb", "Panel_bg/Sprite_gold/Text_goldnumber",
         [](L) { return plain({"+" + number(REWARD)}); }},
        {"battle/gift_double_dialog.csb", "Panel_bg/Text_number",
         [](L) { return plain({"+" + number(REWARD)}); }},
        {"battle/gift_double_dialog.csb", "Panel_bg/Button_watchAdd/Text_gold",
         [](L) { return plain({"+" + number(REWARD)}); }},
        {"battle/gift_double_dialog.csb", "Panel_bg/Button_double/Text_multiple",
         [](L) { return plain({"x 900%"}); }},
        {"battle/ball_tips_dialog.csb", "Panel_content/Text_beat",
         [](L l) { return Texts{l.getText("BEAT")}; }},
        {"battle/ball_tips_dialog.csb", "Panel_content/Text_players",
         [](L l) { return Texts{l.getText("Of the players")}; }},
        {"battle/ball_tips_dialog.csb", "Panel_content/Text_ok", [](L l) { return Texts{l.getText("OK")}; }},

        // The end of a run.
        {"revival/battle_revival.csb", "Panel_content/Text_gold", [gold](L) { return plain({gold}); }},
        {"revival/battle_revival.csb", "Panel_content/Text_score", [](L) { return plain({number(SCORE)}); }},
        {"revival/battle_revival.csb", "Panel_content/Panel_best_score/Text_best_score",
         [](L l) { return Texts{l.getText("BEST %d", SCORE)}; }},
        {"revival/battle_revival.csb", "Panel_content/Text_gift_tips",
         [](L l) {
             // Two separate messages for the same place, so the second is laid out in a tree of
             // its own and not appended to the first.
             return Texts{l.getText("%d MORE TO GET", ROWS_TO_GO), l.getText("Continue to get")};
         }},
        {"revival/battle_revival.csb", "Panel_content/Button_watch_ad/Text_title_1",
         [](L l) { return Texts{l.getText("REMOVE 5 LINES")}; }},
        {"revival/battle_revival.csb", "Panel_content/Button_watch_ad/Text_title_2",
         [](L l) { return Texts{l.getText("CONTINUE")}; }},
        {"revival/battle_revival.csb", "Panel_content/Button_watch_ad/Text_gold_cost",
         [](L) { return plain({number(PRICE)}); }},
        {"revival/battle_revival.csb", "Panel_content/Button_watch_ad_vip_cost/Text_gold_cost",
         [](L) { return plain({number(PRICE)}); }},
        {"revival/battle_revival.csb", "Panel_content/Button_watch_ad_vip/Text_free",
         [](L) { return plain({"Free x 10"}); }},
        {"revival/battle_revival.csb", "Panel_content/Text_vip_free_timer", [](L) { return plain({TIMER}); }},
        {"revival/battle_result.csb", "Panel_content/Button_resume/Text_title",
         [](L l) { return Texts{l.getText("CONTINUE")}; }},
        {"revival/battle_result.csb", "Panel_content/Text_score", [](L) { return plain({number(SCORE)}); }},
        {"revival/battle_result.csb", "Panel_content/Panel_best_score/Text_best_score",
         [](L l) { return Texts{l.getText("BEST %d", SCORE)}; }},
        {"revival/battle_result.csb", "Panel_content/Text_gold", [gold](L) { return plain({gold}); }},
        {"revival/battle_result.csb", "Panel_content/Text_gift_tips",
         [](L l) {
             // The key in lower case differs from the "%d MORE TO GET" of the revival screen, so
             // the two can have different translations and each is measured on its own screen.
             return Texts{l.getText("%d more to get", ROWS_TO_GO), l.getText("Continue to get")};
         }},
        {"revival/rivival_drawing.csb", "Lottery_panel_bg/Button_spin_again/text_spin_again",
         [](L l) { return Texts{l.getText("SPIN AGAIN")}; }},
        {"revival/rivival_drawing.csb", "Lottery_panel_bg/Text_gold", [gold](L) { return plain({gold}); }},
        {"revival/rivival_drawing.csb", "Lottery_panel_bg/Lottery_box_1/Text_gold",
         [](L) {
             // The four boxes show either an amount or the word Ball, which is written here
             // without a translation. Each box has its own entry, since a layout may give them
             // different sizes.
             return plain({"+" + number(REWARD), "Ball"});
         }},
        {"revival/rivival_drawing.csb", "Lottery_panel_bg/Lottery_box_2/Text_gold",
         [](L) {
             return plain({"+" + number(REWARD), "Ball"});
         }},
        {"revival/rivival_drawing.csb", "Lottery_panel_bg/Lottery_box_3/Text_gold",
         [](L) {
             return plain({"+" + number(REWARD), "Ball"});
         }},
        {"revival/rivival_drawing.csb", "Lottery_panel_bg/Lottery_box_4/Text_gold",
         [](L) {
             return plain({"+" + number(REWARD), "Ball"});
         }},

        // Menus, shop and offers.
        {"main/main.csb", "Panel_content/Text_gold", [gold](L) { return plain({gold}); }},
        {"main/main.csb", "Panel_content/Image_flash_sale/Text_countdown", [](L) { return plain({TIMER}); }},
        {"main/quit_dialog.csb", "Image_bg/Text_content",
         [](L l) { return Texts{l.getText("Do you want to quit the game?")}; }},
        {"shop/shop.csb", "Panel_content/Panel_top/Text_gold", [gold](L) { return plain({gold}); }},
        {"shop/shop.csb", "Panel_content/Panel_top/Text_title", [](L l) { return Texts{l.getText("SHOP")}; }},
        {"shop/ball_item.csb", "Panel_1/Image_bg/Panel_price/Text_price",
         [](L) { return plain({number(PRICE)}); }},
        {"shop/ball_item.csb", "Panel_2/Image_bg/Panel_price/Text_price",
         [](L) { return plain({number(PRICE)}); }},
        {"shop/ball_item.csb", "Panel_3/Image_bg/Panel_price/Text_price",
         [](L) { return plain({number(PRICE)}); }},
        {"shop/ball_item.csb", "Panel_1/Text_cost", [](L) { return plain({"-" + number(PRICE)}); }},
        {"shop/ball_item.csb", "Panel_2/Text_cost", [](L) { return plain({"-" + number(PRICE)}); }},
        {"shop/ball_item.csb", "Panel_3/Text_cost", [](L) { return plain({"-" + number(PRICE)}); }},
        {"shop/shop_header.csb", "Text_laser_sight", [](L l) { return Texts{l.getText("LASER SIGHT")}; }},
        {"shop/shop_header.csb", "Text_ball", [](L l) { return Texts{l.getText("BALL")}; }},
        {"shop/shop_header.csb", "Button_gold_ad/Text_watch_ad",
         [](L l) { return Texts{l.getText("WATCH AD")}; }},
        {"shop/shop_header.csb", "Button_guideline_24_hour/Text_title",
         [](L l) { return Texts{l.getText("24 HOURS")}; }},
        {"shop/shop_header.csb", "Button_guideline_3_day/Text_title",
         [](L l) { return Texts{l.getText("3 DAY")}; }},
        {"shop/shop_header.csb", "Button_guideline_7_day/Text_title",
         [](L l) { return Texts{l.getText("7 DAY")}; }},
        {"shop/shop_header.csb", "Button_guideline_15_day/Text_title",
         [](L l) { return Texts{l.getText("15 DAY")}; }},
        {"shop/shop_header.csb", "Button_guideline_30_day/Text_title",
         [](L l) { return Texts{l.getText("30 DAY")}; }},
        {"common/gold.csb", "Panel_top/jinbi_dikuang_12/Text_gold", [gold](L) { return plain({gold}); }},
        {"common/gold.csb", "Panel_dialog/Text_need_more_gold",
         [](L l) { return Texts{l.getText("Need %d more coins", PRICE)}; }},
        {"common/gold.csb", "Panel_dialog/Button_gold_ad/Text_watch_ad",
         [](L l) { return Texts{l.getText("WATCH AD")}; }},
        {"common/gold.csb", "Panel_dialog/Button_ok", [](L l) { return Texts{l.getText("No,Thanks!")}; }},
        {"shop/coinlack_add_dialog.csb", "Panel_bg/Image_bg/Image_title/Text_title",
         [](L l) { return Texts{l.getText("FREE COINS")}; }},
        {"shop/coinlack_add_dialog.csb", "Panel_bg/Image_bg/Text_message",
         [](L l) { return Texts{l.getText("+20")}; }},
        {"sale/flash_sale_dialog.csb", "Panel_content/Button_get_now/Text_title",
         [](L l) { return Texts{l.getText("GET NOW")}; }},
        {"sale/flash_sale_dialog.csb", "Panel_content/Text_ok",
         [](L l) { return Texts{l.getText("No,thanks")}; }},
        {"sale/flash_sale_dialog.csb", "Panel_content/daojishikuang_01_13/Text_countdown",
         [](L) { return plain({TIMER}); }},
        {"guide/rate_guide.csb", "Panel_content/Text_tips_1",
         [](L l) { return Texts{l.getText("Enjoying the game?")}; }},
        {"guide/rate_guide.csb", "Panel_content/Text_tips_2",
         [](L l) { return Texts{l.getText("Please rate us!")}; }},
        {"lottery/lottery.csb", "Panel_dialog/Text_countdown_tips",
         [](L l) { return Texts{l.getText("Next Free %02d:%02d:%02d", 23, 59, 59)}; }},
        {"lottery/lottery.csb", "Panel_dialog/Button_one_more/Text_title",
         [](L l) { return Texts{l.getText("ONE MORE")}; }},
        {"lottery/lottery.csb", "Panel_dialog/Button_two_more/Text_title",
         [](L l) { return Texts{l.getText("ONE MORE")}; }},
        {"lottery/lottery.csb", "Panel_dialog/Button_five_more/Text_title",
         [](L l) { return Texts{l.getText("FIVE MORE")}; }},
        {"lottery/lottery.csb", "Panel_dialog/Panel_gold/Text_gold", [gold](L) { return plain({gold}); }},
        {"lottery/lottery.csb", "Panel_dialog/Panel_gold/Text_add_gold",
         [](L) { return plain({"+" + number(REWARD)}); }},
        {"lottery/lottery.csb", "Panel_dialog/Panel_rollback/Text_rollback",
         [](L) { return plain({number(PRICE)}); }},
        {"lottery/lottery.csb", "Panel_dialog/Panel_rollback/Text_add_rollback",
         [](L) { return plain({"+" + number(REWARD)}); }},
        {"lottery/lottery.csb", "Panel_dialog/Panel_reflection/Text_reflection",
         [](L) { return plain({number(PRICE)}); }},
        {"lottery/lottery.csb", "Panel_dialog/Panel_reflection/Text_add_reflection",
         [](L) { return plain({"+" + number(REWARD)}); }},
    };
    return all;
}

// Works like setTexts(), with runs in place of finished strings. The functions read the language
// loaded at the time of the call, so the table can be built once.
const std::vector<SetRichText>& setRichTexts() {
    using L = const LanguageManager&;
    static const std::vector<SetRichText> all = {
        {"battle/speed_tips_dialog.csb", "Panel_content/Panel_tips_2",
         [](L l) {
             // One run at size 33, the size the screen shots use for this message; the level 100
             // is filled into the translated format.
             return std::vector<RichRun>{{l.getText("You will unlock the highest speed in LV %d", 100), 33}};
         }},
        {"battle/ball_tips_dialog.csb", "Panel_content/Panel_tips",
         [](L l) {
             // The count stands out in a larger run in the middle of the message.
             const std::string message = l.getText(
                 "Awesome! you have reached %d levels without reviving.As a bonus, you start with  %d "
                 "balls in a new game from now.",
                 SCORE, 999);
             const size_t at = message.find("999");
             if (at == std::string::npos) return std::vector<RichRun>{{message, 33}};
             return std::vector<RichRun>{
                 {message.substr(0, at), 33}, {"999", 40}, {message.substr(at + 3), 33}};
         }},
    };
    return all;
}

// A parent's box in world space: the solid part of the picture it draws (a button's or an
// image's face, without its soft shadow or glow), or its content box when it is no picture (a
// panel or a plain node).
bool isPicture(const Node* node);

Rect boxOf(Node* parent) {
    const Size size = parent->getContentSize();
    if (!isPicture(parent)) return Renderer::worldRectOf(parent->getNodeToWorldTransform(), size);
    const int w = static_cast<int>(std::ceil(size.width));
    const int h = static_cast<int>(std::ceil(size.height));
    constexpr uint8_t kSolid = 160;  // above the soft shadows under the tiles
    int minX = w, maxX = -1, minRow = h, maxRow = -1;
    const std::vector<uint8_t> pixels = drawnAlone(parent, AffineTransform::IDENTITY, w, h);
    for (int row = 0; row < h; ++row)
        for (int x = 0; x < w; ++x)
            if (pixels[(static_cast<size_t>(row) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 + 3] >
                kSolid) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minRow = std::min(minRow, row);
                maxRow = std::max(maxRow, row);
            }
    const Rect local =
        maxX < 0 ? Rect(0, 0, size.width, size.height)
                 : Rect(static_cast<float>(minX), static_cast<float>(h - 1 - maxRow),
                        static_cast<float>(maxX - minX + 1), static_cast<float>(maxRow - minRow + 1));
    return parent->getNodeToWorldTransform().applyRect(local);
}

// Where the text draws, in world space.
Rect drawnRect(ui::Text* text) {
    // Takes the bounds of the text inside the label and not the widget's content size, which for a
    // fixed area can be much larger than the text and would hide an overflow.
    return text->getNodeToWorldTransform().applyRect(text->getLabel()->getTextBounds());
}

// Where a piece of a rich text draws: its rectangle without the spaces that end a wrapped line.
Rect drawnRect(const ui::RichText& rich, const ui::RichText::Piece& piece) {
    // Spaces at the end of a wrapped line draw nothing, so they may hang over the edge without
    // harm. Counting them would report lines that look right.
    std::string text = piece.text;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    // Nothing was trimmed, so the rectangle from the layout holds and the text need not be
    // measured again.
    if (text.size() == piece.text.size()) return piece.rect;
    const ui::RichElementText& element = rich.getElements()[piece.element];
    // The shorter text is measured with the font and size of the run it came from, found through
    // the index kept in the piece.
    const float width =
        FontCache::getInstance()->measureLine(element.fontFile, element.fontSize, text, false);
    // The left edge, bottom and height stay; trimming at the end moves the right edge alone.
    return Rect(piece.rect.getMinX(), piece.rect.getMinY(), width, piece.rect.size.height);
}

// The width of a card's bevel, inside its solid box.
constexpr float CARD_BEVEL = 24.0f;

Rect inset(const Rect& r, float by) {
    return Rect(r.getMinX() + by, r.getMinY() + by, r.size.width - 2 * by, r.size.height - 2 * by);
}

bool inside(const Rect& inner, const Rect& outer) {
    // Half a unit of tolerance on each side takes up rounding. In a box that ends at 200, a text
    // ending at 200.4 passes and one ending at 200.6 fails.
    const float slack = 0.5f;
    return inner.getMinX() >= outer.getMinX() - slack && inner.getMaxX() <= outer.getMaxX() + slack &&
           inner.getMinY() >= outer.getMinY() - slack && inner.getMaxY() <= outer.getMaxY() + slack;
}

// The numbers are cut to whole units for the message, so a narrow miss can print equal values:
// 200.6 against 200 shows as 200 on both sides.
std::string describe(const Rect& r) {
    return "x " + std::to_string(static_cast<int>(r.getMinX())) + ".." +
           std::to_string(static_cast<int>(r.getMaxX())) + ", y " +
           std::to_string(static_cast<int>(r.getMinY())) + ".." +
           std::to_string(static_cast<int>(r.getMaxY()));
}

bool isAncestor(const Node* node, const Node* of) {
    for (const Node* n = of->getParent(); n != nullptr; n = n->getParent())
        if (n == node) return true;
    return false;
}

bool isPicture(const Node* node) {
    return dynamic_cast<const ui::Button*>(node) != nullptr ||
           dynamic_cast<const ui::ImageView*>(node) != nullptr ||
           dynamic_cast<const Sprite*>(node) != nullptr || dynamic_cast<const Scale9Sprite*>(node) != nullptr;
}

class LayoutTextFitTest : public LayoutTest {
  protected:
    // Spares drawing the same parent again for each further tree and language. googletest makes a
    // new fixture for each test, so the map starts empty and holds nothing from another test.
    std::map<std::string, Rect> _boxes;  // by layout and name path

    // Pictures do not change with the texts: each is drawn once per layout.
    const Rect& boxFor(Node* node, Node* root, const std::string& layout) {
        auto [box, isNew] = _boxes.try_emplace(layout + "|" + pathOf(node, root));
        if (isNew) box->second = boxOf(node);
        return box->second;
    }

    // The smallest picture drawn behind the text whose solid box holds the text's anchor point:
    // one drawn before it anywhere in the tree (a pill under a number, the button it sits on) or
    // one of its own children (a ribbon under a title). A hidden picture elsewhere shows at other
    // times (a checkpoint banner over the board): only the text's ancestors and children count
    // hidden, as they show with it. Null when there is none.
    Node* pictureBehind(Node* text, Node* root, const std::string& layout) {
        const Vec2 anchor = text->getNodeToWorldTransform().apply(
            Vec2(text->getAnchorPoint().x * text->getContentSize().width,
                 text->getAnchorPoint().y * text->getContentSize().height));
        std::vector<Node*> nodes;
        collect(root, nodes);
        std::vector<Node*> candidates(nodes.begin(), std::find(nodes.begin(), nodes.end(), text));
        for (Node* child : text->getChildren()) candidates.push_back(child);
        Node* best = nullptr;
        float bestArea = 0;
        for (Node* node : candidates) {
            if (node == root || !isPicture(node)) continue;
            if (!node->isVisible() && node->getParent() != text && !isAncestor(node, text)) continue;
            const Size size = node->getContentSize();
            if (size.width <= 0 || size.height <= 0) continue;
            const Rect box = boxFor(node, root, layout);
            if (!box.containsPoint(anchor)) continue;
            const float area = box.size.width * box.size.height;
            if (best == nullptr || area < bestArea) {
                best = node;
                bestArea = area;
            }
        }
        return best;
    }

    void TearDown() override {
        // The language manager is a singleton that outlives the test, so it is handed an empty
        // list in place of the last language's texts.
        LanguageManager::getInstance()->loadTextMapFromText("[]");
        LayoutTest::TearDown();
    }

    void useLanguage(const std::string& code) {
        const std::string text = FileUtils::getInstance().getStringFromFile("lang/" + code + "_text.json");
        // The loader returns how many texts it took in. Requiring more than zero keeps an empty or
        // unreadable file from passing, which would otherwise leave the test measuring the wrong
        // strings.
        ASSERT_GT(LanguageManager::getInstance()->loadTextMapFromText(text), 0u) << code;
    }

    // Every text of the tree inside its parent's box (a parent without a size holds no box), and
    // a text with a fixed area inside that area too. Texts that the layout keeps transparent are
    // the floating "-price" labels, seen only while their animation carries them up and away.
    void expectTextsInsideTheirBoxes(Node* root, const std::string& layout, const std::string& what) {
        std::vector<Node*> nodes;
        collect(root, nodes);
        for (Node* node : nodes) {
            auto* text = dynamic_cast<ui::Text*>(node);
            if (text == nullptr || text->getString().empty() || node == root || text->getOpacity() == 0)
                continue;
            const Rect drawn = drawnRect(text);
            const std::string where = what + ": " + pathOf(node, root) + " \"" + text->getString() +
                                      "\" draws at " + describe(drawn);
            if (!text->isIgnoreContentAdaptWithSize()) {
                const Rect own =
                    Renderer::worldRectOf(text->getNodeToWorldTransform(), text->getContentSize());
                EXPECT_TRUE(inside(drawn, own)) << where << ", its own box is " << describe(own);
            }
            Node* parent = node->getParent();
            // The box a player sees around the text: a picture drawn just behind it (a pill under
            // a number on a bare panel), else the parent's own box.
            Node* around = pictureBehind(text, root, layout);
            if (around == nullptr) around = parent;
            const Size size = around->getContentSize();
            if (size.width <= 0 || size.height <= 0) continue;
            const Rect& outer = boxFor(around, root, layout);
            EXPECT_TRUE(inside(drawn, outer))
                << where << ", the box around it (" << pathOf(around, root) << ") is " << describe(outer);
        }
    }
};

}  // namespace

TEST_F(LayoutTextFitTest, EveryTextStaysInsideItsBoxInEveryLanguage) {
    for (const SetText& set : setTexts())
        EXPECT_NE(std::find(allLayouts().begin(), allLayouts().end(), set.layout), allLayouts().end())
            << set.layout << " is not a screen layout";
    for (const char* code : LANGUAGES) {
        useLanguage(code);
        const LanguageManager& lang = *LanguageManager::getInstance();
        for (const std::string& layout : allLayouts()) {
            // One tree with the first text of each widget, and one more for each other text.
            std::vector<std::pair<const SetText*, std::string>> others;
            for (const SetText& set : setTexts()) {
                if (layout != set.layout) continue;
                const Texts texts = set.texts(lang);
                for (size_t k = 1; k < texts.size(); ++k) others.emplace_back(&set, texts[k]);
            }
            for (size_t tree = 0; tree <= others.size(); ++tree) {
                RefPtr<Node> root(ui::LayoutReader::createNode(layout));
                ASSERT_NE(root.get(), nullptr) << layout;
                for (const SetText& set : setTexts()) {
                    if (layout != set.layout) continue;
                    auto* text = dynamic_cast<ui::Text*>(nodeAtPath(root.get(), set.path));
                    if (text == nullptr) {
                        ADD_FAILURE() << layout << ": no text at " << set.path;
                        continue;
                    }
                    text->setString(set.texts(lang).front());
                }
                if (tree > 0) {
                    const auto& [set, other] = others[tree - 1];
                    if (auto* text = dynamic_cast<ui::Text*>(nodeAtPath(root.get(), set->path)))
                        text->setString(other);
                }
                expectTextsInsideTheirBoxes(root.get(), layout, std::string(code) + " " + layout);
            }
        }
        for (const SetRichText& set : setRichTexts()) {
            RefPtr<Node> root(ui::LayoutReader::createNode(set.layout));
            ASSERT_NE(root.get(), nullptr) << set.layout;
            Node* holder = nodeAtPath(root.get(), set.holder);
            ASSERT_NE(holder, nullptr) << set.layout << ": no " << set.holder;
            auto* rich = ui::RichText::create();
            rich->ignoreContentAdaptWithSize(false);
            rich->setContentSize(holder->getContentSize());
            rich->setAnchorPoint(Vec2::ZERO);
            for (const RichRun& run : set.runs(lang)) {
                ui::RichElementText element;
                element.text = run.text;
                element.fontSize = run.fontSize;
                rich->pushBackElement(element);
            }
            holder->addChild(rich);
            const Rect box(0, 0, holder->getContentSize().width, holder->getContentSize().height);
            // A message keeps off the bevel of the card behind it.
            Node* card = pictureBehind(holder, root.get(), set.layout);
            const Rect face =
                card == nullptr ? Rect() : inset(boxFor(card, root.get(), set.layout), CARD_BEVEL);
            for (const auto& piece : rich->getPieces()) {
                EXPECT_TRUE(inside(drawnRect(*rich, piece), box))
                    << code << " " << set.layout << ": " << set.holder << " \"" << piece.text
                    << "\" draws at " << describe(piece.rect) << " in a box of " << describe(box);
                const Rect world = holder->getNodeToWorldTransform().applyRect(drawnRect(*rich, piece));
                if (card == nullptr) continue;
                EXPECT_TRUE(inside(world, face))
                    << code << " " << set.layout << ": \"" << piece.text << "\" draws at " << describe(world)
                    << ", on the bevel of " << pathOf(card, root.get()) << " (its face is " << describe(face)
                    << ")";
            }
        }
    }
}

// A fitted text keeps 70% of its size: its floor says so, and the test above proves that each
// text fits its box without going below it. A long title wraps to two lines instead, and a long
// number gets a box that holds it.
TEST_F(LayoutTextFitTest, NoFittedTextShrinksBelowSeventyPercentOfItsSize) {
    for (const std::string& layout : allLayouts()) {
        RefPtr<Node> root(ui::LayoutReader::createNode(layout));
        ASSERT_NE(root.get(), nullptr) << layout;
        std::vector<Node*> nodes;
        collect(root.get(), nodes);
        for (Node* node : nodes) {
            const auto* text = dynamic_cast<ui::Text*>(node);
            if (text == nullptr || !text->isFitToArea()) continue;
            EXPECT_GE(text->getFitFloor(), 0.7f * text->getFontSize())
                << layout << ": " << pathOf(node, root.get()) << " may shrink to " << text->getFitFloor()
                << " of " << text->getFontSize();
        }
    }
}

namespace {

// How much a pixel of an effect drawn on a clear canvas shows (an additive part may leave the
// alpha low and still light the pixels).
int lightOf(const Color4B& p) {
    // The strongest of the four channels counts: a pixel with alpha 10 and red 200 gives 200,
    // where alpha alone would call it nearly empty.
    return std::max(
        {static_cast<int>(p.a), static_cast<int>(p.r), static_cast<int>(p.g), static_cast<int>(p.b)});
}

// The comparisons are strict, so boxes that merely touch do not overlap: x 0..10 and x 10..20 are
// apart.
bool overlaps(const Rect& a, const Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

}  // namespace

TEST_F(LayoutTextFitTest, CoinPilesKeepOffThePackAmounts) {
    // Both screens sell gold in packs built from the same child names, so one loop can check them.
    for (const char* layout : {"shop/shop_header.csb", "common/gold.csb"}) {
        RefPtr<Node> root(ui::LayoutReader::createNode(layout));
        ASSERT_NE(root.get(), nullptr) << layout;
        std::vector<Node*> nodes;
        collect(root.get(), nodes);
        int packs = 0;
        for (Node* node : nodes) {
            // A pack is recognised by having both children directly below it, whatever the pack
            // itself is called. Nodes with one of them or neither are passed over.
            Node* pile = node->getChildByName("Image_coins");
            auto* amount = dynamic_cast<ui::Text*>(node->getChildByName("Text_amount"));
            if (pile == nullptr || amount == nullptr) continue;
            ++packs;
            // The pile counts with its solid pixels and the amount with its drawn text, so a soft
            // shadow of the coins may reach under the digits.
            EXPECT_FALSE(overlaps(boxOf(pile), drawnRect(amount)))
                << layout << ": the coins of " << node->getName() << " cover \"" << amount->getString()
                << "\"";
        }
        // Guards the search above: if the children were renamed, no pack would be found and the
        // loop would pass without having compared anything.
        EXPECT_EQ(packs, 5) << layout;
    }
}

// The looping glow of the 30-day pack lights its edges and leaves its title and price clear.
TEST_F(LayoutTextFitTest, TheThirtyDayGlowLeavesThePackTextsClear) {
    auto* factory = ArmatureFactory::getInstance();
    // Loading has to succeed here, unlike in the screen shots: without the animation there is
    // nothing to measure and the test would prove nothing.
    ASSERT_TRUE(factory->loadSkeletonData("shop/anim/shangdian_yanchangxian_dh_01_ske.json"));
    ASSERT_TRUE(factory->loadTextureAtlasData("shop/anim/shangdian_yanchangxian_dh_01_tex.json"));
    RefPtr<Node> root(ui::LayoutReader::createNode("shop/shop_header.csb"));
    ASSERT_NE(root.get(), nullptr);
    Node* pack = nodeAtPath(root.get(), "Button_guideline_30_day");
    ASSERT_NE(pack, nullptr);
    ArmatureDisplay* glow = factory->buildArmatureDisplay("shangdian_yanchangxian_dh_01");
    ASSERT_NE(glow, nullptr);
    glow->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // The middle of the pack in the pack's own coordinates, which are also those of the texts
    // beside the glow.
    glow->setPosition(pack->getContentSize().width / 2, pack->getContentSize().height / 2);
    pack->addChild(glow);
    glow->getAnimation()->play("shangdian_yanchangxian_dh_01", 0);
    // Taken as direct children of the pack, since their rectangles are later computed with the
    // transform to the parent alone. A missing one is caught by the assertion inside the loop.
    std::vector<ui::Text*> texts;
    for (const char* name : {"Text_title", "Text_gold_price"})
        texts.push_back(dynamic_cast<ui::Text*>(pack->getChildByName(name)));
    // Over one loop, the glow draws no more than a faint tint where the texts are.
    const Size size = pack->getContentSize();
    // Draws first and updates at the end of the round, so the start pose is checked too. The 45
    // frames cover the times from 0 to 44/60 s.
    for (int frame = 0; frame < 45; ++frame) {
        // A new clear canvas of the pack's size for each frame, so that light from earlier frames
        // does not add up.
        SoftwareRenderer canvas(size);
        canvas.setClearColor(Color4B(0, 0, 0, 0));
        canvas.beginFrame();
        // The glow is drawn alone, without the pack's picture or texts, so any light found comes
        // from it. The identity stands for the parent's transform and makes the pack's coordinates
        // those of the canvas.
        glow->visit(&canvas, AffineTransform::IDENTITY, 255, Color3B::WHITE, false, false);
        canvas.endFrame();
        for (ui::Text* text : texts) {
            ASSERT_NE(text, nullptr);
            // Brings the text's bounds into the pack's coordinates, the same ones the canvas uses,
            // so they can serve directly as the area to sample.
            const Rect at = text->getNodeToParentTransform().applyRect(text->getLabel()->getTextBounds());
            int brightest = 0;
            // Walks whole pixels and samples each at its centre, hence the 0.5: pixel 12 is read
            // at 12.5. The brightest one decides, so a single bright spot on the text is enough to
            // fail.
            for (int y = static_cast<int>(at.getMinY()); y < static_cast<int>(at.getMaxY()); ++y)
                for (int x = static_cast<int>(at.getMinX()); x < static_cast<int>(at.getMaxX()); ++x)
                    brightest = std::max(brightest, lightOf(canvas.getPixelAt(Vec2(x + 0.5f, y + 0.5f))));
            // 48 of 255 is about 19%, the limit up to which a tint over the text is accepted.
            EXPECT_LE(brightest, 48) << "frame " << frame << ": the glow covers \"" << text->getString()
                                     << "\"";
        }
        glow->update(1.0f / 60.0f);
    }
    // The shared TearDown of this fixture does not drop the factory, so the test that loaded the
    // skeleton does it here.
    ArmatureFactory::destroyInstance();
}

// The gold gain rises where the revival screen has no text or button: it used to float over the
// best score.
TEST_F(LayoutTextFitTest, TheGoldGainRisesClearOfTheRevivalScreen) {
    RefPtr<Node> revival(ui::LayoutReader::createNode("revival/battle_revival.csb"));
    RefPtr<Node> gain(ui::LayoutReader::createNode("common/get_gold.csb"));
    ASSERT_NE(revival.get(), nullptr);
    ASSERT_NE(gain.get(), nullptr);
    auto* gainText = dynamic_cast<ui::Text*>(gain->getChildByName("Text_gold"));
    ASSERT_NE(gainText, nullptr);
    // The longest gain is set before the animation starts, so the widest text is the one followed
    // on its way up.
    gainText->setString("+" + number(REWARD));
    // Collected once before the animation runs, since the revival tree stays outside the scene and
    // does not move.
    std::vector<Rect> taken;  // what the player reads or taps on the revival screen
    std::vector<Node*> nodes;
    collect(revival.get(), nodes);
    for (Node* node : nodes) {
        if (auto* text = dynamic_cast<ui::Text*>(node)) {
            // An empty text draws nothing and blocks no space. It does not fall through to the
            // button check either, as the outer condition has already matched.
            if (!text->getString().empty()) taken.push_back(drawnRect(text));
        } else if (dynamic_cast<ui::Button*>(node) != nullptr || node->getName() == "Panel_best_score") {
            // The button's face and the best score panel count as a whole, not merely the texts on
            // them, so the gain may not cross their empty parts either.
            taken.push_back(boxOf(node));
        }
    }
    // The gain has to be in the running scene for its timeline to advance with the frames. The
    // revival screen is needed for its rectangles alone.
    scene->addChild(gain.get());
    ui::ActionTimeline* timeline = ui::LayoutReader::createTimeline("common/get_gold.csb");
    // The timeline is attached to the tree first and then told what to play, so it has nodes to
    // move when it starts. The false asks for a single pass and no loop.
    gain->runAction(timeline);
    timeline->play("gold", false);
    // Checks 55 positions, the first one before any frame has run, so the place where the gain
    // appears is covered as well as its way up.
    for (int frame = 0; frame <= 54; ++frame) {
        // Measured anew in each frame because the animation moves the node. Opacity is not looked
        // at, so the gain has to stay clear even while it is faded.
        const Rect rising = drawnRect(gainText);
        for (const Rect& other : taken)
            EXPECT_FALSE(overlaps(rising, other)) << "frame " << frame << ": the gold gain at "
                                                  << describe(rising) << " covers " << describe(other);
        runFrames(1);
    }
}

// The wheel's pointer ends above the label of the prize under it: the label of the winning
// prize stays readable while the win is shown.
TEST_F(LayoutTextFitTest, TheWheelsPointerLeavesThePrizeLabelUnderItReadable) {
    RefPtr<Node> root(ui::LayoutReader::createNode("lottery/lottery.csb"));
    ASSERT_NE(root.get(), nullptr);
    Node* face = nodeAtPath(root.get(), "Panel_dialog/zhuanpan_01_21/zhuanpan_02_22");
    Node* pointer = nodeAtPath(root.get(), "Panel_dialog/zhuanpan_04_24");
    ASSERT_NE(face, nullptr);
    ASSERT_NE(pointer, nullptr);
    constexpr int kWidth = 750, kHeight = 1334;
    auto at = [](const std::vector<uint8_t>& pixels, int x, int row) {
        return &pixels[(static_cast<size_t>(row) * kWidth + static_cast<size_t>(x)) * 4];
    };
    // Rows counted from the top of the canvas; the centre column band of the wheel.
    const int cx = static_cast<int>(face->getNodeToWorldTransform().apply(Vec2(280, 280)).x);
    const std::vector<uint8_t> tip = drawnAlone(pointer, pointer->getNodeToWorldTransform(), kWidth, kHeight);
    int tipRow = -1;
    for (int row = 0; row < kHeight; ++row)
        for (int x = cx - 20; x <= cx + 20; ++x)
            if (at(tip, x, row)[3] > 128) tipRow = row;
    const std::vector<uint8_t> wheel = drawnAlone(face, face->getNodeToWorldTransform(), kWidth, kHeight);
    int labelRow = -1;
    for (int row = 0; row < kHeight && labelRow < 0; ++row)
        for (int x = cx - 20; x <= cx + 20 && labelRow < 0; ++x) {
            const uint8_t* p = at(wheel, x, row);
            if (p[3] > 200 && p[0] > 235 && p[1] > 235 && p[2] > 235) labelRow = row;
        }
    ASSERT_GE(tipRow, 0);
    ASSERT_GE(labelRow, 0);
    EXPECT_LT(tipRow, labelRow - 4) << "the pointer ends at row " << tipRow << ", the label starts at row "
                                    << labelRow;
}
