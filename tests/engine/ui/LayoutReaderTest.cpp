/*
 * Loads layout JSON through LayoutReader and checks the widget trees and timelines that come out,
 * using an all-kinds fixture, small inline texts, files in temporary folders and the game's own
 * layouts. Parts of a tree are reached with findChild; timelines run as actions on a node in the
 * scene and advance by counted frames. LogCapture collects what is logged while it lives, so a
 * problem is checked both by its message and by the result that still comes back. The reader keeps
 * the outcome of the first read of a file, so a rewritten file shows only after dropCache().
 */
#include "engine/ui/LayoutReader.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/core/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/LogCapture.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutNodeInfo.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetLookup.h"
#include "support/ScratchDir.h"

using namespace engine;
using namespace engine::ui;

namespace {

// The reader turns this name into layouts/all_kinds.layout.json, and that is the path which
// layoutFileOf and the log messages give.
constexpr const char* kAllKinds = "layouts/all_kinds.csb";

}  // namespace

class LayoutReaderTest : public uitest::UiTest {
  protected:
    // The fixture's tree, with "Panel_content" found.
    void load() {
        // ASSERT_NE can only stand in a function that returns void, so the tree is handed back
        // through root and content.
        root = LayoutReader::createNode(kAllKinds);
        ASSERT_NE(root, nullptr);
        // A name that is not found gives a placeholder without a parent rather than null, and logs
        // it.
        content = findChild<Layout>(root, "Panel_content");
    }
    // Plain pointers that hold no reference. The timeline tests put root into the scene, directly
    // or inside a row, before they run frames.
    Node* root = nullptr;
    Layout* content = nullptr;
};

TEST_F(LayoutReaderTest, LayoutPathSitsBesideTheEditorName) {
    // The three forms a name can take: ".csb" is replaced, a name without an extension gets
    // ".layout.json" added, and a name that already has it comes back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"battle/battle.csb", "battle/battle.layout.json"},
        {"shop/ball_item", "shop/ball_item.layout.json"},
        {"common/gold.layout.json", "common/gold.layout.json"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(LayoutReader::layoutPathFor(in), out);
}

TEST_F(LayoutReaderTest, EveryFieldKindOfTheFixtureIsRead) {
    // Made before load() so that it catches what the reading itself logs; the fixture is expected
    // to load without a message.
    LogCapture log;
    load();
    EXPECT_EQ(log.count(), 0u) << (log.count() ? log.lines()[0].message : "");
    EXPECT_EQ(root->getName(), "Layer");
    EXPECT_EQ(root->getContentSize(), Size(750, 1334));

    // Panels: background, clipping, touch flags, custom property, layout file.
    auto* bg = findChild<Layout>(root, "Panel_bg");
    EXPECT_EQ(bg->getBackGroundColorType(), Layout::BackGroundColorType::Solid);
    EXPECT_EQ(bg->getBackGroundColor(), Color3B(40, 44, 52));
    EXPECT_FALSE(bg->isTouchEnabled());
    EXPECT_EQ(content->getPosition(), Vec2(25, 67));
    EXPECT_EQ(content->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(content->getBackGroundColorOpacity(), 128);
    EXPECT_TRUE(content->isClippingEnabled());
    EXPECT_TRUE(content->isTouchEnabled());
    EXPECT_FALSE(content->isSwallowTouches());
    EXPECT_EQ(content->getCustomProperty(), "{\"gold\": 50, \"reflection\": 3600}");
    // The file is asked of a node inside the tree, not of the root; lookups under that node use it
    // to name the layout in their messages.
    EXPECT_EQ(LayoutNodeInfo::layoutFileOf(content), "layouts/all_kinds.layout.json");
    EXPECT_TRUE(content->isCascadeOpacityEnabled());

    // Images: fixed size with nine slices, or the picture's size; rotation and scale.
    auto* frame = findChild<ImageView>(content, "Image_frame");
    EXPECT_EQ(frame->getContentSize(), Size(300, 120));
    EXPECT_TRUE(frame->isScale9Enabled());
    EXPECT_EQ(frame->getAnchorPoint(), Vec2(0.5f, 0.5f));
    auto* star = findChild<ImageView>(content, "Image_star");
    // The content size leaves the scale out: it stays at the picture's 48 x 48 although a scale of
    // 1.5 shows it at 72 x 72.
    EXPECT_EQ(star->getContentSize(), Size(48, 48));
    EXPECT_FLOAT_EQ(star->getRotation(), 30);
    EXPECT_FLOAT_EQ(star->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(star->getScaleY(), 1.5f);

    // Sprites: picture, colour, opacity, z-order (drawn last among its siblings).
    auto* ball = findChild<Sprite>(content, "Sprite_ball");
    EXPECT_EQ(ball->getContentSize(), Size(40, 40));
    EXPECT_EQ(ball->getColor(), Color3B(255, 200, 200));
    EXPECT_EQ(ball->getOpacity(), 200);
    EXPECT_EQ(ball->getLocalZOrder(), 5);
    auto* nine = findChild<Scale9Sprite>(content, "Nine_box");
    EXPECT_EQ(nine->getContentSize(), Size(120, 80));
    // Insets are the middle part of the picture, measured on the picture, so they remain 24 x 24
    // while the sprite itself is stretched to 120 x 80.
    EXPECT_EQ(nine->getCapInsets().origin, Vec2(12, 12));
    EXPECT_EQ(nine->getCapInsets().size, Size(24, 24));

    // Buttons: three pictures, highlight, title, size from the picture or fixed, enabled flag,
    // and children found by name under each button (the same name under both).
    auto* play = findChild<Button>(content, "Button_play");
    EXPECT_EQ(play->getNormalTexturePath(), "img/button_normal.png");
    EXPECT_EQ(play->getPressedTexturePath(), "img/button_pressed.png");
    EXPECT_EQ(play->getDisabledTexturePath(), "img/button_disabled.png");
    EXPECT_TRUE(play->isPressedHighlightEnabled());
    EXPECT_EQ(play->getTitleText(), "PLAY");
    EXPECT_EQ(play->getContentSize(), Size(160, 72));
    EXPECT_TRUE(play->isTouchEnabled());
    EXPECT_TRUE(play->isSwallowTouches());
    // The button's own title, "PLAY", and a child text named Text_title are separate things, and
    // each keeps its own string.
    EXPECT_EQ(findChild<Text>(play, "Text_title")->getString(), "GO");
    auto* big = findChild<Button>(content, "Button_big");
    EXPECT_EQ(big->getContentSize(), Size(300, 90));
    EXPECT_TRUE(big->isScale9Enabled());
    EXPECT_FALSE(big->isEnabled());
    EXPECT_FALSE(big->isPressedHighlightEnabled());
    EXPECT_EQ(big->getShownState(), 2);
    EXPECT_EQ(findChild<Text>(big, "Text_title")->getString(), "DISABLED");

    // Texts: font size, colour, bold, outline, shadow, fixed wrapping area, touch.
    auto* score = findChild<Text>(content, "Text_score");
    EXPECT_EQ(score->getString(), "Score 1234");
    EXPECT_FLOAT_EQ(score->getFontSize(), 40);
    EXPECT_EQ(score->getFontName(), "lang/tivok_01.ttf");
    EXPECT_EQ(score->getTextColor(), Color4B(255, 232, 52, 255));
    EXPECT_TRUE(score->isBold());
    EXPECT_TRUE(score->isOutlineEnabled());
    EXPECT_TRUE(score->isShadowEnabled());
    EXPECT_TRUE(score->isIgnoreContentAdaptWithSize());
    auto* tips = findChild<Text>(content, "Text_tips");
    EXPECT_FALSE(tips->isIgnoreContentAdaptWithSize());
    EXPECT_EQ(tips->getContentSize(), Size(600, 120));
    EXPECT_EQ(tips->getTextHorizontalAlignment(), TextHAlignment::Left);
    EXPECT_EQ(tips->getTextVerticalAlignment(), TextVAlignment::Top);
    // The number of lines comes from measuring glyphs, so it is checked only when the font is
    // there.
    if (!uitest::mainFontPath().empty()) {
        EXPECT_GT(tips->getLabel()->getStringNumLines(), 1);
    }
    EXPECT_TRUE(findChild<Text>(content, "Text_ok")->isTouchEnabled());
    auto* fitted = findChild<Text>(content, "Text_fitted");
    EXPECT_FLOAT_EQ(fitted->getFitFloor(), 12);
    // Fitting leaves the requested size alone: getFontSize() still gives 36, and only the drawn
    // size shrinks, with 12 as its floor.
    EXPECT_FLOAT_EQ(fitted->getFontSize(), 36);
    if (!uitest::mainFontPath().empty()) {
        EXPECT_LT(fitted->getDrawnFontSize(), 36);
    }

    // A hidden group with tag and separate x and y scale; its child is a plain child.
    auto* group = findChild<Node>(content, "Node_group");
    EXPECT_FALSE(group->isVisible());
    EXPECT_EQ(group->getTag(), 7);
    EXPECT_FLOAT_EQ(group->getScaleX(), 2);
    EXPECT_FLOAT_EQ(group->getScaleY(), 0.5f);
    EXPECT_FALSE(findChild<ImageView>(group, "Image_hidden")->isVisibleInTree());

    // The list: its children became items, in order, spaced by the margin.
    auto* list = findChild<ListView>(content, "ListView_1");
    ASSERT_EQ(list->getItemCount(), 3u);
    EXPECT_EQ(list->getItem(0)->getName(), "Item_1");
    EXPECT_EQ(list->getItem(2)->getName(), "Item_3");
    EXPECT_FLOAT_EQ(list->getItemsMargin(), 8);
    // Margins lie between items only: three items of 150 and two gaps of 8 make 466, and the 400
    // in view leave 66 to scroll.
    EXPECT_FLOAT_EQ(list->getMaxScroll(), 3 * 150 + 2 * 8 - 400);
    EXPECT_FALSE(findChild<Button>(list->getItem(0), "Button_buy")->isSwallowTouches());

    // Cascading can be switched off per node.
    auto* plain = findChild<Widget>(content, "Widget_plain");
    EXPECT_FALSE(plain->isCascadeOpacityEnabled());
    EXPECT_FALSE(plain->isCascadeColorEnabled());

    // A second load makes a separate tree.
    Node* again = LayoutReader::createNode(kAllKinds);
    ASSERT_NE(again, nullptr);
    // The parsed file is kept between calls, but the nodes are built anew, so two users of one
    // layout do not share widgets.
    EXPECT_NE(again, root);
    EXPECT_NE(findChild<Layout>(again, "Panel_content"), content);
}

TEST_F(LayoutReaderTest, TimelineSamplesAtChosenFrames) {
    load();
    scene->addChild(root);
    auto* score = findChild<Text>(content, "Text_score");
    auto* timeline = LayoutReader::createTimeline(kAllKinds);
    EXPECT_EQ(timeline->getAnimationNames(), (std::vector<std::string>{"gold", "cost1", "cost2", "spin"}));
    // Running the action only attaches the timeline to the tree. Without play() its frames change
    // nothing, which the first ten frames below show.
    root->runAction(timeline);
    int ends = 0;
    timeline->setAnimationEndCallback("gold", [&] { ++ends; });

    // Nothing moves until play().
    runFrames(10);
    EXPECT_EQ(score->getOpacity(), 255);
    EXPECT_EQ(score->getPosition(), Vec2(350, 820));

    struct Sample {
        int frame;
        float y;
        uint8_t opacity;
        float scale;  // eased "in" (quadratic) from 1 to 2
    };
    // Worked values for a range of 30 frames. At frame 15 half the time is gone: y is 820 + 60 / 2
    // = 850, opacity 127.5 rounds to 128, and the eased scale is 1 + 0.5 * 0.5 = 1.25. At frame 24
    // the share is 0.8, giving 868, 204 and 1 + 0.64 = 1.64.
    const Sample samples[] = {
        {0, 820, 0, 1}, {15, 850, 128, 1.25f}, {24, 868, 204, 1.64f}, {30, 880, 255, 2}};
    timeline->play("gold", false);
    int at = 0;
    for (const Sample& s : samples) {
        // runFrames takes a number of further frames, so each step is the distance from the last
        // sample: 0, 15, 9 and 6. The first step of 0 shows that play() applies frame 0 at once.
        runFrames(s.frame - at);
        at = s.frame;
        SCOPED_TRACE(s.frame);
        EXPECT_NEAR(score->getPositionY(), s.y, 0.01f);
        EXPECT_EQ(score->getOpacity(), s.opacity);
        EXPECT_NEAR(score->getScaleX(), s.scale, 0.001f);
        // The end is called in the very frame that reaches 30, not one frame later.
        EXPECT_EQ(ends, s.frame == 30 ? 1 : 0);
    }
    EXPECT_FALSE(timeline->isPlaying());
    // After the end the values stay where they stopped and the callback is not called again.
    runFrames(30);
    EXPECT_EQ(ends, 1);
    EXPECT_NEAR(score->getPositionY(), 880, 0.01f);
}

TEST_F(LayoutReaderTest, TimelineStepAndHoldProperties) {
    load();
    scene->addChild(root);
    auto* ball = findChild<Sprite>(content, "Sprite_ball");
    auto* star = findChild<ImageView>(content, "Image_star");
    auto* timeline = LayoutReader::createTimeline(kAllKinds);
    root->runAction(timeline);
    timeline->play("spin", false);
    struct Sample {
        int frame;
        float rotation;
        bool visible;
        Color3B color;
        const char* texture;
        float starY;  // held at 1100 until the key at the end
    };
    // Rotation and colour are blended, the others jump at their keys. At frame 4 of 10 rotation is
    // 90 * 0.4 = 36, and red and green have fallen to 255 * 0.6 = 153. Visibility and picture keep
    // their first value through frame 4 and switch at frame 5.
    const Sample samples[] = {
        {0, 0, true, {255, 255, 255}, "img/star.png", 1100},
        {4, 36, true, {153, 153, 255}, "img/star.png", 1100},
        {5, 45, false, {128, 128, 255}, "img/ball.png", 1100},
        {10, 90, false, {0, 0, 255}, "img/ball.png", 1000},
    };
    int at = 0;
    for (const Sample& s : samples) {
        runFrames(s.frame - at);
        at = s.frame;
        SCOPED_TRACE(s.frame);
        EXPECT_NEAR(ball->getRotation(), s.rotation, 0.01f);
        EXPECT_EQ(ball->isVisible(), s.visible);
        EXPECT_EQ(ball->getColor(), s.color);
        EXPECT_EQ(star->getTexturePath(), s.texture);
        EXPECT_FLOAT_EQ(star->getPositionY(), s.starY);
    }
    EXPECT_EQ(star->getContentSize(), Size(40, 40));  // the new picture's size
}

TEST_F(LayoutReaderTest, TimelineOnAnAncestorBindsByPathAndLeavesOtherCellsAlone) {
    load();
    // As the shop's rows: the loaded node sits inside a layout made in code, which runs it.
    Layout* row = Layout::create();
    row->addChild(root);
    scene->addChild(row);
    auto* list = findChild<ListView>(content, "ListView_1");
    // Both items hold a text with the same name, so a search by name alone could bind either track
    // to the wrong cell. The path through the item tells them apart.
    auto* cost1 = findChild<Text>(list->getItem(0), "Text_cost");
    auto* cost2 = findChild<Text>(list->getItem(1), "Text_cost");
    ASSERT_NE(cost1, cost2);

    auto* timeline = LayoutReader::createTimeline(kAllKinds);
    // The timeline runs on the row, one level above the loaded root, and must still find targets
    // whose paths belong to the layout.
    row->runAction(timeline);
    timeline->play("cost1", false);
    runFrames(10);
    EXPECT_EQ(cost1->getOpacity(), 128);
    EXPECT_EQ(cost2->getOpacity(), 200);  // "cost2"'s track does not take part
    runFrames(10);
    EXPECT_EQ(cost1->getOpacity(), 255);

    timeline->play("cost2", false);
    EXPECT_EQ(cost2->getOpacity(), 0);  // the first frame shows at once
    // Starting another animation does not put the earlier one's targets back: cost1 keeps the 255
    // it ended on.
    EXPECT_EQ(cost1->getOpacity(), 255);
}

TEST_F(LayoutReaderTest, LoopedPlayCallsTheEndEveryRoundAndCallbacksMayRemoveTheNode) {
    load();
    scene->addChild(root);
    auto* timeline = LayoutReader::createTimeline(kAllKinds);
    root->runAction(timeline);
    int rounds = 0;
    timeline->setAnimationEndCallback("spin", [&] { ++rounds; });
    timeline->play("spin", true);
    // 35 frames are three whole rounds of 10 and half of a fourth, so the callback has run three
    // times and playing goes on.
    runFrames(35);  // 10 frames a round
    EXPECT_EQ(rounds, 3);
    EXPECT_TRUE(timeline->isPlaying());

    // As the gold-gain node: at the end of its animation it removes itself.
    timeline->setAnimationEndCallback("gold", [&] { root->removeFromParent(); });
    // Takes over from the looping "spin" on the same timeline; one timeline plays one animation at
    // a time.
    timeline->play("gold", false);
    // One frame more than the 30 of "gold", so the end is certainly passed. The callback then
    // takes root out of the scene from within the timeline's own step.
    runFrames(31);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // Neither root nor timeline is used after the removal, as the scene may have held the last
    // reference. The extra frames let anything still scheduled for them show itself.
    runFrames(5);
}

TEST_F(LayoutReaderTest, TimelineProblemsAreReported) {
    struct Case {
        const char* what;
        const char* json;
        const char* logged;
        size_t animations;
        size_t tracks;
    };
    // What is dropped is as small as the problem allows. A reversed range loses that animation, a
    // second "a" leaves one of the two, and an opacity of "full" loses only its key: the key at
    // frame 5 remains, so the track counts. A track with an unknown property or no keys is dropped
    // whole.
    const Case cases[] = {
        {"to before from", R"({"animations": [{"name": "a", "from": 9, "to": 3}]})", "\"from\" <= \"to\"", 0,
         0},
        {"a duplicate name",
         R"({"animations": [{"name": "a", "from": 0, "to": 3}, {"name": "a", "from": 0, "to": 5}]})",
         "appears twice", 1, 0},
        {"an unknown property",
         R"({"timeline": [{"target": "x", "property": "size", "keys": [{"frame": 0, "value": 1}]}]})",
         "\"size\" is not one of", 0, 0},
        {"a value of the wrong type",
         R"({"timeline": [{"target": "x", "property": "opacity", "keys": [{"frame": 0, "value": "full"}, {"frame": 5, "value": 9}]}]})",
         "whole number 0..255", 0, 1},
        {"a track without keys", R"({"timeline": [{"target": "x", "property": "visible", "keys": []}]})",
         "at least one key", 0, 0},
        {"timeline not an array", R"({"timeline": {"target": "x"}})", "\"timeline\" should be an array", 0,
         0},
        {"not JSON", R"({"animations": [)", "not JSON", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        auto data = LayoutReader::parseTimeline(c.json, "t.layout.json");
        // Exactly one, so a problem reported twice fails as well as one not reported.
        EXPECT_EQ(log.countContaining(c.logged), 1u) << (log.count() ? log.lines()[0].message : "(no log)");
        // The number of messages naming the file equals the number of all messages, hence none
        // leaves the file out.
        EXPECT_EQ(log.countContaining("t.layout.json"), log.count());
        EXPECT_EQ(data->animations.size(), c.animations);
        EXPECT_EQ(data->tracks.size(), c.tracks);
    }

    // Playing an unknown animation, or a track whose node is missing, logs and does no harm.
    LogCapture log;
    load();
    scene->addChild(root);
    auto* timeline = ActionTimeline::create(
        LayoutReader::parseTimeline(R"({"animations": [{"name": "a", "from": 0, "to": 5}],
            "timeline": [{"target": "Nowhere/Text_x", "property": "opacity", "keys": [{"frame": 0, "value": 0}]}]})",
                                    "t.layout.json"));
    root->runAction(timeline);
    timeline->play("b", false);
    EXPECT_EQ(log.countContaining("no animation \"b\""), 1u);
    timeline->play("a", false);
    // The path is followed from the node that runs the timeline, here the root named Layer. The
    // message comes once and gives both path and property.
    EXPECT_EQ(log.countContaining("\"Nowhere/Text_x\" (opacity) finds no node under Layer"), 1u);
    // Plays the range through with a track that has no node to act on.
    runFrames(10);
}

TEST_F(LayoutReaderTest, BadFilesGiveClearErrorsAndDefinedResults) {
    std::string deep = R"({"root": )";
    // Nests 80 nodes, past the limit of 64, and closes every bracket again. The text has to be
    // valid JSON, or it would fail as "not JSON" before depth mattered.
    for (int i = 0; i < 80; ++i) deep += R"({"name": "n", "children": [)";
    deep += "{}";
    for (int i = 0; i < 80; ++i) deep += "]}";
    deep += "}";

    struct Case {
        const char* what;
        // A std::string rather than a plain pointer, since the deep case is put together at run
        // time.
        std::string json;
        bool hasRoot;
        const char* logged;
    };
    // Problems fall into two groups. Text that is not JSON, is not an object or has no root object
    // gives no node. Anything wrong inside the root costs only the part concerned, and a node
    // still comes back; even the deep tree is cut off instead of refused. Messages say where: the
    // root is "(root)" even if it has a name, and a child without one goes by its index, as in
    // "(root)/#0".
    const Case cases[] = {
        {"not JSON", R"({"root": {"kind": "panel",)", false, "error: not JSON"},
        {"not an object", "[1, 2, 3]", false, "should hold a JSON object"},
        {"no root", R"({"version": 1})", false, "no \"root\" object"},
        {"root of the wrong type", R"({"root": "Panel_content"})", false, "no \"root\" object"},
        {"a position of the wrong type", R"({"root": {"name": "T", "position": "12,3"}})", true,
         "(root): \"position\" should be [x, y] numbers; ignored"},
        {"visible as a string", R"({"root": {"visible": "yes"}})", true,
         "\"visible\" should be true or false"},
        {"opacity out of range", R"({"root": {"opacity": 300}})", true,
         "\"opacity\" should be a whole number from 0 to 255"},
        {"a colour with too few parts", R"({"root": {"color": [1, 2]}})", true,
         "\"color\" should be [r, g, b]"},
        {"children not an array", R"({"root": {"children": {"name": "x"}}})", true,
         "\"children\" should be an array"},
        {"a child that is not an object", R"({"root": {"children": [3]}})", true,
         "(root)/#0: a child should be an object"},
        {"an unknown kind", R"({"root": {"kind": "slider", "name": "S"}})", true,
         "unknown kind \"slider\"; made a plain node"},
        {"a typo in a member", R"({"root": {"positon": [1, 2]}})", true, "unknown member \"positon\""},
        {"a missing texture", R"({"root": {"kind": "image", "texture": "img/nope.png"}})", true,
         "error: texture \"img/nope.png\" not found"},
        {"a missing button picture", R"({"root": {"kind": "button", "normal": "img/gone.png"}})", true,
         "texture \"img/gone.png\" not found"},
        {"touch on a plain node", R"({"root": {"kind": "node", "touch": true}})", true,
         "\"touch\" applies to widgets only"},
        {"a list item that is not a widget",
         R"({"root": {"kind": "listview", "children": [{"kind": "sprite"}]}})", true,
         "a list item should be a widget"},
        {"a fitted text without a box", R"({"root": {"kind": "text", "minFontSize": 12}})", true,
         "\"minFontSize\" fits the text into its \"size\", and there is none"},
        {"a floor above the font size",
         R"({"root": {"kind": "text", "size": [100, 30], "fontSize": 20, "minFontSize": 30}})", true,
         "\"minFontSize\" should be from 1 to the font size"},
        {"nesting too deep", deep, true, "nested deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        RefPtr<Node> node(LayoutReader::createNodeFromText(c.json, "bad.layout.json"));
        EXPECT_EQ(node.get() != nullptr, c.hasRoot);
        EXPECT_EQ(log.countContaining(c.logged), 1u) << (log.count() ? log.lines()[0].message : "(no log)");
        // Beyond the expected message, every line tagged "ui" has to name the file. Lines under
        // other tags are passed over.
        for (const auto& line : log.lines())
            if (line.tag == "ui") {
                EXPECT_NE(line.message.find("bad.layout.json: "), std::string::npos) << line.message;
            }
    }
}

TEST_F(LayoutReaderTest, BadValuesFallBackToDefaults) {
    LogCapture log;
    RefPtr<Node> node(LayoutReader::createNodeFromText(
        R"({"root": {"kind": "text", "name": "T", "position": "12,3", "fontSize": "big", "opacity": -1}})",
        "x.layout.json"));
    auto* text = dynamic_cast<Text*>(node.get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getPosition(), Vec2(0, 0));
    // 24 is the size a text gets when the layout gives no usable one.
    EXPECT_FLOAT_EQ(text->getFontSize(), 24);
    EXPECT_EQ(text->getOpacity(), 255);
    // One message for each bad member: position, fontSize and opacity. They are judged one by one,
    // so the kind and the rest of the node still count.
    EXPECT_EQ(log.count(), 3u);

    RefPtr<Node> unknown(
        LayoutReader::createNodeFromText(R"({"root": {"kind": "slider", "name": "S"}})", "x.layout.json"));
    EXPECT_EQ(dynamic_cast<Widget*>(unknown.get()), nullptr);
    EXPECT_EQ(unknown->getName(), "S");

    RefPtr<Node> missing(LayoutReader::createNodeFromText(
        R"({"root": {"kind": "sprite", "texture": "img/nope.png"}})", "x.layout.json"));
    auto* sprite = dynamic_cast<Sprite*>(missing.get());
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(sprite->getTexture(), nullptr);
    // A missing picture still gives the sprite a texture object, so code that uses getTexture()
    // meets a placeholder and not null.
    EXPECT_TRUE(sprite->getTexture()->isPlaceholder());
}

TEST_F(LayoutReaderTest, MissingOrOversizedFilesGiveNull) {
    LogCapture log;
    EXPECT_EQ(LayoutReader::createNode("nope/none.csb"), nullptr);
    // The message carries the name after mapping, .layout.json and not .csb, because that is the
    // file to look for.
    EXPECT_EQ(log.countContaining("nope/none.layout.json: error: layout file not found"), 1u);
    auto* timeline = LayoutReader::createTimeline("nope/none.csb");
    // Unlike createNode, createTimeline gives an object even without a file. It has no animations,
    // so callers can play a name without checking for null.
    ASSERT_NE(timeline, nullptr);
    EXPECT_TRUE(timeline->getAnimationNames().empty());
    timeline->play("gold", false);  // logs, does nothing

    // The never-null form gives an empty node whose lookups still name the file.
    Node* empty = LayoutReader::createNodeOrEmpty("nope/none.csb");
    ASSERT_NE(empty, nullptr);
    // The result is not needed; the lookup is made for the message it logs, which still names the
    // file that was not found.
    findChild<Layout>(empty, "Panel_content");
    EXPECT_EQ(log.countContaining("nope/none.layout.json: no widget Panel_content under (layout root)"), 1u);

    std::filesystem::path big = std::filesystem::temp_directory_path() / "tivok_ui_big.layout.json";
    {
        // The name alone is as long as the limit, so the JSON around it takes the file over. The
        // block closes the stream before the reader opens the file.
        std::ofstream out(big);
        out << R"({"root": {"name": ")" << std::string(LayoutReader::MAX_FILE_BYTES, 'x') << R"("}})";
    }
    // The path already ends in .layout.json, so the mapping leaves it as it is.
    EXPECT_EQ(LayoutReader::createNode(big.string()), nullptr);
    EXPECT_EQ(log.countContaining("tivok_ui_big.layout.json: error: layout file unreadable or larger than"),
              1u);
    std::filesystem::remove(big);
}

TEST_F(LayoutReaderTest, LookupsOfMissingWidgetsNameTheFileAndGiveAPlaceholder) {
    load();
    // Made after load() so that the count at the end of the test covers the lookups alone.
    LogCapture log;
    // A running total that earlier lookups may have raised, so the test compares with its value
    // here instead of with 0.
    size_t before = missingChildCount();

    Button* missing = findChild<Button>(content, "Button_nope");
    ASSERT_NE(missing, nullptr);
    // The placeholder belongs to no tree, so what a caller sets on it, such as the listener and
    // visibility below, does not reach the layout.
    EXPECT_EQ(missing->getParent(), nullptr);
    EXPECT_FALSE(missing->isTouchEnabled());
    missing->addClickEventListener([](Ref*) {});  // harmless
    missing->setVisible(false);
    EXPECT_EQ(log.countContaining("layouts/all_kinds.layout.json: no widget Button_nope under Panel_content"),
              1u);

    // Lookup is among direct children: a grandchild is not found from the root.
    Text* deep = findChild<Text>(root, "Text_score");
    EXPECT_EQ(deep->getParent(), nullptr);
    EXPECT_EQ(log.countContaining("no widget Text_score under Layer"), 1u);

    // A widget with the right name but another type counts as missing too; the message gives both
    // types.
    Button* wrong = findChild<Button>(content, "Text_score");
    EXPECT_EQ(wrong->getParent(), nullptr);
    EXPECT_EQ(log.countContaining(
                  "widget Text_score under Panel_content is a engine::ui::Text, not a engine::ui::Button"),
              1u);

    // A null parent is allowed and is handled like a name that is not found.
    Node* none = findChild<Node>(nullptr, "Panel_content");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(log.countContaining("(no layout file): no widget Panel_content under (no parent)"), 1u);
    // The four are the unknown button, the grandchild asked of the root, the wrong type and the
    // null parent.
    EXPECT_EQ(missingChildCount(), before + 4);

    // hasChild is the way to ask about an optional widget: it checks name and type as findChild
    // does but logs nothing, so the count below is still 4.
    EXPECT_TRUE(hasChild<Text>(content, "Text_score"));
    EXPECT_FALSE(hasChild<Button>(content, "Text_score"));
    EXPECT_EQ(log.count(), 4u);
}

TEST_F(LayoutReaderTest, TreeDescriptionListsEveryWidget) {
    RefPtr<Node> node(
        LayoutReader::createNodeFromText(R"({"root": {"name": "Root", "size": [100, 50], "children": [
        {"kind": "panel", "name": "Panel_a", "size": [10, 10], "touch": true, "swallow": false, "clip": true},
        {"kind": "button", "name": "Button_b", "normal": "img/button_normal.png", "highlight": true, "visible": false},
        {"kind": "listview", "name": "ListView_1", "size": [20, 20], "children": [{"kind": "text", "name": "Text_c", "text": "hi"}]}
    ]}})",
                                         "d.layout.json"));
    Widget* item = findChild<ListView>(node.get(), "ListView_1")->getItem(0);
    ASSERT_NE(item, nullptr);
    char itemLine[128];
    // The size of a text depends on the font and its position on the list, so this line is built
    // from the widget itself instead of fixed numbers.
    std::snprintf(itemLine, sizeof itemLine, "    Text_c [text] %gx%g at (%g, %g) \"hi\"\n",
                  static_cast<double>(item->getContentSize().width),
                  static_cast<double>(item->getContentSize().height),
                  static_cast<double>(item->getPositionX()), static_cast<double>(item->getPositionY()));
    // Two spaces of indent for each level. The button shows the picture's 160 x 72 as it has no
    // size of its own, and touch appears for button and list, and clip for the list, although the
    // JSON does not set them.
    EXPECT_EQ(
        LayoutReader::describeTree(node.get()),
        std::string("Root [node] 100x50 at (0, 0)\n"
                    "  Panel_a [panel] 10x10 at (0, 0) touch(no swallow) clip\n"
                    "  Button_b [button] 160x72 at (0, 0) hidden touch img/button_normal.png highlight\n"
                    "  ListView_1 [listview] 20x20 at (0, 0) touch clip\n") +
            itemLine);
}

// Every layout of the game loads without a single warning. Set TIVOK_PRINT_LAYOUTS to see the
// widget trees (a check by eye while writing layouts): "1" prints all of them, any other text
// only the layouts whose name contains it, e.g.
//   TIVOK_PRINT_LAYOUTS=shop/ build/ui/tests/test_engine_ui --gtest_filter='*EveryGameLayout*'

TEST_F(LayoutReaderTest, EveryGameLayoutLoadsCleanly) {
    namespace fs = std::filesystem;
    // Starts file lookup afresh, so that the folders set for the other tests cannot supply a file
    // the game lacks.
    FileUtils::destroyInstance();
    fs::path resRoot = fs::path(TIVOK_SOURCE_DIR) / "res";
    if (!fs::is_directory(resRoot)) GTEST_SKIP() << "no res folder";
    FileUtils::getInstance().setResourceRoot(TIVOK_SOURCE_DIR);
    FileUtils::getInstance().addSearchPath("res");
    if (fs::is_directory(TIVOK_RES_DIR)) FileUtils::getInstance().addSearchPath(TIVOK_RES_DIR);
    // Dropped after the search paths change, so that pictures are looked up in the game's folders
    // and not answered from what the cache already held.
    TextureCache::destroyInstance();
    const char* printEnv = std::getenv("TIVOK_PRINT_LAYOUTS");
    const std::string printOnly = printEnv && std::string(printEnv) != "1" ? printEnv : "";
    for (const auto& entry : fs::recursive_directory_iterator(resRoot)) {
        const std::string path = entry.path().string();
        if (!entry.is_regular_file() || !path.ends_with(".layout.json")) continue;
        // The name relative to res, with forward slashes on every platform, is the form in which
        // the search path finds it.
        std::string name = fs::relative(entry.path(), resRoot).generic_string();
        SCOPED_TRACE(name);
        // One capture for each layout, so its messages are reported under that layout's name.
        LogCapture log;
        RefPtr<Node> node(LayoutReader::createNode(name));
        ASSERT_NE(node.get(), nullptr);
        // Called only for what it logs about the timeline section; createNode covers the widgets.
        LayoutReader::createTimeline(name);
        // Every message becomes a failure of its own and the loop goes on, so one run lists the
        // warnings of all layouts that load.
        for (const auto& line : log.lines()) ADD_FAILURE() << line.tag << ": " << line.message;
        if (printEnv && name.find(printOnly) != std::string::npos)
            std::printf("== %s\n%s", name.c_str(), LayoutReader::describeTree(node.get()).c_str());
    }
}

// A layout file is read and parsed once: later trees come from what was first read, a file that
// is not JSON stays so (and says so at every call), a missing one is looked for again; dropCache()
// forgets them all.
TEST_F(LayoutReaderTest, AFileIsReadOnceAndItsOutcomeKept) {
    testsupport::ScratchDir dir;
    // Writes name.layout.json but returns the name with .csb, the form passed to the reader. Both
    // are in the scratch folder.
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir.file(name + ".layout.json"), std::ios::binary) << text;
        return dir.file(name + ".csb");
    };
    auto rootNamed = [](const std::string& name) { return R"({"root": {"name": ")" + name + R"("}})"; };
    // Lets the node go again at once and turns a null result into "(null)", so both outcomes
    // compare as text.
    auto nameOf = [](const std::string& csb) {
        RefPtr<Node> node(LayoutReader::createNode(csb));
        return node ? node->getName() : std::string("(null)");
    };

    const std::string kept = write("kept", rootNamed("First"));
    EXPECT_EQ(nameOf(kept), "First");
    write("kept", rootNamed("Second"));
    EXPECT_EQ(nameOf(kept), "First");

    const std::string broken = write("broken", "{\"root\": ");
    // The second round gets the kept outcome and must log the error again, or a later caller would
    // receive null without a reason.
    for (int i = 0; i < 2; ++i) {
        LogCapture log;
        EXPECT_EQ(nameOf(broken), "(null)");
        EXPECT_EQ(log.countContaining("broken.layout.json: error: not JSON"), 1u);
        EXPECT_TRUE(LayoutReader::createTimeline(broken)->getAnimationNames().empty());
    }
    write("broken", rootNamed("Mended"));
    // A failed parse is kept just like a good one, so mending the file changes nothing until the
    // cache is dropped.
    EXPECT_EQ(nameOf(broken), "(null)");

    const std::string late = dir.file("late.csb");
    EXPECT_EQ(nameOf(late), "(null)");
    write("late", rootNamed("Late"));
    // Not finding a file is the one outcome that is not kept: the same name works as soon as the
    // file exists.
    EXPECT_EQ(nameOf(late), "Late");

    LayoutReader::dropCache();
    // Both rewrites made earlier come to light only now, as each file is read again.
    EXPECT_EQ(nameOf(kept), "Second");
    EXPECT_EQ(nameOf(broken), "Mended");
}
