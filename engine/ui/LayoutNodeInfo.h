#pragma once
// What a node loaded from a layout file remembers of it: the file's name, the kind it had in
// the file and the layout editor's custom property text. Attached by the layout reader to
// every node it makes, so lookups can name the file in their errors.

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Node;
}  // namespace engine

namespace engine::ui {

class LayoutNodeInfo : public Component {
  public:
    static LayoutNodeInfo* create(const std::string& layoutFile, const std::string& kind,
                                  const std::string& customProperty);

    const std::string& getLayoutFile() const { return _layoutFile; }
    const std::string& getKind() const { return _kind; }
    const std::string& getCustomProperty() const { return _customProperty; }

    // The info of this very node, or null for a node made in code.
    static const LayoutNodeInfo* of(const Node* node);
    // The layout file of the node or of its nearest loaded ancestor ("" when none).
    static std::string layoutFileOf(const Node* node);

  private:
    LayoutNodeInfo() = default;
    std::string _layoutFile;
    std::string _kind;
    std::string _customProperty;
};

// The custom property text of any node: a widget's own, else what its layout file gave it.
std::string getCustomProperty(const Node* node);

}  // namespace engine::ui
