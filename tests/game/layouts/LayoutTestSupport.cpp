/*
 * Gives the layout tests the game's way of finding files and a few helpers over node trees. SetUp
 * drops the file, texture and font singletons before it sets the resource root, so nothing loaded
 * under another root is reused, and TearDown drops them again for the next test. The helpers keep
 * no state; pathOf gives back a path that nodeAtPath can follow from the same root, as long as
 * sibling names differ.
 */
#include "LayoutTestSupport.h"

#include <filesystem>

#include "engine/platform/FileUtils.h"
#include "engine/render/FontCache.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/TextureCache.h"

namespace layouttest {

namespace fs = std::filesystem;
using engine::Node;

const std::vector<std::string>& allLayouts() {
    static const std::vector<std::string> layouts = {
        "battle/battle.csb",
        "battle/battle_top.csb",
        "battle/paused_dialog.csb",
        "battle/guide_line_dialog.csb",
        "battle/speed_tips_dialog.csb",
        "battle/max_speed_dialog.csb",
        "battle/battle_first.csb",
        "battle/hammer_attention_dialog.csb",
        "battle/treasure_dialog.csb",
        "battle/gift_double_dialog.csb",
        "battle/ball_tips_dialog.csb",
        "battle/hammer_guide_dialog.csb",
        "common/get_gold.csb",
        "common/gold.csb",
        "common/login_reward.csb",
        "main/main.csb",
        "main/quit_dialog.csb",
        "revival/battle_revival.csb",
        "revival/battle_result.csb",
        "revival/rivival_drawing.csb",
        "shop/shop.csb",
        "shop/ball_item.csb",
        "shop/shop_header.csb",
        "shop/coinlack_add_dialog.csb",
        "sale/flash_sale_dialog.csb",
        "guide/rate_guide.csb",
        "lottery/lottery.csb",
    };
    return layouts;
}

std::string screenshotDir() {
    return (fs::path(TIVOK_RES_DIR).parent_path() / "layout_screens").string();
}

Node* nodeAtPath(Node* root, const std::string& path) {
    Node* node = root;
    size_t start = 0;
    // For "a/b" the start goes 0, 2, 4 and the loop ends past the length of 3. An unknown name
    // makes the node null, which ends the loop as well.
    while (node != nullptr && start < path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        node = node->getChildByName(path.substr(start, slash - start));
        start = slash + 1;
    }
    return node;
}

void collect(Node* node, std::vector<Node*>& out) {
    out.push_back(node);
    for (Node* child : node->getChildren()) collect(child, out);
}

std::string pathOf(const Node* node, const Node* root) {
    std::string path;
    // Climbs from the node and puts each name in front; the root itself gives an empty path.
    for (const Node* n = node; n != nullptr && n != root; n = n->getParent())
        path = path.empty() ? n->getName() : n->getName() + "/" + path;
    return path;
}

std::vector<uint8_t> drawnAlone(Node* node, const engine::AffineTransform& nodeToCanvas, int width,
                                int height) {
    engine::SoftwareRenderer canvas(engine::Size(static_cast<float>(width), static_cast<float>(height)));
    // With a transparent background, the alpha of a pixel comes from the node alone.
    canvas.setClearColor(engine::Color4B(0, 0, 0, 0));
    canvas.beginFrame();
    node->draw(&canvas, nodeToCanvas);
    canvas.endFrame();
    return canvas.getPixels();
}

void LayoutTest::SetUp() {
    EngineFixture::SetUp();
    engine::FileUtils::destroyInstance();
    engine::FileUtils::getInstance().setResourceRoot(fs::path(TIVOK_RES_DIR).parent_path().string());
    engine::FileUtils::getInstance().addSearchPath("res");
    engine::TextureCache::destroyInstance();
    engine::FontCache::destroyInstance();
}

void LayoutTest::TearDown() {
    // The base is taken down first, while the caches and file utilities still exist.
    EngineFixture::TearDown();
    engine::TextureCache::destroyInstance();
    engine::FontCache::destroyInstance();
    engine::FileUtils::destroyInstance();
}

}  // namespace layouttest
