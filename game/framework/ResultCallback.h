#pragma once
// The three shapes in which views and dialogs report their outcome to the code that opened
// them: the sender with an int code the class defines, the sender alone, or nothing at all.
// An empty callback is skipped.

#include <functional>
#include <utility>

namespace engine {
class Ref;
}

using CodeCallback = std::function<void(engine::Ref* sender, int code)>;
using SenderCallback = std::function<void(engine::Ref* sender)>;
using PlainCallback = std::function<void()>;

// Calls the callback when one is set.
template <class Callback, class... Args>
void notifyResult(const Callback& callback, Args&&... args) {
    if (callback) callback(std::forward<Args>(args)...);
}
