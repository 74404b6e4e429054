// Draws every screen layout offscreen the way the game shows it (dialogs over a dimmed screen,
// the top bar in the battle, the shop list filled with its header and rows) and writes each
// frame as a PNG under the build tree (layout_screens/), so the screens can be looked at. Also
// checks what a picture alone cannot prove at a glance: nothing draws the missing-picture
// checker and nothing that shows lies off the canvas.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LayoutTestSupport.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDisplay.h"
#include "engine/armature/ArmatureFactory.h"
#include "engine/core/Director.h"
#include "engine/render/LayerColor.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Widget.h"

using namespace engine;
using namespace layouttest;

namespace {

namespace fs = std::filesystem;

// Chooses what draw puts under the layout: nothing, the battle background or the main menu
// background.
enum class Backdrop { None, Battle, Menu };

// One row of the table both tests walk. A layout may appear twice with a different dress, as the
// shop does, but shot must be unique, because a second screen with the same name would overwrite
// the first one's PNG.
struct Screen {
    const char* layout;
    const char* shot;  // file name of the screenshot, without ".png"
    Backdrop backdrop = Backdrop::None;
    // Puts a black layer at 80% (204 of 255) between the backdrop and the layout.
    bool dimmed = false;
    // Fills in what the code adds at run time (the top bar, board cells, list items...).
    std::function<void(Node* root)> dress;
};

// A failed load is recorded without ending the test, and the caller gets an empty node instead of
// null, so the remaining screens are still drawn.
Node* loaded(const char* layout) {
    Node* node = ui::LayoutReader::createNode(layout);
    EXPECT_NE(node, nullptr) << layout;
    return node != nullptr ? node : Node::create();
}

// A list item the way the shop builds one: a layout widget holding the loaded node.
ui::Widget* listItem(const char* layout) {
    Node* node = loaded(layout);
    auto* item = ui::Layout::create();
    // The wrapper takes over the loaded node's size, so the list sees the item at its real extent.
    item->setContentSize(node->getContentSize());
    item->addChild(node);
    return item;
}

// The code's skeletal animation at its place, a little way into the animation, so the screen
// shows what the player sees. A missing animation file leaves the screen as it is.
void addArmature(Node* parent, const std::string& file, const std::string& name, const std::string& animation,
                 const Vec2& anchor, const Vec2& position, float seconds, int z = 0) {
    // Both files share one stem: "battle/anim/xiaobaoxiang_dh" loads "xiaobaoxiang_dh_ske.json"
    // and "xiaobaoxiang_dh_tex.json" from that folder. Both must be in the factory before the
    // armature can be built by name.
    auto* factory = ArmatureFactory::getInstance();
    if (!factory->loadSkeletonData(file + "_ske.json") || !factory->loadTextureAtlasData(file + "_tex.json"))
        return;
    ArmatureDisplay* armature = factory->buildArmatureDisplay(name);
    if (armature == nullptr) return;
    armature->setAnchorPoint(anchor);
    armature->setPosition(position);
    parent->addChild(armature, z);
    // A play count of 0 loops the animation, so it cannot run out while it is being advanced
    // below.
    armature->getAnimation()->play(animation, 0);
    // Advances the pose by hand in frame-sized steps, about 12 of them for 0.2 seconds, so the
    // very first drawn frame already shows the animation under way.
    for (float t = 0; t < seconds; t += 1.0f / 60.0f) armature->update(1.0f / 60.0f);
}

// The result is in the node's own space, so it suits something added as a child of that node, not
// a sibling.
Vec2 centreOf(Node* node) {
    return Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2);
}

// Also builds the battle under the hammer guide. The top bar goes in first, because the gift panel
// that gets an animation is part of it.
void dressBattle(Node* root) {
    Node* content = nodeAtPath(root, "Panel_content");
    Node* bar = loaded("battle/battle_top.csb");
    nodeAtPath(content, "Panel_top")->addChild(bar);
    Node* gift = nodeAtPath(bar, "Panel_gift");
    addArmature(gift, "battle/anim/xiaobaoxiang_dh", "xiaobaoxiang_dh", "xiaobaoxiang_dh", Vec2(0.5f, 0),
                nodeAtPath(gift, "Panel_gift_icon")->getPosition(), 0.2f);
    // Both props take their effect from the same armature and differ only in the animation played.
    // The z of 10 keeps the effect above panel children with a lower z.
    for (const char* prop : {"Panel_rollback", "Panel_reflection"}) {
        Node* panel = nodeAtPath(content, prop);
        addArmature(panel, "battle/anim/gongneng_anniu_tx_all", "gongneng_anniu_tx_all",
                    std::string(prop) == "Panel_rollback" ? "gongneng_anniu_tx_01" : "gongneng_anniu_tx_02",
                    Vec2(0.5f, 0.5f), centreOf(panel), 0.3f, 10);
    }
    // A few rows of boxes where the board puts them (row R at 107 (R - 1) + 791, board at
    // bottom - (R - 1) 107), the newest row on top.
    Node* board = nodeAtPath(content, "Panel_box");
    const Color3B ramp[] = {{77, 227, 255}, {52, 210, 123}, {255, 210, 63},
                            {255, 154, 46}, {255, 77, 94},  {155, 107, 255}};
    // Age counts rows downwards from the newest: age 0 lies at y 791, age 1 at 684, and age 5, the
    // lowest row filled, at 256. The gaps follow from the column and age alone, so every run draws
    // the same board; in the top row columns 0 and 4 stay empty.
    for (int age = 0; age < 7; ++age) {
        for (int column = 0; column < 7; ++column) {
            if ((column * 3 + age * 5) % 4 == 0 || age == 6) continue;
            const char* picture =
                (column + age) % 9 == 4 ? "battle/res/baoxiang_01.png" : "battle/res/box.png";
            // The two special pictures never compete for a cell: column plus age is at most 11
            // here, so a sum of 4 gives the chest and a sum of 3 gives this one.
            if ((column + age) % 11 == 3) picture = "battle/res/jiaqiu.png";
            auto* cell = Sprite::create(picture);
            // This picture is placed by its centre, the others by their bottom left corner. The
            // comparison goes through std::string so that it compares the characters and not the
            // pointers.
            cell->setAnchorPoint(picture == std::string("battle/res/jiaqiu.png") ? Vec2(0.5f, 0.5f)
                                                                                 : Vec2::ZERO);
            const float x = 17.0f + 104.0f * static_cast<float>(column);
            const float y = 791.0f - 107.0f * static_cast<float>(age);
            // The anchor tells which kind of cell it is. Column 1 at age 2 has its corner at (121,
            // 577), so a centred picture goes to (167, 624).
            cell->setPosition(cell->getAnchorPoint().x > 0 ? Vec2(x + 46, y + 47) : Vec2(x, y));
            // Only the plain box is tinted; the other pictures keep their own colours. The colour
            // follows the diagonal, so neighbouring boxes differ.
            if (picture == std::string("battle/res/box.png")) cell->setColor(ramp[(column + age) % 6]);
            board->addChild(cell);
        }
    }
}

// The rich text the dialog builds in its holder panel: wraps inside the panel, from its top.
void addRichText(Node* holder, const std::vector<ui::RichElementText>& elements) {
    auto* rich = ui::RichText::create();
    // With this off, the rich text keeps the size set on the next line instead of following its
    // content, and that fixed width is what makes it wrap.
    rich->ignoreContentAdaptWithSize(false);
    rich->setContentSize(holder->getContentSize());
    rich->setAnchorPoint(Vec2::ZERO);
    for (const auto& element : elements) rich->pushBackElement(element);
    holder->addChild(rich);
}

void dressSpeedTips(Node* root) {
    addRichText(nodeAtPath(root, "Panel_content/Panel_tips_2"),
                {{1, Color3B(194, 180, 233), 255, "You will unlock the highest speed in LV 100",
                  "lang/tivok_01.ttf", 33}});
}

void dressTreasure(Node* root) {
    Node* card = nodeAtPath(root, "Panel_bg");
    // Anchor (0, 1) at the card's full height pins the animation's top left corner to the card's
    // top left corner.
    addArmature(card, "battle/anim/baoxiang_hezi_dh_01", "baoxiang_hezi_dh_01", "xunhuan", Vec2(0, 1),
                Vec2(0, card->getContentSize().height), 0.3f);
}

void dressGift(Node* root) {
    Node* card = nodeAtPath(root, "Panel_bg");
    // Pinned by its top left corner like the treasure animation, but 80 higher, so it rises above
    // the card's top edge.
    addArmature(card, "battle/anim/baoxiang_jiangli_dh_02", "baoxiang_jiangli_dh_02", "xunhuan_02",
                Vec2(0, 1), Vec2(0, card->getContentSize().height + 80), 0.3f);
    Node* button = nodeAtPath(card, "Button_watchAdd");
    // The effect is a child of the card, not of the button, so the button's position can be used
    // as it is: both are in the card's space.
    addArmature(card, "common/anim/hong_anniu_tx_01", "hong_anniu_tx_01", "hong_anniu_tx_01",
                Vec2(0.5f, 0.5f), button->getPosition() + Vec2(0, -4), 0.2f);
}

void dressBallTips(Node* root) {
    Node* card = nodeAtPath(root, "Panel_content");
    // The z of -1 draws the animation before the card's children at z 0 and above, so the texts
    // stay on top of it.
    addArmature(card, "battle/anim/jiaqiu_tx_all_02", "jiaqiu_tx_all_02", "jiaqiu_30", Vec2(0, 1),
                Vec2(0, card->getContentSize().height), 1.2f, -1);
    const Color3B blue(87, 232, 254);
    addRichText(nodeAtPath(root, "Panel_content/Panel_tips"),
                {{1, blue, 255, "Awesome! you have reached 60 levels.As a bonus, you start with  ",
                  "lang/tivok_01.ttf", 33},
                 {2, Color3B(252, 232, 64), 255, "31", "lang/tivok_01.ttf", 40},
                 {1, blue, 255, " balls in a new game from now.", "lang/tivok_01.ttf", 33}});
}

// The guide's mask is made in code; here the battle shows under it with its tappable place marked.
void dressHammerGuide(Node* root) {
    auto* place = dynamic_cast<ui::Layout*>(nodeAtPath(root, "Panel_btn_layout"));
    ASSERT_NE(place, nullptr);
    // Tints the place at about 35% (90 of 255), so the battle below still shows through it.
    place->setBackGroundColorType(ui::Layout::BackGroundColorType::Solid);
    place->setBackGroundColor(Color3B(77, 227, 255));
    place->setBackGroundColorOpacity(90);
    Node* battle = loaded("battle/battle.csb");
    dressBattle(battle);
    // The negative orders put both under the guide's own widgets: the battle lowest at -2, then
    // the black layer at -1 that dims it.
    root->addChild(battle, -2);
    root->addChild(LayerColor::create(Color4B(0, 0, 0, 150), 750, 1334), -1);
}

void dressLottery(Node* root) {
    Node* wheel = nodeAtPath(root, "Panel_dialog/zhuanpan_01_21");
    const Vec2 lights = centreOf(wheel) + Vec2(0, 2);
    addArmature(wheel, "lottery/anim/zhuanpan_dengguang_dh_01", "zhuanpan_dengguang_dh_01", "dengguang_dh_01",
                Vec2(0.5f, 0.5f), lights, 0.4f);
    if (!wheel->getChildren().empty()) wheel->getChildren().back()->setScale(0.98f);
}

void dressMain(Node* root) {
    Node* content = nodeAtPath(root, "Panel_content");
    addArmature(content, "main/anim/play_anniu_tx_01", "play_anniu_tx_01", "play_anniu_tx_01",
                Vec2(0.5f, 0.5f), nodeAtPath(content, "Button_play")->getPosition(), 0.4f);
}

void dressShop(Node* root) {
    auto* list = dynamic_cast<ui::ListView*>(nodeAtPath(root, "Panel_content/ListView_1"));
    ASSERT_NE(list, nullptr);
    // The header has to be pushed first to be the top item; the ball rows follow it in the order
    // they are pushed.
    list->pushBackCustomItem(listItem("shop/shop_header.csb"));
    for (int row = 0; row < 3; ++row) list->pushBackCustomItem(listItem("shop/ball_item.csb"));
}

void dressShopBottom(Node* root) {
    dressShop(root);
    auto* list = dynamic_cast<ui::ListView*>(nodeAtPath(root, "Panel_content/ListView_1"));
    // Comes after the items are in, since where the bottom lies depends on them.
    list->jumpToBottom();
}

// Built once and shared by both tests, so a layout added here is covered by both. Layouts that are
// only a strip, such as the top bar, use dress to move themselves to a sensible height on the
// canvas.
const std::vector<Screen>& screens() {
    static const std::vector<Screen> all = {
        {"battle/battle.csb", "battle", Backdrop::None, false, dressBattle},
        {"battle/battle_top.csb", "battle_top", Backdrop::Battle, false,
         [](Node* root) { root->setPositionY(1110); }},
        {"battle/paused_dialog.csb", "paused_dialog", Backdrop::Battle, true, nullptr},
        {"battle/guide_line_dialog.csb", "guide_line_dialog", Backdrop::Battle, true, nullptr},
        {"battle/speed_tips_dialog.csb", "speed_tips_dialog", Backdrop::Battle, true, dressSpeedTips},
        {"battle/max_speed_dialog.csb", "max_speed_dialog", Backdrop::Battle, true, nullptr},
        {"battle/battle_first.csb", "battle_first", Backdrop::Battle, true, nullptr},
        {"battle/hammer_attention_dialog.csb", "hammer_attention_dialog", Backdrop::Battle, true, nullptr},
        {"battle/treasure_dialog.csb", "treasure_dialog", Backdrop::Battle, true, dressTreasure},
        {"battle/gift_double_dialog.csb", "gift_double_dialog", Backdrop::Battle, true, dressGift},
        {"battle/ball_tips_dialog.csb", "ball_tips_dialog", Backdrop::Battle, true, dressBallTips},
        {"battle/hammer_guide_dialog.csb", "hammer_guide_dialog", Backdrop::None, false, dressHammerGuide},
        {"common/get_gold.csb", "get_gold", Backdrop::Battle, false, nullptr},
        {"common/gold.csb", "gold", Backdrop::Menu, true, nullptr},
        {"common/login_reward.csb", "login_reward", Backdrop::Menu, true, nullptr},
        {"main/main.csb", "main", Backdrop::None, false, dressMain},
        {"main/quit_dialog.csb", "quit_dialog", Backdrop::Menu, true, nullptr},
        {"revival/battle_revival.csb", "battle_revival", Backdrop::None, false, nullptr},
        {"revival/battle_result.csb", "battle_result", Backdrop::None, false, nullptr},
        {"revival/rivival_drawing.csb", "rivival_drawing", Backdrop::Battle, true, nullptr},
        {"shop/shop.csb", "shop", Backdrop::None, false, dressShop},
        {"shop/shop.csb", "shop_scrolled", Backdrop::None, false, dressShopBottom},
        {"shop/ball_item.csb", "ball_item", Backdrop::Menu, false,
         [](Node* root) { root->setPositionY(540); }},
        {"shop/shop_header.csb", "shop_header", Backdrop::Menu, false, nullptr},
        {"shop/coinlack_add_dialog.csb", "coinlack_add_dialog", Backdrop::Menu, true, nullptr},
        {"sale/flash_sale_dialog.csb", "flash_sale_dialog", Backdrop::Menu, true, nullptr},
        {"guide/rate_guide.csb", "rate_guide", Backdrop::Battle, true, nullptr},
        {"lottery/lottery.csb", "lottery", Backdrop::Menu, true, dressLottery},
    };
    return all;
}

// Every node shown at full opacity: where the code's hidden and faded widgets would stand.
void revealAll(Node* root) {
    // Callers run this after dress, so nodes that dress added are revealed as well.
    std::vector<Node*> nodes;
    collect(root, nodes);
    for (Node* node : nodes) {
        node->setVisible(true);
        node->setOpacity(255);
    }
}

bool insideList(const Node* node) {
    // Starts at the parent, so a list does not count as being inside itself and its own box is
    // still checked.
    for (const Node* n = node->getParent(); n != nullptr; n = n->getParent())
        if (dynamic_cast<const ui::ListView*>(n) != nullptr) return true;
    return false;
}

// Anything below full opacity counts as hidden, even a widget that is only slightly faded, because
// revealAll would change how it looks.
bool hasHiddenNodes(Node* root) {
    std::vector<Node*> nodes;
    collect(root, nodes);
    for (Node* node : nodes)
        if (!node->isVisible() || node->getOpacity() < 255) return true;
    return false;
}

class LayoutScreensTest : public LayoutTest {
  protected:
    void TearDown() override {
        // The director was given the address of a renderer that is local to the test body, so the
        // pointer is cleared before the base class takes the rest down.
        Director::getInstance()->setRenderer(nullptr);
        // Drops the skeletons and atlases the screens loaded, so that none of them carry over into
        // the next test.
        ArmatureFactory::destroyInstance();
        LayoutTest::TearDown();
    }

    // Draws one frame of the screen into the renderer and checks its commands.
    void draw(const Screen& screen, bool reveal, SoftwareRenderer& renderer) {
        // The scene is reused for every screen, so the previous one has to go first. Backdrop,
        // dimming layer and layout are then added without an explicit z, and the order of adding
        // puts each above the one before.
        scene->removeAllChildren();
        if (screen.backdrop != Backdrop::None) {
            const char* picture =
                screen.backdrop == Backdrop::Battle ? "battle/res/battle_bg.png" : "main/res/main_bg.png";
            auto* backdrop = Sprite::create(picture);
            backdrop->setAnchorPoint(Vec2::ZERO);
            scene->addChild(backdrop);
        }
        if (screen.dimmed) scene->addChild(LayerColor::create(Color4B(0, 0, 0, 204), 750, 1334));
        Node* root = loaded(screen.layout);
        // Dressing comes before revealing and before the layout joins the scene, so the one frame
        // drawn below shows the finished screen.
        if (screen.dress) screen.dress(root);
        if (reveal) revealAll(root);
        scene->addChild(root);
        // Must be set before the frame runs, as that frame fills the renderer with the commands
        // checked below.
        Director::getInstance()->setRenderer(&renderer);
        runFrames(1);

        Texture2D* placeholder = TextureCache::getPlaceholder();
        // The 750 x 1334 canvas with one pixel of slack on each side, so rounding at an edge is
        // not reported.
        const Rect canvas(-1, -1, 752, 1336);
        for (const DrawCommand* command : renderer.drawOrder()) {
            // A fully transparent command shows nothing, so neither its picture nor its place is
            // checked.
            if (command->color.a == 0) continue;
            const std::string name = command->texture ? command->texture->getName() : "(solid)";
            // Checked before the two skips below, so pictures in a clipped list and animation
            // glows must exist too, even though their position is not tested.
            EXPECT_NE(command->texture.get(), placeholder) << "a missing picture";
            if (command->clip != 0) continue;                // clipped to a list or panel
            if (name.rfind("common/fx/", 0) == 0) continue;  // animation glows may bleed off
            // The canvas is a rectangle, so a quad lies wholly on it when all its corners do.
            for (const Vec2& corner : command->quad.pos)
                EXPECT_TRUE(canvas.containsPoint(corner))
                    << name << " reaches off the canvas at " << corner.x << ", " << corner.y;
        }
    }
};

}  // namespace

TEST_F(LayoutScreensTest, EveryScreenDrawsOnTheCanvasWithAllItsPictures) {
    fs::create_directories(screenshotDir());
    for (const Screen& screen : screens()) {
        SCOPED_TRACE(screen.shot);
        // A new renderer for each screen, so no command of the previous screen is checked or saved
        // again.
        SoftwareRenderer renderer;
        draw(screen, false, renderer);
        EXPECT_TRUE(renderer.saveScreenshot(
            (fs::path(screenshotDir()) / (std::string(screen.shot) + ".png")).string()));
    }
}

// Where the hidden and faded widgets stand once the code shows them: on the canvas. The frames
// with everything shown are written only on request (TIVOK_KEEP_SCREENSHOTS), for a look.
TEST_F(LayoutScreensTest, HiddenWidgetsStandOnTheCanvasWhenShown) {
    // Only the presence of the variable counts, not its value. It also changes the check: with it
    // each screen is drawn and its draw commands are tested, without it nothing is drawn and the
    // nodes' boxes are tested.
    const bool keep = std::getenv("TIVOK_KEEP_SCREENSHOTS") != nullptr;
    if (keep) fs::create_directories(screenshotDir());
    for (const Screen& screen : screens()) {
        SCOPED_TRACE(screen.shot);
        Node* root = loaded(screen.layout);
        // Decided on the layout as loaded, before dressing. With nothing hidden or faded in it,
        // revealing would add nothing over the test above.
        if (!hasHiddenNodes(root)) continue;
        if (keep) {
            SoftwareRenderer revealed;
            // draw loads and dresses a copy of its own, so the root loaded above serves only for
            // the question whether anything is hidden.
            draw(screen, true, revealed);
            EXPECT_TRUE(revealed.saveScreenshot(
                (fs::path(screenshotDir()) / (std::string(screen.shot) + "_all.png")).string()));
            continue;
        }
        scene->removeAllChildren();
        if (screen.dress) screen.dress(root);
        revealAll(root);
        // World transforms are only meaningful once the tree hangs in the scene. No frame runs
        // here, so the boxes are those of the layout as dressed.
        scene->addChild(root);
        std::vector<Node*> nodes;
        collect(root, nodes);
        const Rect canvas(-1, -1, 752, 1336);
        for (Node* node : nodes) {
            // Panels as wide as the screen are containers that may overhang the canvas; their
            // children are still checked one by one.
            if (dynamic_cast<ui::Layout*>(node) != nullptr && node->getContentSize().width >= 750) continue;
            // A node without an area has no box that could leave the canvas.
            if (node->getContentSize().width <= 0 || node->getContentSize().height <= 0) continue;
            if (insideList(node)) continue;  // clipped and scrolled by the list
            if (dynamic_cast<ArmatureDisplay*>(node) != nullptr) continue;  // the code's animations
            // The box is upright in world space, so its lowest and highest corners are enough to
            // prove that all of it is on the canvas.
            const Rect box = Renderer::worldRectOf(node->getNodeToWorldTransform(), node->getContentSize());
            EXPECT_TRUE(canvas.containsPoint(Vec2(box.getMinX(), box.getMinY())) &&
                        canvas.containsPoint(Vec2(box.getMaxX(), box.getMaxY())))
                << pathOf(node, root) << " reaches off the canvas";
        }
    }
}
