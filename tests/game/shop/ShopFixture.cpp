/*
 * Drives a live shop scene for the tests: the skin resources are put on the search path first,
 * then the scene is built, entered and run until its view is up, and the other helpers read or
 * scroll that scene. They reach it through the shop pointer that openShop sets, so they may be
 * called only after it has returned true.
 */
#include "ShopFixture.h"

#include "engine/platform/FileUtils.h"
#include "engine/render/Label.h"
#include "engine/ui/Button.h"

namespace testsupport {

void ShopFixture::SetUp() {
    ScreenFixture::SetUp();
    engine::FileUtils::getInstance().addSearchPath(TIVOK_FIXTURES_DIR "/shop/res", true);
}

bool ShopFixture::openShop() {
    shop = engine::createAutoreleased<ShopScene>();
    if (shop == nullptr) return false;
    enterScene(shop);
    return runUntil([this] { return shop->getRunningView() == view() && view()->isRunning(); }, 5);
}

std::string ShopFixture::frameOf(int r, int c) const {
    // An absent node and one of another type both give the empty string, so a comparison with a
    // frame path fails instead of crashing.
    auto* frame = dynamic_cast<engine::ui::ImageView*>(findByName(cell(r, c), "Image_bg"));
    return frame ? frame->getTexturePath() : "";
}

bool ShopFixture::tickShown(int r, int c) const {
    return findByName(cell(r, c), "Image_selected")->isVisible();
}

bool ShopFixture::priceShown(int r, int c) const {
    return findByName(cell(r, c), "Panel_price")->isVisible();
}

std::string ShopFixture::priceText(int r, int c) const {
    return dynamic_cast<engine::ui::Text*>(findByName(cell(r, c), "Text_price"))->getString();
}

std::string ShopFixture::costText(int r, int c) const {
    return dynamic_cast<engine::ui::Text*>(findByName(cell(r, c), "Text_cost"))->getString();
}

engine::ui::Button* ShopFixture::headerButton(const std::string& name) const {
    return dynamic_cast<engine::ui::Button*>(findByName(header(), name));
}

void ShopFixture::scrollTo(const engine::Node* node) {
    // The list's items stack from the top: scroll until the node's centre is in the box.
    engine::ui::ListView* l = list();
    const engine::Vec2 centre = node->convertToWorldSpace(
        engine::Vec2(node->getContentSize().width / 2.0f, node->getContentSize().height / 2.0f));
    const engine::Vec2 inList = l->convertToNodeSpace(centre);
    const float middle = l->getContentSize().height / 2.0f;
    // The offset grows by how far the node's y falls short of the box's middle: with a box 600
    // high and the node at y 100, 300 - 100 adds 200.
    l->setScrollOffset(l->getScrollOffset() + (middle - inList.y));
}

std::string ShopFixture::toast() const {
    if (!shop->getToastNode()->isVisible()) return "";
    return shop->getToastText()->getString();
}

}  // namespace testsupport
