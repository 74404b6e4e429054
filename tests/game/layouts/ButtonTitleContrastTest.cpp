// Every title on a button reads against the button: the contrast ratio between the title's
// colour and each solid pixel of the button's picture behind it is at least 4.5:1, WCAG's figure
// for normal text. A title is a text on a button, or a text that carries a button picture of its
// own under it. The outline around a title only helps and is not counted.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LayoutTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace layouttest;

namespace {

constexpr double MIN_CONTRAST = 4.5;

double channel(uint8_t value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Relative luminance of an sRGB colour.
double luminance(uint8_t r, uint8_t g, uint8_t b) {
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
}

double contrast(double l1, double l2) {
    return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05);
}

// The button picture under a title: its parent button, or a button picture it holds below itself.
struct Backing {
    Node* picture = nullptr;
    AffineTransform toText;  // from the picture's space to the title's
};

Backing backingOf(ui::Text* text) {
    if (auto* button = dynamic_cast<ui::Button*>(text->getParent()))
        return {button, text->getNodeToParentTransform().inverted()};
    for (Node* child : text->getChildren()) {
        auto* image = dynamic_cast<ui::ImageView*>(child);
        if (image != nullptr && child->getLocalZOrder() < 0 &&
            image->getTexturePath().find("/btn_") != std::string::npos)
            return {image, child->getNodeToParentTransform()};
    }
    return {};
}

// The lowest contrast between the title's colour and the solid pixels of its button behind the
// title's drawn box; 0 when the button draws nothing solid there.
double lowestContrast(ui::Text* text, const Backing& backing) {
    const Rect drawn = text->getLabel()->getTextBounds();
    const int w = static_cast<int>(std::ceil(drawn.size.width));
    const int h = static_cast<int>(std::ceil(drawn.size.height));
    const std::vector<uint8_t> pixels =
        drawnAlone(backing.picture,
                   AffineTransform::translation(-drawn.getMinX(), -drawn.getMinY()) * backing.toText, w, h);
    const Color4B& fill = text->getTextColor();
    const double title = luminance(fill.r, fill.g, fill.b);
    double lowest = 0;
    bool any = false;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        if (pixels[i + 3] <= 160) continue;  // the soft shadow or the edge of the picture
        const double ratio = contrast(title, luminance(pixels[i], pixels[i + 1], pixels[i + 2]));
        lowest = any ? std::min(lowest, ratio) : ratio;
        any = true;
    }
    return lowest;
}

}  // namespace

class ButtonTitleContrastTest : public LayoutTest {};

TEST_F(ButtonTitleContrastTest, EveryButtonTitleStandsOutFromItsButton) {
    const bool print = std::getenv("TIVOK_PRINT_CONTRAST") != nullptr;
    int titles = 0;
    for (const std::string& layout : allLayouts()) {
        RefPtr<Node> root(ui::LayoutReader::createNode(layout));
        ASSERT_NE(root.get(), nullptr) << layout;
        std::vector<Node*> nodes;
        collect(root.get(), nodes);
        for (Node* node : nodes) {
            auto* text = dynamic_cast<ui::Text*>(node);
            if (text == nullptr || text->getString().empty() || text->getOpacity() == 0) continue;
            const Backing backing = backingOf(text);
            if (backing.picture == nullptr) continue;
            ++titles;
            const double ratio = lowestContrast(text, backing);
            if (print)
                std::printf("%-32s %-60s %5.2f\n", layout.c_str(), pathOf(node, root.get()).c_str(), ratio);
            EXPECT_GE(ratio, MIN_CONTRAST)
                << layout << ": " << pathOf(node, root.get()) << " \"" << text->getString() << "\"";
        }
    }
    EXPECT_GT(titles, 0);
}
