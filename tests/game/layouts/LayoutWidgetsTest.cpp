// The screen layouts hold every widget the game's code looks up, of the kind it asks for, with
// touch on where the code listens for clicks; the named timelines exist and animate nodes that
// exist; every picture a layout names is in the built resource tree; and the battle board has
// the geometry the battle rules are written against; the recall button looks disabled when it is.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "LayoutTestSupport.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/LogCapture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutNodeInfo.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

using namespace engine;
using namespace layouttest;

namespace {

// Loads the built screen layouts through ui::LayoutReader and compares the node trees, and the
// layout files' own JSON, with tables and numbers kept here. widgetCases() builds one flat table
// of layout, path, kind and click need; a single test walks it, resolving each path with
// nodeAtPath and each kind with isKind. The other tests load what they need themselves, and the
// helpers between them, targetsOf and collectPictures, serve the test that follows each. ASSERT
// guards pointers that later lines dereference and ends the whole test, while EXPECT records a
// mismatch and goes on to the next case.
enum class Kind { Panel, Button, Text, Image, Sprite, List, Any };
// Yes makes the table test also require a ui::Widget with touch enabled. No asks for nothing, so a
// widget that does take touches still passes when it is listed with No.
enum class Click { No, Yes };

// One row of the table. A row stands alone: it names its layout in full, and its path starts below
// that layout's root.
struct WidgetCase {
    // Only the pointer is kept, so the string has to outlive the table. The callers pass string
    // literals, which live as long as the program.
    const char* layout;
    // An owned copy, unlike the layout, because many paths are put together in loops from
    // temporary strings.
    std::string path;
    Kind kind;
    Click click = Click::No;
};

// Serves the failure text of the table test only. The switch has no default label, so a compiler
// that warns about unhandled enumerators can point here when a kind is added.
const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Panel:
            return "panel";
        case Kind::Button:
            return "button";
        case Kind::Text:
            return "text";
        case Kind::Image:
            return "image";
        case Kind::Sprite:
            return "sprite";
        case Kind::List:
            return "list view";
        case Kind::Any:
            return "node";
    }
    // Reached only by a value outside the enumerators; it gives the function a result on every
    // path.
    return "?";
}

// The test is by dynamic_cast, so a class derived from the wanted one passes too. A null node
// fails for every kind, Any included, as a cast of null stays null.
bool isKind(Node* node, Kind kind) {
    switch (kind) {
        case Kind::Panel:
            return dynamic_cast<ui::Layout*>(node) != nullptr;
        case Kind::Button:
            return dynamic_cast<ui::Button*>(node) != nullptr;
        case Kind::Text:
            return dynamic_cast<ui::Text*>(node) != nullptr;
        case Kind::Image:
            return dynamic_cast<ui::ImageView*>(node) != nullptr;
        case Kind::Sprite:
            return dynamic_cast<Sprite*>(node) != nullptr;
        case Kind::List:
            return dynamic_cast<ui::ListView*>(node) != nullptr;
        case Kind::Any:
            return node != nullptr;
    }
    return false;
}

// Every widget the code finds by name, with its parent chain from the layout's root.
std::vector<WidgetCase> widgetCases() {
    // Rows of one layout are kept together. The table test reloads a layout whenever the name
    // differs from the row before, so a stray row would still be checked but would cost another
    // load.
    std::vector<WidgetCase> cases;
    // Holds cases by reference, so it works only inside this function. Leaving out the last
    // argument gives a row that does not check touch.
    auto add = [&cases](const char* layout, const std::string& path, Kind kind, Click click = Click::No) {
        cases.push_back({layout, path, kind, click});
    };
    using K = Kind;
    const Click C = Click::Yes;

    const char* battle = "battle/battle.csb";
    for (const char* panel :
         {"Panel_content", "Panel_content/Panel_box", "Panel_content/Panel_ball", "Panel_content/Panel_top",
          "Panel_content/Panel_box_bg", "Panel_content/Panel_speed_up", "Panel_content/Panel_rollback_anim",
          "Panel_content/Panel_box_bg/Panel_reflections"})
        add(battle, panel, K::Panel);
    add(battle, "Panel_content/Image_bottom", K::Image);
    // Any asks only that the node exists, whatever its class. It suits nodes that the table pins
    // by name alone, such as parents on the way to a text.
    add(battle, "Panel_content/checkpoint_1", K::Any);
    add(battle, "Panel_content/Image_warning", K::Image);
    add(battle, "Panel_content/Button_stop_ball", K::Button, C);
    add(battle, "Panel_content/Panel_ball/ball_start", K::Sprite);
    add(battle, "Panel_content/Panel_ball/ball_end", K::Sprite);
    add(battle, "Panel_content/Panel_ball/Text_total_balls", K::Text);
    add(battle, "Panel_content/Panel_ball/Text_recycled_balls", K::Text);
    add(battle, "Panel_content/Panel_max_speed", K::Panel, C);
    add(battle, "Panel_content/Panel_max_speed/Image_max_speed", K::Image);
    add(battle, "Panel_content/banyuanxian_1", K::Image);
    add(battle, "Panel_content/Image_rollback_fly", K::Image);
    add(battle, "Panel_content/Image_reflection_fly", K::Image);
    add(battle, "Panel_content/Panel_box_bg/Panel_reflections/Sprite_reflections", K::Sprite);
    add(battle, "Panel_content/Panel_box_bg/Panel_reflections/Sprite_reflections/Text_reflections", K::Text);
    add(battle, "Panel_content/Panel_box_bg/Image_flash_sale", K::Image, C);
    add(battle, "Panel_content/Panel_box_bg/Image_flash_sale/Text_countdown", K::Text);
    add(battle, "Panel_content/Panel_box_bg/Text_tips", K::Text);
    // The elements are std::string rather than const char* so that the + with a literal below
    // compiles. For "hammer" the rows are Panel_content/Panel_hammer and, under it,
    // shuliangdikuang_9, its Text_number, Image_add and Image_hammer.
    for (const std::string prop : {"hammer", "rollback", "reflection"}) {
        const std::string panel = "Panel_content/Panel_" + prop;
        add(battle, panel, K::Panel, C);
        add(battle, panel + "/shuliangdikuang_9", K::Any);
        add(battle, panel + "/shuliangdikuang_9/Text_number", K::Text);
        add(battle, panel + "/Image_add", K::Image);
        add(battle, panel + "/Image_" + prop, K::Image);
    }

    const char* top = "battle/battle_top.csb";
    for (const char* text :
         {"Text_score", "Text_best_score", "Text_best_title", "Text_gold", "Panel_gift/Text_gift_tips",
          "Panel_lottery/Text_lottery_tips", "Panel_triumph/Text_triumph_tips"})
        add(top, text, K::Text);
    add(top, "Button_paused", K::Button, C);
    add(top, "Panel_gold", K::Panel, C);
    add(top, "Panel_gift", K::Panel);
    add(top, "Panel_gift/Panel_gift_icon", K::Panel);
    add(top, "Panel_lottery", K::Panel);
    add(top, "Panel_lottery/minizhuanpan_8", K::Any);
    add(top, "Panel_triumph", K::Panel);

    const char* paused = "battle/paused_dialog.csb";
    add(paused, "Image_bg", K::Image);
    for (const char* button : {"Button_continue", "Button_resart", "Button_main", "Button_music",
                               "Button_music_disable", "Button_shop"})
        add(paused, std::string("Image_bg/") + button, K::Button, C);
    add(paused, "Image_bg/Button_continue/Text_title", K::Text);
    add(paused, "Image_bg/Sprite_redbot", K::Sprite);

    add("battle/guide_line_dialog.csb", "Panel_content", K::Panel);
    add("battle/guide_line_dialog.csb", "Panel_content/Text_tips", K::Text);

    const char* speed = "battle/speed_tips_dialog.csb";
    add(speed, "Panel_content", K::Panel);
    add(speed, "Panel_content/Panel_top", K::Panel);
    add(speed, "Panel_content/Panel_top/Text_title", K::Text);
    add(speed, "Panel_content/Text_tips_1", K::Text);
    add(speed, "Panel_content/Panel_tips_2", K::Panel);
    add(speed, "Panel_content/Button_ad", K::Button, C);
    add(speed, "Panel_content/Button_ad/Text_title", K::Text);
    // Named like a button, but the row asks for a ui::Text that takes touches. Turning the node
    // into a real button in the layout would fail the kind check. Button_ok in common/gold.csb is
    // listed the same way.
    add(speed, "Panel_content/Button_ok", K::Text, C);

    const char* maxSpeed = "battle/max_speed_dialog.csb";
    add(maxSpeed, "Panel_content", K::Panel);
    add(maxSpeed, "Panel_content/Text_tips", K::Text);
    add(maxSpeed, "Panel_content/Panel_top", K::Panel);
    add(maxSpeed, "Panel_content/Panel_top/Text_title", K::Text);

    const char* first = "battle/battle_first.csb";
    add(first, "Image_bg", K::Image);
    for (const char* text : {"Image_bg/Text_title", "Image_bg/Text_content", "Image_bg/Text_gold"})
        add(first, text, K::Text);

    const char* hammer = "battle/hammer_attention_dialog.csb";
    add(hammer, "Image_bg", K::Image);
    add(hammer, "Image_bg/Panel_top", K::Panel);
    add(hammer, "Image_bg/Panel_top/Text_title", K::Text);
    add(hammer, "Image_bg/Text_content", K::Text);
    for (const std::string button : {"Image_bg/Button_no", "Image_bg/Button_use_it"}) {
        add(hammer, button, K::Button, C);
        add(hammer, button + "/Text_title", K::Text);
    }

    const char* treasure = "battle/treasure_dialog.csb";
    add(treasure, "Panel_bg", K::Panel);
    add(treasure, "Panel_bg/Button_open", K::Button, C);
    add(treasure, "Panel_bg/Button_close", K::Button, C);
    for (const char* text : {"Panel_bg/Text_title", "Panel_bg/Text_title_open", "Panel_bg/Text_slogen",
                             "Panel_bg/Sprite_gold/Text_goldnumber"})
        add(treasure, text, K::Text);
    add(treasure, "Panel_bg/Sprite_gold", K::Sprite);

    const char* gift = "battle/gift_double_dialog.csb";
    add(gift, "Panel_bg", K::Panel);
    add(gift, "Panel_bg/Text_number", K::Text);
    for (const char* sprite : {"Panel_bg/Sprite_coin", "Panel_bg/Sprite_back", "Panel_bg/Sprite_physic"})
        add(gift, sprite, K::Sprite);
    for (const char* button : {"Panel_bg/Button_get", "Panel_bg/Button_watchAdd", "Panel_bg/Button_double",
                               "Panel_bg/Button_skip"})
        add(gift, button, K::Button, C);
    add(gift, "Panel_bg/Button_watchAdd/Text_gold", K::Text);
    add(gift, "Panel_bg/Button_double/Text_multiple", K::Text);

    const char* ballTips = "battle/ball_tips_dialog.csb";
    add(ballTips, "Panel_content", K::Panel, C);
    for (const char* text :
         {"Panel_content/Text_beat", "Panel_content/Text_players", "Panel_content/Text_ok"})
        add(ballTips, text, K::Text);
    add(ballTips, "Panel_content/Panel_tips", K::Panel);

    add("battle/hammer_guide_dialog.csb", "Panel_btn_layout", K::Panel, C);

    add("common/get_gold.csb", "Text_gold", K::Text);

    const char* gold = "common/gold.csb";
    add(gold, "Panel_top", K::Panel);
    add(gold, "Panel_top/jinbi_dikuang_12", K::Any);
    add(gold, "Panel_top/jinbi_dikuang_12/Text_gold", K::Text);
    add(gold, "Panel_dialog", K::Panel);
    add(gold, "Panel_dialog/Button_ok", K::Text, C);
    add(gold, "Panel_dialog/Text_need_more_gold", K::Text);
    // Listed without the click mark, unlike the packs below, so only its presence and kind are
    // checked here.
    add(gold, "Panel_dialog/Button_gold_ad", K::Button);
    add(gold, "Panel_dialog/Button_gold_ad/Text_watch_ad", K::Text);
    for (const char* pack : {"600", "1650", "3600", "7800", "13500"})
        add(gold, std::string("Panel_dialog/Button_gold_") + pack, K::Button, C);
    add(gold, "Panel_dialog/Button_gold_7800/Image_tag", K::Image);
    add(gold, "Panel_dialog/Button_gold_13500/Image_tag", K::Image);

    const char* login = "common/login_reward.csb";
    add(login, "Panel_content", K::Panel);
    add(login, "Panel_content/Image_bg", K::Image);
    add(login, "Panel_content/Image_bg/Button_ok", K::Button, C);
    // Days count from 0, so the panels run from Panel_day_0 to Panel_day_6. The test of the login
    // rewards reads the same seven panels.
    for (int day = 0; day < 7; ++day) {
        const std::string panel = "Panel_content/Image_bg/Panel_day_" + std::to_string(day);
        add(login, panel, K::Panel);
        add(login, panel + "/Image_cover", K::Image);
        add(login, panel + "/gotit_tu_11", K::Image);
    }

    const char* main = "main/main.csb";
    add(main, "Panel_content", K::Panel);
    for (const char* button :
         {"Button_play", "Button_rate", "Button_music", "Button_music_disable", "Button_shop"})
        add(main, std::string("Panel_content/") + button, K::Button, C);
    // No click mark here, in contrast to the five buttons above: a button that takes no touch
    // passes this row.
    add(main, "Panel_content/Button_pk_play", K::Button);
    add(main, "Panel_content/Button_play/fangshexian_biaoshi", K::Any);
    add(main, "Panel_content/Panel_gold", K::Panel, C);
    add(main, "Panel_content/Sprite_redbot", K::Sprite);
    add(main, "Panel_content/Panel_lottery", K::Panel, C);
    add(main, "Panel_content/Panel_lottery/daojishidikuang_2", K::Any);
    add(main, "Panel_content/Image_flash_sale", K::Image, C);
    add(main, "Panel_content/Image_flash_sale/Text_countdown", K::Text);
    add(main, "Panel_content/Text_gold", K::Text);
    for (const char* ball : {"Panel_content/qiu_1", "Panel_content/qiu_2", "Panel_content/qiu_3"})
        add(main, ball, K::Sprite);

    const char* quit = "main/quit_dialog.csb";
    add(quit, "Image_bg", K::Image);
    add(quit, "Image_bg/Panel_top", K::Panel);
    add(quit, "Image_bg/Text_content", K::Text);
    add(quit, "Image_bg/Button_play_on", K::Button, C);
    add(quit, "Image_bg/Button_quit", K::Button, C);

    const char* revival = "revival/battle_revival.csb";
    add(revival, "Panel_content", K::Panel);
    for (const char* button :
         {"Button_play", "Button_watch_ad", "Button_watch_ad_vip", "Button_watch_ad_vip_cost",
          "Button_gold_ad", "Button_share", "Button_main", "Button_shop"})
        add(revival, std::string("Panel_content/") + button, K::Button, C);
    for (const char* text :
         {"Button_watch_ad/Text_gold_cost", "Button_watch_ad/Text_title_1", "Button_watch_ad/Text_title_2",
          "Button_watch_ad_vip/Text_free", "Button_watch_ad_vip_cost/Text_gold_cost", "Text_gold",
          "Text_score", "Panel_best_score/Text_best_score", "Text_gift_tips", "Text_vip_free_timer",
          "Text_timer_head"})
        add(revival, std::string("Panel_content/") + text, K::Text);
    add(revival, "Panel_content/Panel_gold", K::Panel, C);
    add(revival, "Panel_content/Panel_best_score", K::Panel);
    add(revival, "Panel_content/xiaobaoxiang_01_13", K::Sprite);

    const char* result = "revival/battle_result.csb";
    add(result, "Panel_content", K::Panel);
    for (const char* button : {"Button_resume", "Button_share", "Button_main", "Button_shop"})
        add(result, std::string("Panel_content/") + button, K::Button, C);
    for (const char* text : {"Button_resume/Text_title", "Text_score", "Panel_best_score/Text_best_score",
                             "Text_gold", "Text_gift_tips"})
        add(result, std::string("Panel_content/") + text, K::Text);
    add(result, "Panel_content/Button_resume/fangshexian_biaoshi", K::Any);
    add(result, "Panel_content/Panel_best_score", K::Panel);
    add(result, "Panel_content/Panel_gold", K::Panel, C);
    add(result, "Panel_content/Sprite_redbot", K::Sprite);
    add(result, "Panel_content/xiaobaoxiang_01_13", K::Sprite);

    const char* drawing = "revival/rivival_drawing.csb";
    add(drawing, "Lottery_panel_bg", K::Panel);
    // Boxes count from 1 to 4. Each highlight sprite is a sibling of its box under
    // Lottery_panel_bg, not a child, so its path does not start with the box's.
    for (int k = 1; k <= 4; ++k) {
        const std::string box = "Lottery_panel_bg/Lottery_box_" + std::to_string(k);
        add(drawing, box, K::Image);
        add(drawing, box + "/Sprite_gold", K::Sprite);
        add(drawing, box + "/Text_gold", K::Text);
        add(drawing, "Lottery_panel_bg/Sprite_highlight_" + std::to_string(k), K::Sprite);
    }
    for (const char* button : {"Button_ok", "Button_quit", "Button_spin_again"})
        add(drawing, std::string("Lottery_panel_bg/") + button, K::Button, C);
    add(drawing, "Lottery_panel_bg/Button_spin_again/text_spin_again", K::Text);
    add(drawing, "Lottery_panel_bg/Text_gold", K::Text);

    const char* shop = "shop/shop.csb";
    add(shop, "Panel_content", K::Panel);
    add(shop, "Panel_content/Panel_top", K::Panel);
    add(shop, "Panel_content/Panel_top/Button_back", K::Button, C);
    add(shop, "Panel_content/Panel_top/Text_gold", K::Text);
    add(shop, "Panel_content/Panel_top/Text_title", K::Text);
    add(shop, "Panel_content/ListView_1", K::List);

    const char* item = "shop/ball_item.csb";
    // Each cell adds eight rows, 24 for the three. Text_cost and Image_gold hang on the cell panel
    // itself, while the price panel, the ball and the selection mark are under Image_bg.
    for (int k = 1; k <= 3; ++k) {
        const std::string cell = "Panel_" + std::to_string(k);
        add(item, cell, K::Panel, C);
        add(item, cell + "/Image_bg", K::Image);
        add(item, cell + "/Image_bg/Image_selected", K::Image);
        add(item, cell + "/Image_bg/sprite_ball", K::Sprite);
        add(item, cell + "/Image_bg/Panel_price", K::Panel);
        add(item, cell + "/Image_bg/Panel_price/Text_price", K::Text);
        add(item, cell + "/Text_cost", K::Text);
        add(item, cell + "/Image_gold", K::Image);
    }

    const char* header = "shop/shop_header.csb";
    for (const char* pack : {"600", "1650", "3600", "7800", "13500"})
        add(header, std::string("Button_gold_") + pack, K::Button, C);
    add(header, "Button_gold_7800/Image_tag", K::Image);
    add(header, "Button_gold_13500/Image_tag", K::Image);
    add(header, "Button_gold_ad", K::Button, C);
    add(header, "Button_gold_ad/Text_watch_ad", K::Text);
    add(header, "Button_gold_ad/Text_timer", K::Text);
    add(header, "Button_gold_ad/Sprite_redbot", K::Sprite);
    // The unit is part of the node's name, so "24_hour" gives Button_guideline_24_hour with its
    // Text_title and Text_cost.
    for (const std::string pack : {"24_hour", "3_day", "7_day", "15_day", "30_day"}) {
        add(header, "Button_guideline_" + pack, K::Button, C);
        add(header, "Button_guideline_" + pack + "/Text_title", K::Text);
        add(header, "Button_guideline_" + pack + "/Text_cost", K::Text);
    }
    add(header, "Text_laser_sight", K::Text);
    add(header, "Text_ball", K::Text);
    add(header, "Button_privacy_policy", K::Button, C);

    const char* lack = "shop/coinlack_add_dialog.csb";
    add(lack, "Panel_bg", K::Panel);
    add(lack, "Panel_bg/Image_bg", K::Image);
    add(lack, "Panel_bg/Image_bg/Image_title", K::Image);
    add(lack, "Panel_bg/Image_bg/Image_title/Text_title", K::Text);
    add(lack, "Panel_bg/Image_bg/Image_title/Button_close", K::Button, C);
    add(lack, "Panel_bg/Image_bg/Text_message", K::Text);
    add(lack, "Panel_bg/Image_bg/Button_getgold", K::Button, C);

    const char* sale = "sale/flash_sale_dialog.csb";
    add(sale, "Panel_content", K::Panel);
    add(sale, "Panel_content/Button_get_now", K::Button, C);
    add(sale, "Panel_content/Button_get_now/Text_title", K::Text);
    add(sale, "Panel_content/Button_get_now/Text_cost", K::Text);
    add(sale, "Panel_content/Text_ok", K::Text, C);
    add(sale, "Panel_content/daojishikuang_01_13", K::Any);
    add(sale, "Panel_content/daojishikuang_01_13/Text_countdown", K::Text);

    const char* rate = "guide/rate_guide.csb";
    add(rate, "Panel_content", K::Panel);
    add(rate, "Panel_content/Button_rate", K::Button, C);
    add(rate, "Panel_content/Button_close", K::Button, C);
    add(rate, "Panel_content/Text_tips_1", K::Text);
    add(rate, "Panel_content/Text_tips_2", K::Text);

    const char* lottery = "lottery/lottery.csb";
    add(lottery, "Panel_dialog", K::Panel);
    add(lottery, "Button_back", K::Button, C);
    // The prefix of the wheel's parts. Its child zhuanpan_02_22 is the node whose starting
    // rotation is checked further down, so a renamed wheel node has to change in both places.
    const std::string wheel = "Panel_dialog/zhuanpan_01_21";
    add(lottery, wheel, K::Any);
    add(lottery, wheel + "/zhuanpan_02_22", K::Sprite);
    add(lottery, wheel + "/zhuanpan_03_23", K::Sprite);
    add(lottery, wheel + "/Panel_anim", K::Panel);
    add(lottery, wheel + "/choujiangwenhao_41", K::Any);
    add(lottery, wheel + "/Image_prize", K::Image);
    add(lottery, "Panel_dialog/zhuanpan_04_24", K::Sprite);
    add(lottery, "Panel_dialog/cishudikuang_1", K::Panel);
    add(lottery, "Panel_dialog/cishudikuang_1/cishu_01_2", K::Sprite);
    for (const std::string button : {"Button_one_more", "Button_two_more", "Button_five_more"}) {
        add(lottery, "Panel_dialog/" + button, K::Button, C);
        add(lottery, "Panel_dialog/" + button + "/Text_title", K::Text);
    }
    add(lottery, "Panel_dialog/Button_five_free", K::Button, C);
    add(lottery, "Panel_dialog/Text_countdown_tips", K::Text);
    // The word appears in the panel and in both texts: "gold" gives Panel_gold/Text_gold and
    // Panel_gold/Text_add_gold. The same three words are the names of this layout's animations in
    // NamedTimelinesExist.
    for (const std::string counter : {"gold", "rollback", "reflection"}) {
        const std::string panel = "Panel_dialog/Panel_" + counter;
        add(lottery, panel, K::Panel);
        add(lottery, panel + "/Text_" + counter, K::Text);
        add(lottery, panel + "/Text_add_" + counter, K::Text);
    }
    add(lottery, "Panel_dialog/Image_spinandwin", K::Image);
    return cases;
}

// Adds nothing to LayoutTest. It exists because TEST_F takes the suite's name from the fixture
// class.
class LayoutWidgetsTest : public LayoutTest {};

}  // namespace

// Covers whatever allLayouts() returns, so a layout it lists needs no entry here. A layout that
// does not load ends the test, while a logged line is only recorded and the loop goes on.
TEST_F(LayoutWidgetsTest, EveryLayoutLoadsWithoutAComplaint) {
    for (const std::string& layout : allLayouts()) {
        SCOPED_TRACE(layout);
        // Has to stand before createNode, so that what the reader logs while loading is captured.
        // A new capture in each pass keeps the lines with the layout that caused them.
        LogCapture log;
        Node* root = ui::LayoutReader::createNode(layout);
        ASSERT_NE(root, nullptr);
        for (const LogLine& line : log.lines()) ADD_FAILURE() << line.tag << ": " << line.message;
    }
}

// Walks the table in order. A missing node ends the test at once, so later rows go unreported
// until it is there; a wrong kind or a widget without touch is recorded and the walk continues.
TEST_F(LayoutWidgetsTest, EveryWidgetTheCodeFindsIsThereWithItsKind) {
    std::string loadedFile;
    Node* root = nullptr;
    for (const WidgetCase& c : widgetCases()) {
        SCOPED_TRACE(std::string(c.layout) + ": " + c.path);
        // Compares the characters, since loadedFile is a std::string, and not the pointers. It
        // starts empty, which is no layout in the table, so the first row loads. The tree then
        // serves all following rows of that layout until, for instance, battle/battle_top.csb
        // takes over from battle/battle.csb.
        if (loadedFile != c.layout) {
            root = ui::LayoutReader::createNode(c.layout);
            loadedFile = c.layout;
        }
        ASSERT_NE(root, nullptr);
        Node* node = nodeAtPath(root, c.path);
        ASSERT_NE(node, nullptr) << "missing";
        EXPECT_TRUE(isKind(node, c.kind)) << "not a " << kindName(c.kind);
        if (c.click == Click::Yes) {
            // isTouchEnabled belongs to ui::Widget, so a clickable row that names a plain node or
            // a sprite fails here, even if its kind was right.
            auto* widget = dynamic_cast<ui::Widget*>(node);
            ASSERT_NE(widget, nullptr) << "the code adds a click listener: it must be a widget";
            EXPECT_TRUE(widget->isTouchEnabled()) << "clicked, but takes no touch";
        }
    }
}

// The pressed-state highlight is the layout's: on where the screens ask for it, off where they
// say the button has none.
TEST_F(LayoutWidgetsTest, ButtonsHaveThePressedHighlightTheirScreensAskFor) {
    // One button and the exact flag it must have. The flag is compared for equality, so a
    // highlight that is on where it should be off fails as well as the reverse.
    struct HighlightCase {
        const char* layout;
        const char* path;
        bool highlight;
    };
    const HighlightCase cases[] = {
        {"battle/paused_dialog.csb", "Image_bg/Button_continue", true},
        {"battle/paused_dialog.csb", "Image_bg/Button_resart", true},
        {"battle/paused_dialog.csb", "Image_bg/Button_main", true},
        {"battle/paused_dialog.csb", "Image_bg/Button_music", true},
        {"battle/paused_dialog.csb", "Image_bg/Button_music_disable", true},
        {"battle/paused_dialog.csb", "Image_bg/Button_shop", true},
        {"battle/hammer_attention_dialog.csb", "Image_bg/Button_no", true},
        {"battle/hammer_attention_dialog.csb", "Image_bg/Button_use_it", true},
        {"battle/treasure_dialog.csb", "Panel_bg/Button_open", true},
        {"battle/treasure_dialog.csb", "Panel_bg/Button_close", true},
        {"revival/battle_revival.csb", "Panel_content/Button_play", true},
        {"revival/battle_revival.csb", "Panel_content/Button_watch_ad", true},
        {"revival/battle_revival.csb", "Panel_content/Button_watch_ad_vip", true},
        {"revival/battle_revival.csb", "Panel_content/Button_watch_ad_vip_cost", true},
        {"revival/battle_revival.csb", "Panel_content/Button_gold_ad", true},
        {"revival/battle_revival.csb", "Panel_content/Button_share", true},
        {"revival/battle_revival.csb", "Panel_content/Button_main", true},
        {"revival/battle_revival.csb", "Panel_content/Button_shop", true},
        {"revival/battle_result.csb", "Panel_content/Button_resume", true},
        {"revival/battle_result.csb", "Panel_content/Button_main", true},
        {"revival/battle_result.csb", "Panel_content/Button_shop", true},
        {"main/main.csb", "Panel_content/Button_rate", true},
        {"main/main.csb", "Panel_content/Button_music", true},
        {"main/main.csb", "Panel_content/Button_music_disable", true},
        {"main/main.csb", "Panel_content/Button_shop", true},
        {"main/main.csb", "Panel_content/Button_play", false},
        {"main/quit_dialog.csb", "Image_bg/Button_play_on", true},
        {"main/quit_dialog.csb", "Image_bg/Button_quit", true},
        {"shop/coinlack_add_dialog.csb", "Panel_bg/Image_bg/Button_getgold", true},
        {"sale/flash_sale_dialog.csb", "Panel_content/Button_get_now", true},
        {"guide/rate_guide.csb", "Panel_content/Button_rate", true},
        {"guide/rate_guide.csb", "Panel_content/Button_close", true},
        {"lottery/lottery.csb", "Panel_dialog/Button_one_more", true},
        {"lottery/lottery.csb", "Panel_dialog/Button_two_more", true},
        {"lottery/lottery.csb", "Panel_dialog/Button_five_more", true},
        {"lottery/lottery.csb", "Panel_dialog/Button_five_free", true},
        {"common/gold.csb", "Panel_dialog/Button_gold_600", false},
        {"common/gold.csb", "Panel_dialog/Button_gold_1650", false},
        {"common/gold.csb", "Panel_dialog/Button_gold_3600", false},
        {"common/gold.csb", "Panel_dialog/Button_gold_7800", false},
        {"common/gold.csb", "Panel_dialog/Button_gold_13500", false},
    };
    // Loads the layout anew for each row, so the rows can stand in any order and none sees a tree
    // that another row has used.
    for (const HighlightCase& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + ": " + c.path);
        Node* root = ui::LayoutReader::createNode(c.layout);
        ASSERT_NE(root, nullptr);
        auto* button = dynamic_cast<ui::Button*>(nodeAtPath(root, c.path));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->isPressedHighlightEnabled(), c.highlight);
    }
}

// A touch-taking widget over the whole screen of a full-screen view would take the touches
// that the view itself listens to (the battle's aiming above all).
TEST_F(LayoutWidgetsTest, FullScreenViewsHaveNoTouchTakingContainers) {
    for (const char* layout : {"battle/battle.csb", "main/main.csb", "revival/battle_revival.csb",
                               "revival/battle_result.csb", "shop/shop.csb", "battle/battle_top.csb"}) {
        SCOPED_TRACE(layout);
        Node* root = ui::LayoutReader::createNode(layout);
        ASSERT_NE(root, nullptr);
        std::vector<Node*> nodes;
        collect(root, nodes);
        // Nodes that are no widgets or take no touch are passed over. List views are passed over
        // at any size, because a list needs the touches to scroll.
        for (Node* node : nodes) {
            auto* widget = dynamic_cast<ui::Widget*>(node);
            if (widget == nullptr || !widget->isTouchEnabled() || dynamic_cast<ui::ListView*>(widget))
                continue;
            const Size& size = widget->getContentSize();
            // Both limits have to be reached for a failure: 750 x 1334 fails, while a bar of 750 x
            // 300 passes. The widget's own scale counts, so 350 x 200 at scale 2 comes to 700 x
            // 400 and fails, but the scale of its ancestors does not. The message gives the size
            // before scaling.
            EXPECT_FALSE(size.width * widget->getScaleX() >= 700 && size.height * widget->getScaleY() >= 400)
                << pathOf(node, root) << " takes touches over " << size.width << " x " << size.height;
        }
    }
}

TEST_F(LayoutWidgetsTest, NamedTimelinesExist) {
    // The animation names each layout has to offer. The check runs one way only: an additional
    // animation in one of these four layouts goes unnoticed.
    const std::vector<std::pair<const char*, std::vector<std::string>>> timelines = {
        {"common/get_gold.csb", {"gold"}},
        {"shop/ball_item.csb", {"cost1", "cost2", "cost3"}},
        {"shop/shop_header.csb", {"cost_day_1", "cost_day_3", "cost_day_7", "cost_day_15", "cost_day_30"}},
        {"lottery/lottery.csb", {"gold", "reflection", "rollback"}},
    };
    for (const auto& [layout, names] : timelines) {
        auto* timeline = ui::LayoutReader::createTimeline(layout);
        for (const std::string& name : names)
            EXPECT_TRUE(timeline->hasAnimation(name)) << layout << ": " << name;
    }
    // The other layouts play nothing.
    for (const std::string& layout : allLayouts()) {
        // Has to name the same layouts as the table above. A layout that gains its first animation
        // fails below until it is added both to the table and to this condition.
        if (layout == "common/get_gold.csb" || layout == "shop/ball_item.csb" ||
            layout == "shop/shop_header.csb" || layout == "lottery/lottery.csb")
            continue;
        EXPECT_TRUE(ui::LayoutReader::createTimeline(layout)->getAnimationNames().empty()) << layout;
    }
}

namespace {

// The nodes a track's target path names: the last name is the node, the names before it its
// nearest ancestors.
std::vector<Node*> targetsOf(Node* root, const std::string& target) {
    // The path cut at its slashes, outermost name first. "a/b" gives "a" from start 0, then "b"
    // from start 2; start becomes 4, past the size of 3, and the loop ends.
    std::vector<std::string> names;
    size_t start = 0;
    // With <= even an empty target yields one name, the empty one, so names.back() below has an
    // element to return.
    while (start <= target.size()) {
        size_t slash = target.find('/', start);
        // Makes the last name run to the end of the text. Without it, start would become npos + 1,
        // which wraps to 0, and the loop would never end.
        if (slash == std::string::npos) slash = target.size();
        names.push_back(target.substr(start, slash - start));
        start = slash + 1;
    }
    std::vector<Node*> nodes, found;
    collect(root, nodes);
    for (Node* node : nodes) {
        // The cheap test first: only nodes that bear the last name have their ancestors compared.
        if (node->getName() != names.back()) continue;
        const Node* n = node->getParent();
        bool match = true;
        // Climbs from the parent while i runs down through the earlier names. The decrement sits
        // in the condition, so three names compare names[1] and then names[0], and the unsigned i
        // is never used after wrapping. A single name skips the body and matches every node that
        // bears it. Ancestors above the first name are not looked at, so a target need not start
        // at the root.
        for (size_t i = names.size() - 1; i-- > 0; n = n->getParent()) {
            // The null test comes first because a node near the root can have fewer ancestors than
            // the path has names. The break also keeps the loop's step from asking a null node for
            // its parent.
            if (n == nullptr || n->getName() != names[i]) {
                match = false;
                break;
            }
        }
        if (match) found.push_back(node);
    }
    return found;
}

}  // namespace

TEST_F(LayoutWidgetsTest, EveryTimelineTrackMovesOneNodeAndEveryAnimationMovesSomething) {
    for (const char* layout :
         {"common/get_gold.csb", "shop/ball_item.csb", "shop/shop_header.csb", "lottery/lottery.csb"}) {
        SCOPED_TRACE(layout);
        const std::string file = ui::LayoutReader::layoutPathFor(layout);
        const std::string text = FileUtils::getInstance().getStringFromFile(file);
        // The timeline is parsed from the file's text so that its raw tracks and keys can be read;
        // the node tree it refers to is built separately below.
        auto data = ui::LayoutReader::parseTimeline(text, file);
        ASSERT_NE(data, nullptr);
        Node* root = ui::LayoutReader::createNode(layout);
        ASSERT_NE(root, nullptr);
        for (const auto& track : data->tracks) {
            // A track without a target names no node, and targetsOf would take the empty text for
            // a node with an empty name.
            if (track.target.empty()) continue;
            // Exactly one: none means that the track animates nothing, two or more that its path
            // is ambiguous and needs another ancestor's name in front.
            EXPECT_EQ(targetsOf(root, track.target).size(), 1u) << track.target;
        }
        for (const auto& animation : data->animations) {
            // Counts tracks, not nodes, so two tracks on the same node count as two.
            int moving = 0;
            for (const auto& track : data->tracks) {
                bool inside = false;
                // Both ends belong to the animation: for one from frame 0 to 60, a key at frame 60
                // is inside and a key at 61 is not.
                for (const auto& key : track.keys)
                    inside |= key.frame >= animation.from && key.frame <= animation.to;
                // One key inside the range is enough, provided the track has at least two keys in
                // all, since a single key gives nothing to move between.
                if (inside && track.keys.size() >= 2) ++moving;
            }
            EXPECT_GE(moving, 2) << animation.name << " should move its text and more";
            // The limit is on the difference of the frames: from 10 to 40 passes with 30, from 10
            // to 39 fails with 29.
            EXPECT_GE(animation.to - animation.from, 30) << animation.name << " is over too soon to be seen";
        }
    }
}

namespace {

// Walks the JSON depth first and puts picture names into out, where duplicates fall together. The
// key argument tells what property a list of timeline keys belongs to; it is handed on through
// arrays but dropped on entering an object's members. Numbers, flags and loose strings match
// neither branch and end the walk.
void collectPictures(const rapidjson::Value& value, const char* key, std::set<std::string>& out) {
    if (value.IsObject()) {
        for (auto it = value.MemberBegin(); it != value.MemberEnd(); ++it) {
            const std::string name = it->name.GetString();
            // Names that hold a picture directly, whatever object they are in. If such a member is
            // itself an object, the string test fails and the last branch descends into it. A
            // "value" string counts only when key is "texture": {"value": "a.png"} is taken from a
            // texture track's keys, but passed over in the plain walk, where key is null.
            if ((name == "texture" || name == "normal" || name == "pressed" || name == "disabled") &&
                it->value.IsString())
                out.insert(it->value.GetString());
            else if (name == "value" && it->value.IsString() && key != nullptr &&
                     std::string(key) == "texture")
                out.insert(it->value.GetString());
            else
                collectPictures(it->value, nullptr, out);
        }
    } else if (value.IsArray()) {
        for (const auto& element : value.GetArray()) collectPictures(element, key, out);
    }
}

}  // namespace

TEST_F(LayoutWidgetsTest, EveryPictureALayoutNamesIsInTheBuiltResources) {
    for (const std::string& layout : allLayouts()) {
        SCOPED_TRACE(layout);
        const std::string text =
            FileUtils::getInstance().getStringFromFile(ui::LayoutReader::layoutPathFor(layout));
        rapidjson::Document doc;
        // The iterative flag makes rapidjson parse with a stack of its own instead of recursing,
        // so the nesting of a file does not use up the call stack. collectPictures still recurses.
        doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
        ASSERT_FALSE(doc.HasParseError());
        std::set<std::string> pictures;
        // The first pass covers the whole document with no key, so it does not pick up the strings
        // that texture tracks switch between. The loop below adds those.
        collectPictures(doc, nullptr, pictures);
        if (doc.HasMember("timeline") && doc["timeline"].IsArray()) {
            for (const auto& track : doc["timeline"].GetArray()) {
                // The order matters: rapidjson's HasMember needs an object and its operator[] a
                // member that exists, so each condition protects the next one.
                if (!track.IsObject() || !track.HasMember("property") || !track["property"].IsString() ||
                    std::string(track["property"].GetString()) != "texture" || !track.HasMember("keys"))
                    continue;
                // The property is written on the track and not on its keys, so it has to be passed
                // in by hand for the keys' values to count as pictures.
                collectPictures(track["keys"], "texture", pictures);
            }
        }
        for (const std::string& picture : pictures)
            EXPECT_FALSE(FileUtils::getInstance().fullPathForFilename(picture).empty()) << picture;
    }
}

// The battle rules place cells, balls and touches in view coordinates taken from these widgets.
TEST_F(LayoutWidgetsTest, BattleBoardHasTheGeometryTheRulesExpect) {
    Node* root = ui::LayoutReader::createNode("battle/battle.csb");
    ASSERT_NE(root, nullptr);
    Node* content = nodeAtPath(root, "Panel_content");
    Node* board = nodeAtPath(content, "Panel_box");
    Node* bottom = nodeAtPath(content, "Image_bottom");
    Node* top = nodeAtPath(content, "Panel_top");
    auto* start = dynamic_cast<Sprite*>(nodeAtPath(content, "Panel_ball/ball_start"));
    auto* end = dynamic_cast<Sprite*>(nodeAtPath(content, "Panel_ball/ball_end"));
    // Has to come before the geometry below, which dereferences these pointers. start and end are
    // null also when the node exists but is not a Sprite.
    ASSERT_TRUE(board && bottom && top && start && end);

    // Everything in view coordinates: the content panel and the ball layer fill the screen.
    EXPECT_EQ(content->getPosition(), Vec2::ZERO);
    EXPECT_EQ(content->getContentSize(), Size(750, 1334));
    EXPECT_EQ(nodeAtPath(content, "Panel_ball")->getPosition(), Vec2::ZERO);
    // Position minus the anchor's offset is the lower left corner, whatever the anchor: a strip of
    // 750 x 200 anchored at its centre and placed at (375, 100) gives (0, 0).
    EXPECT_EQ(bottom->getPosition() - bottom->getAnchorPointInPoints(), Vec2::ZERO)
        << "the strip starts at the bottom";

    // The strip's height is measured and not fixed, and the checks on the board, the bar, the
    // balls and the props build on it. The strip may change height if they all move with it.
    const float bottomHeight = bottom->getContentSize().height;
    // The seven columns fill the width exactly: the last one starts at 17 + 104 x 6 = 641 and ends
    // at 641 + 92 = 733, which leaves 17 up to 750.
    const Size boardSize = board->getContentSize();
    EXPECT_EQ(board->getAnchorPoint(), Vec2::ZERO);
    EXPECT_EQ(board->getPosition(), Vec2(0, bottomHeight)) << "the board stands on the strip";
    // Seven columns of 92-wide cells at 17 + 104 x column, 17 points from either wall.
    EXPECT_EQ(boardSize.width, 750);
    // Eight rows 107 apart; the newest row's cells top out at 791 + 95 in the board.
    EXPECT_GE(boardSize.height, 791 + 95);
    // The height may lie between 886 and 906. The 791 is 42 + 7 x 107, the start of the eighth
    // row, with the 42 that returns in the touch check further down; the 20 is the slack allowed
    // above that row's cells.
    EXPECT_LE(boardSize.height, 791 + 95 + 20);
    // The top bar starts where the playfield ends, so a row sliding in comes from under it.
    EXPECT_EQ(top->getPosition().y, bottomHeight + boardSize.height);
    // Strip, board and bar together have to make up the full 1334. With a strip of 250 and a board
    // of 890, the bar starts at 1140 and has to be 194 high.
    EXPECT_EQ(top->getContentSize().height, 1334 - top->getPosition().y);

    // The waiting ball rests on the ball line (its lower edge on the strip's top).
    for (Sprite* ball : {start, end}) {
        // The anchor's share of the height lies below the position: a ball 40 high, anchored at
        // 0.5 and placed at y 270, has its lower edge at 250.
        const float lowerEdge =
            ball->getPosition().y - ball->getContentSize().height * ball->getAnchorPoint().y;
        EXPECT_FLOAT_EQ(lowerEdge, bottomHeight);
        // Half of the 750 wide content panel, so both balls wait in the middle.
        EXPECT_FLOAT_EQ(ball->getPosition().x, 375);
    }
    // The launch band reaches up to y 1215, into the bar: the bar's background and tips leave it
    // to the aim; only its buttons and the gold panel take touches there.
    Node* bar = ui::LayoutReader::createNode("battle/battle_top.csb");
    ASSERT_NE(bar, nullptr);
    // Hangs the bar in the battle's tree before any point is tested, so its widgets' positions
    // include that of Panel_top. It also makes the bar part of content, so the later
    // collect(content, nodes) covers the bar's widgets too.
    top->addChild(bar);
    std::vector<Node*> barNodes;
    collect(bar, barNodes);
    // Two points in the middle of the bar; the second lies one point below the band's limit of
    // 1215. Buttons and the gold panel may take touches elsewhere in the bar, but not at these
    // points.
    for (const Vec2& tap : {Vec2(375, 1170), Vec2(375, 1214)}) {
        for (Node* node : barNodes) {
            auto* widget = dynamic_cast<ui::Widget*>(node);
            if (widget == nullptr || !widget->isTouchEnabled()) continue;
            EXPECT_FALSE(widget->canTakeTouchAt(tap))
                << pathOf(node, bar) << " takes the aim at " << tap.x << ", " << tap.y;
        }
    }
    // Below the bar every point of the playfield is free for aiming.
    std::vector<Node*> nodes;
    // The four points below stand for the playfield: its middle, one near each side wall and one
    // high up. They are tried against each touch-taking widget of the battle, so a new button that
    // covers one of them fails.
    collect(content, nodes);
    for (Node* node : nodes) {
        auto* widget = dynamic_cast<ui::Widget*>(node);
        if (widget == nullptr || !widget->isTouchEnabled()) continue;
        for (const Vec2& aim : {Vec2(375, 700), Vec2(40, 400), Vec2(710, 1000), Vec2(375, 1100)})
            EXPECT_FALSE(widget->canTakeTouchAt(aim))
                << pathOf(node, root) << " takes the aim at " << aim.x << ", " << aim.y;
    }

    // A touch just above the lowest row of cells already aims (the band starts at home y + 28).
    EXPECT_LT(start->getPosition().y + 28, bottomHeight + 42 + 107);

    // The prop fly-ins end at their panel's position, and the glows sit at its centre: the
    // position is the centre.
    for (const char* prop : {"Panel_hammer", "Panel_rollback", "Panel_reflection", "Panel_max_speed"}) {
        Node* panel = nodeAtPath(content, prop);
        ASSERT_NE(panel, nullptr) << prop;
        EXPECT_EQ(panel->getAnchorPoint(), Vec2(0.5f, 0.5f)) << prop;
        // With the anchor in the centre, position plus half the height is the top edge. A panel
        // 120 high at y 100 reaches 160, which must not exceed the strip's height.
        EXPECT_LE(panel->getPosition().y + panel->getContentSize().height / 2, bottomHeight)
            << prop << " in the strip";
    }
}

// The shop wraps the 7800 pack in a clipping panel of the pack's own size for its shine, so
// nothing of the pack may stand outside its box.
TEST_F(LayoutWidgetsTest, ShopPackUnderTheShineStaysInsideItsBox) {
    Node* root = ui::LayoutReader::createNode("shop/shop_header.csb");
    ASSERT_NE(root, nullptr);
    Node* pack = nodeAtPath(root, "Button_gold_7800");
    ASSERT_NE(pack, nullptr);
    // The pack's own coordinates start at (0, 0) in its lower left corner, so this is the area
    // that the clipping panel leaves visible.
    const Rect box(Vec2::ZERO, pack->getContentSize());
    std::vector<Node*> parts;
    collect(pack, parts);
    for (Node* part : parts) {
        // The list from collect holds the pack itself. It must not go on: the loop below climbs
        // from the part's parent until it meets the pack, and from the pack's own parent it never
        // would.
        if (part == pack) continue;
        // Leads from the part's coordinates to its parent's; each further ancestor is multiplied
        // on the left, so the innermost transform applies first. For a text inside an image inside
        // the pack, the result is image x text. The climb stops before the pack, so the pack's
        // place in the header does not enter.
        AffineTransform toPack = part->getNodeToParentTransform();
        for (Node* n = part->getParent(); n != pack; n = n->getParent())
            toPack = n->getNodeToParentTransform() * toPack;
        // The transform leads only as far as the pack, so despite the function's name the
        // rectangle is in the pack's coordinates and can be compared with box.
        const Rect rect = Renderer::worldRectOf(toPack, part->getContentSize());
        // The lower left and upper right corners are enough, since both rectangles have their
        // sides along the axes.
        EXPECT_TRUE(box.containsPoint(Vec2(rect.getMinX(), rect.getMinY())) &&
                    box.containsPoint(Vec2(rect.getMaxX(), rect.getMaxY())))
            << pathOf(part, pack) << " would be clipped";
    }
}

// Compares two separately loaded layouts, so moving or resizing the hammer panel in the battle has
// to be matched in the guide dialog.
TEST_F(LayoutWidgetsTest, HammerGuideHoleLiesOverTheHammerButton) {
    Node* battle = ui::LayoutReader::createNode("battle/battle.csb");
    Node* guide = ui::LayoutReader::createNode("battle/hammer_guide_dialog.csb");
    ASSERT_TRUE(battle && guide);
    Node* hammer = nodeAtPath(battle, "Panel_content/Panel_hammer");
    Node* place = nodeAtPath(guide, "Panel_btn_layout");
    ASSERT_TRUE(hammer && place);
    // Both screens fill the canvas from its origin; the dialog's root is centred on it.
    const Vec2 hammerCentre = hammer->convertToWorldSpace(
        Vec2(hammer->getContentSize().width / 2, hammer->getContentSize().height / 2));
    const Vec2 placeCentre = place->convertToWorldSpace(
        Vec2(place->getContentSize().width / 2, place->getContentSize().height / 2));
    EXPECT_EQ(hammerCentre, placeCentre);
    // Equal centres alone would let the hole be smaller or larger than the button.
    EXPECT_EQ(place->getContentSize(), hammer->getContentSize());
    // The mask's stencil is centred on the panel's position.
    EXPECT_EQ(place->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

TEST_F(LayoutWidgetsTest, LotteryWheelStartsInTheMiddleOfSectorZero) {
    Node* root = ui::LayoutReader::createNode("lottery/lottery.csb");
    ASSERT_NE(root, nullptr);
    Node* face = nodeAtPath(root, "Panel_dialog/zhuanpan_01_21/zhuanpan_02_22");
    ASSERT_NE(face, nullptr);
    // A sector is 40 degrees wide, so the wheel has 360 / 40 = 9 of them. Sector 0 runs from 0 to
    // 40, and 20 is its middle.
    EXPECT_FLOAT_EQ(face->getRotation(), 20);
    // The sector's number from the angle, in whole numbers: 20 % 360 = 20, and 20 / 40 = 0. From
    // 40 degrees on it would be 1.
    EXPECT_EQ((static_cast<int>(face->getRotation()) % 360) / 40, 0);
}

TEST_F(LayoutWidgetsTest, EveryLoginDayCarriesItsRewardAsAJsonObject) {
    Node* root = ui::LayoutReader::createNode("common/login_reward.csb");
    ASSERT_NE(root, nullptr);
    for (int day = 0; day < 7; ++day) {
        SCOPED_TRACE(day);
        Node* panel = nodeAtPath(root, "Panel_content/Image_bg/Panel_day_" + std::to_string(day));
        ASSERT_NE(panel, nullptr);
        // The reward is written as JSON text in the panel's custom property. rapidjson reports
        // empty text as a parse error, so a day with an empty property fails below and is not
        // taken for a day without reward.
        const std::string text = ui::getCustomProperty(panel);
        rapidjson::Document reward;
        reward.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
        ASSERT_FALSE(reward.HasParseError()) << text;
        ASSERT_TRUE(reward.IsObject()) << text;
        // Counts the known members found, to be held against the object's full count. {"gold":
        // 100, "reflection": 1} gives 2 and 2; {"gold": 100, "hammer": 1} gives 1 against 2 and
        // fails.
        int members = 0;
        for (const char* member : {"gold", "reflection"}) {
            if (!reward.HasMember(member)) continue;
            ++members;
            // Has to stand before GetInt, which requires an int value. A fraction or a number
            // written as text ends the test here.
            ASSERT_TRUE(reward[member].IsInt()) << member;
            EXPECT_GT(reward[member].GetInt(), 0) << member;
        }
        // An empty object would satisfy the comparison below with 0 and 0, so at least one reward
        // is asked for separately.
        EXPECT_GE(members, 1);
        EXPECT_EQ(reward.MemberCount(), static_cast<unsigned>(members))
            << "only gold and reflection are paid";
    }
}

// Between volleys the recall button is disabled, and it shows it: its disabled picture is the
// normal one dimmed.
TEST_F(LayoutWidgetsTest, TheRecallButtonIsDrawnDimmedWhileDisabled) {
    Node* root = ui::LayoutReader::createNode("battle/battle.csb");
    ASSERT_NE(root, nullptr);
    auto* recall = dynamic_cast<ui::Button*>(nodeAtPath(root, "Panel_content/Button_stop_ball"));
    ASSERT_NE(recall, nullptr);
    // The mean brightness of what the button draws, over its opaque pixels.
    auto brightness = [recall](bool enabled) {
        // Comes before the drawing, since the button's state decides which picture is drawn. The
        // button keeps the state after the call.
        recall->setEnabled(enabled);
        const Size size = recall->getContentSize();
        const std::vector<uint8_t> pixels = drawnAlone(
            recall, AffineTransform::IDENTITY, static_cast<int>(size.width), static_cast<int>(size.height));
        double sum = 0;
        int count = 0;
        // Four bytes make a pixel, the fourth being its alpha. The bound i + 3 keeps the last
        // access inside the buffer and makes an empty one skip the loop.
        for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
            // Leaves out the clear surroundings and the soft edges, which would pull the mean
            // towards the background.
            if (pixels[i + 3] < 200) continue;
            // The weights of red, green and blue add up to 1, so the brightness stays in the 0 to
            // 255 range of the bytes.
            sum += 0.30 * pixels[i] + 0.59 * pixels[i + 1] + 0.11 * pixels[i + 2];
            ++count;
        }
        // Without an opaque pixel the result is 0 instead of a division by zero. For the enabled
        // button this then fails the check that its brightness is above 0.
        return count > 0 ? sum / count : 0.0;
    };
    const double enabled = brightness(true);
    const double disabled = brightness(false);
    EXPECT_GT(enabled, 0);
    // The dimming has to be plain to see: an enabled mean of 150 asks for a disabled one below
    // 120.
    EXPECT_LT(disabled, enabled * 0.8) << "a disabled recall button looks like an enabled one";
}

TEST_F(LayoutWidgetsTest, GoldGainNodeSpansTheScreenForItsCoinFlight) {
    // The coin armature is hung at the node's top-left corner, (0, height), in screen space.
    Node* root = ui::LayoutReader::createNode("common/get_gold.csb");
    ASSERT_NE(root, nullptr);
    // The top-left corner (0, height) is the screen's only if the node has the screen's size and
    // stands at its origin, so both are checked.
    EXPECT_EQ(root->getContentSize(), Size(750, 1334));
    EXPECT_EQ(root->getPosition(), Vec2::ZERO);
}

// A dialog's node is its root's size at the dialog layer's origin, and its dimming background
// has that size too: a root of the screen's size covers the screen and is centred on it.
TEST_F(LayoutWidgetsTest, DialogRootsCoverTheScreen) {
    // The list is kept by hand, unlike the tests that go through allLayouts(), so a new dialog is
    // covered only once it is added here.
    for (const char* layout :
         {"battle/paused_dialog.csb", "battle/guide_line_dialog.csb", "battle/speed_tips_dialog.csb",
          "battle/max_speed_dialog.csb", "battle/battle_first.csb", "battle/hammer_attention_dialog.csb",
          "battle/treasure_dialog.csb", "battle/gift_double_dialog.csb", "battle/ball_tips_dialog.csb",
          "battle/hammer_guide_dialog.csb", "common/gold.csb", "common/login_reward.csb",
          "main/quit_dialog.csb", "revival/rivival_drawing.csb", "shop/coinlack_add_dialog.csb",
          "sale/flash_sale_dialog.csb", "guide/rate_guide.csb", "lottery/lottery.csb"}) {
        Node* root = ui::LayoutReader::createNode(layout);
        ASSERT_NE(root, nullptr) << layout;
        // Exact equality with the screen's size, so a root even one point smaller fails. The check
        // does not stop the loop, and one run reports every dialog of the wrong size.
        EXPECT_EQ(root->getContentSize(), Size(750, 1334)) << layout;
    }
}
