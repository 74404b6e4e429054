#pragma once
// Finding the widgets a layout promises, without ever handing out a null pointer.
//
//     auto* play = ui::findChild<ui::Button>(panel, "Button_play");
//     play->addClickEventListener(...);
//
// findChild looks among the parent's direct children (names repeat under different parents).
// When the child is missing, or is not of the asked type, it logs one line naming the layout
// file, the widget and the parent ("main/main.layout.json: no widget Button_play under
// Panel_content") and answers a placeholder: a fresh, detached node of the asked type with
// touch off, kept alive for the rest of the process, so the calling code goes on harmlessly.

#include <string>
#include <typeinfo>

#include "engine/core/Node.h"

namespace engine::ui {

namespace detail {
// Logs the failed lookup; `found` is the child of the wrong type, if any.
void reportMissingChild(const Node* parent, const std::string& name, const Node* found,
                        const std::type_info& wanted);
// Keeps the placeholder alive for good and switches its touch off.
void keepPlaceholder(Node* placeholder, const std::string& name);
}  // namespace detail

template <class T = Node>
T* findChild(const Node* parent, const std::string& name) {
    Node* child = parent ? parent->getChildByName(name) : nullptr;
    if (T* found = dynamic_cast<T*>(child)) return found;
    detail::reportMissingChild(parent, name, child, typeid(T));
    T* placeholder = T::create();
    detail::keepPlaceholder(placeholder, name);
    return placeholder;
}

// True when the parent has a direct child of that name and type (no log, no placeholder).
template <class T = Node>
bool hasChild(const Node* parent, const std::string& name) {
    return parent && dynamic_cast<T*>(parent->getChildByName(name)) != nullptr;
}

// The number of failed lookups so far (a validator can check that a screen found everything).
size_t missingChildCount();

}  // namespace engine::ui
