#pragma once
// Small pieces the battle dialogs and the end-of-run screens share: looked-up and directly
// formatted texts, button binding with the pressed-state highlight, looping or one-shot
// armatures, pictures on nodes of either picture kind, short fades, and closing a dialog
// through its layout.

#include <functional>
#include <string>

#include "engine/core/Types.h"
#include "engine/ui/WidgetLookup.h"

namespace engine {
class EventCustom;
class FiniteTimeAction;
class Node;
namespace ui {
class Text;
class Widget;
}  // namespace ui
}  // namespace engine

class BaseLayout;

namespace dialogsupport {

// The nearest node of that name and type below the root, breadth first (for widgets whose
// parent the layout is free to choose). Missing: the lookup's logged placeholder.
engine::Node* findNearest(const engine::Node* root, const std::string& name,
                          bool (*fits)(const engine::Node*));
template <class T = engine::Node>
T* findNearest(const engine::Node* root, const std::string& name) {
    engine::Node* found =
        findNearest(root, name, [](const engine::Node* n) { return dynamic_cast<const T*>(n) != nullptr; });
    return found != nullptr ? static_cast<T*>(found) : engine::ui::findChild<T>(root, name);
}

// Runs the function after a delay, as one action.
engine::FiniteTimeAction* after(double seconds, std::function<void()> fn);

// printf-style formatting of a format the code owns (never a translated text).
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

// Sets the text and makes it bold.
void setBoldText(engine::ui::Text* label, const std::string& text);

// Binds a click handler (the sender is not passed on) and, for a button asked to, switches its
// pressed-state highlight on.
void bindClick(engine::ui::Widget* widget, std::function<void()> handler, bool highlight);

// Shows another picture on a sprite, an image view or a button (its normal picture).
void setPicture(engine::Node* node, const std::string& path);

// Shows the node at opacity 0 and fades it in.
void showFadingIn(engine::Node* node, float seconds);

// A gold event on a screen with a gold text: the gold-gain animation for a change it carries,
// or the balance written at once.
void showGoldChange(BaseLayout* layout, engine::ui::Text* goldText, engine::EventCustom* event);

}  // namespace dialogsupport
