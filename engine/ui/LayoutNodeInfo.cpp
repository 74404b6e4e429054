/*
 * Ties nodes to the layout file they came from through a component attached to them. The lookup on
 * one node scans its components, and the file lookup repeats that scan up the parent chain until
 * one answers.
 */
#include "engine/ui/LayoutNodeInfo.h"

#include "engine/core/Node.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

LayoutNodeInfo* LayoutNodeInfo::create(const std::string& layoutFile, const std::string& kind,
                                       const std::string& customProperty) {
    auto* info = new LayoutNodeInfo();
    info->_layoutFile = layoutFile;
    info->_kind = kind;
    info->_customProperty = customProperty;
    info->autorelease();
    return info;
}

const LayoutNodeInfo* LayoutNodeInfo::of(const Node* node) {
    if (!node) return nullptr;
    for (Component* c : node->getComponents())
        if (auto* info = dynamic_cast<const LayoutNodeInfo*>(c)) return info;
    return nullptr;
}

std::string LayoutNodeInfo::layoutFileOf(const Node* node) {
    for (const Node* n = node; n; n = n->getParent())
        if (const LayoutNodeInfo* info = of(n)) return info->getLayoutFile();
    return "";
}

std::string getCustomProperty(const Node* node) {
    // A widget's own text is final even when empty; the component is asked just for nodes that are
    // not widgets.
    if (const auto* widget = dynamic_cast<const Widget*>(node)) return widget->getCustomProperty();
    if (const LayoutNodeInfo* info = LayoutNodeInfo::of(node)) return info->getCustomProperty();
    return "";
}

}  // namespace engine::ui
