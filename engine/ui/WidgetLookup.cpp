/*
 * Turns a failed findChild lookup into a log line, a higher counter and a node that outlives its
 * caller. The header's template calls reportMissingChild first, then creates the node and passes
 * it to keepPlaceholder. Nothing is remembered per name, so repeating a failed lookup logs, counts
 * and retains again.
 */
#include "engine/ui/WidgetLookup.h"

#include <atomic>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/ui/LayoutNodeInfo.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

namespace {

std::atomic<size_t> g_missing{0};

std::string readableType(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter; if it fails, the
    // mangled name is used.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string describeParent(const Node* parent) {
    if (!parent) return "(no parent)";
    if (!parent->getName().empty()) return parent->getName();
    return parent->getParent() ? "(unnamed node)" : "(layout root)";
}

}  // namespace

namespace detail {

void reportMissingChild(const Node* parent, const std::string& name, const Node* found,
                        const std::type_info& wanted) {
    ++g_missing;
    std::string file = LayoutNodeInfo::layoutFileOf(parent);
    if (file.empty()) file = "(no layout file)";
    std::string line = file + ": ";
    if (!found) {
        line += "no widget " + name + " under " + describeParent(parent);
    } else {
        // typeid on the dereferenced node gives its runtime type: a Text found where a Button was
        // wanted reads "is a engine::ui::Text, not a engine::ui::Button".
        line += "widget " + name + " under " + describeParent(parent) + " is a " +
                readableType(typeid(*found)) + ", not a " + readableType(wanted);
    }
    log("ui", line + " (a placeholder stands in)");
}

void keepPlaceholder(Node* placeholder, const std::string& name) {
    if (!placeholder) return;
    // Never freed: game code may keep using the placeholder for as long as it runs.
    static auto* kept = new std::vector<Node*>();
    // This reference is never released, which keeps the node alive.
    placeholder->retain();
    placeholder->setName(name);
    if (auto* widget = dynamic_cast<Widget*>(placeholder)) widget->setTouchEnabled(false);
    kept->push_back(placeholder);
}

}  // namespace detail

size_t missingChildCount() {
    return g_missing.load();
}

}  // namespace engine::ui
