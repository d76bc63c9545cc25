/*
 * Turns the live node tree of a UI into answers for a test: which object a dotted path means,
 * which objects can be clicked, and a text listing of what is shown. The searches rest on one
 * depth-first walk that visits a parent before its children and siblings back to front, so a later
 * visit means nearer the front. A hidden node ends the walk for its whole subtree. The walk tests
 * visibility only below its starting node, so the public functions that need it check the root and
 * its ancestors separately.
 */
#include "UiQuery.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "ui/Component.h"
#include "ui/List.h"
#include "ui/Root.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

namespace support {
namespace {

/// The children in the order they are drawn: by order, then by adding.
std::vector<engine::Node*> drawnChildren(const engine::Node& node) {
    std::vector<engine::Node*> children;
    for (const engine::Ref<engine::Node>& child : node.getChildren())
        children.push_back(child.get());
    // The sort must be stable: children of equal order keep the sequence in which they were added,
    // which decides who is in front.
    std::ranges::stable_sort(children, std::less{}, &engine::Node::getOrder);
    return children;
}

/// Calls `visit` on every visible node below `node` in drawing order, with its depth below `node`.
void forEachShown(const engine::Node& node, const std::function<void(engine::Node&, int depth)>& visit, int depth = 0) {
    for (engine::Node* child : drawnChildren(node))
        if (child->isVisible()) {
            visit(*child, depth);
            forEachShown(*child, visit, depth + 1);
        }
}

// The limit of six digits keeps the value at 999999 or less, so neither the later parse nor the
// cast to int can overflow. A longer run of digits is treated as a name.
bool isIndex(const std::string& name) {
    return !name.empty() && name.size() < 7 && std::ranges::all_of(name, [](char c) { return c >= '0' && c <= '9'; });
}

// Empty parts are kept: "a.b" gives "a" and "b", "a." gives "a" and an empty name, and an empty
// path gives one empty name. The result therefore has at least one element, which findShown relies
// on.
std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t dot = std::min(path.find('.', start), path.size());
        names.push_back(path.substr(start, dot - start));
        start = dot + 1;
    }
    return names;
}

/// The objects that one step of a path reaches from `within`.
void step(const engine::Node& within, const std::string& name, std::vector<ui::Object*>& reached) {
    // Starting points can lie inside one another, so two of them may reach the same object; it is
    // kept once. The null test drops nodes that carry the name but are not UI objects.
    const auto add = [&](ui::Object* object) {
        if (object && std::ranges::find(reached, object) == reached.end())
            reached.push_back(object);
    };
    if (!isIndex(name)) {
        forEachShown(within, [&](engine::Node& node, int) {
            if (node.getName() == name)
                add(dynamic_cast<ui::Object*>(&node));
        });
        return;
    }
    size_t index = std::stoul(name);
    // A list's rows are its items by index, wherever a virtual list keeps them among its children.
    if (const auto* list = dynamic_cast<const ui::List*>(&within)) {
        if (index < static_cast<size_t>(list->getItemCount()))
            if (ui::Object* row = list->getChildAt(list->itemIndexToChildIndex(static_cast<int>(index)));
                row && row->isVisible())
                add(row);
        return;
    }
    // Hidden components still use up an index, so hiding one does not renumber those after it.
    // Nodes that are not components are skipped before the countdown: with a component, a plain
    // node and a component, index 1 is the last of them.
    for (const engine::Ref<engine::Node>& child : within.getChildren())
        if (auto* component = dynamic_cast<ui::Component*>(child.get()); component && index-- == 0) {
            if (component->isVisible())
                add(component);
            return;
        }
}

// Rounds to one decimal, so 100.25 becomes 100.3. A small negative such as -0.04 rounds to
// negative zero, which is replaced by plain zero so that it does not print as "-0".
std::string number(float value) {
    const float rounded = std::round(value * 10) / 10;
    return engine::format("%g", rounded == 0 ? 0.f : rounded);
}

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text)
        if (c == '\n')
            out += "\\n";
        else if (c == '"' || c == '\\')
            out += {'\\', c};
        else
            out += c;
    return out + '"';
}

std::string describe(const ui::Object& object) {
    const engine::Rect box = object.worldTransform().bounds(object.localBox());
    std::string line = (object.getName().empty() ? "-" : object.getName()) + " " + number(box.x) + "," + number(box.y) +
                       " " + number(box.width) + "x" + number(box.height);
    if (!object.getText().empty())
        line += " " + quoted(object.getText());
    return line;
}

} // namespace

std::string className(const engine::Node& node) {
    // The monkey asks for each node's class at every event; demangling is what would cost.
    static std::map<std::type_index, std::string> names;
    // typeid of a reference to a polymorphic object gives its dynamic type, so the cache has one
    // entry per concrete class.
    const std::type_index type(typeid(node));
    if (const auto known = names.find(type); known != names.end())
        return known->second;
    int status = 0;
    // The demangler returns a buffer from malloc, hence the deleter that calls free. If it fails,
    // the raw type name is used below.
    std::unique_ptr<char, decltype(&std::free)> plain(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                      &std::free);
    std::string name = status == 0 && plain ? plain.get() : type.name();
    if (const size_t colons = name.rfind("::"); colons != std::string::npos)
        name = name.substr(colons + 2);
    return names[type] = name;
}

bool isShown(const engine::Node& node) {
    for (const engine::Node* each = &node; each; each = each->getParent())
        if (!each->isVisible())
            return false;
    return true;
}

ui::Object* findShown(const ui::Root& root, const std::string& path, std::string& whyNot) {
    if (!isShown(root)) {
        whyNot = "the UI is hidden";
        return nullptr;
    }
    // Each step starts from all matches of the step before, not just the front-most, so a match in
    // front without the wanted child does not hide one behind that has it.
    std::vector<const engine::Node*> within{&root};
    std::vector<ui::Object*> reached;
    std::string walked;
    for (const std::string& name : splitPath(path)) {
        reached.clear();
        for (const engine::Node* node : within)
            step(*node, name, reached);
        if (reached.empty()) {
            whyNot = (isIndex(name) ? "no visible component " + name : "no visible '" + name + "'") +
                     (walked.empty() ? "" : " below '" + walked + "'");
            return nullptr;
        }
        within.assign(reached.begin(), reached.end());
        walked += (walked.empty() ? "" : ".") + name;
    }
    // The front-most is the one drawn last.
    std::map<const engine::Node*, int> drawn;
    // Numbers the visible nodes as they are drawn, so the highest number among the matches is the
    // front-most one.
    forEachShown(root, [&](engine::Node& node, int) { drawn.emplace(&node, static_cast<int>(drawn.size())); });
    return *std::ranges::max_element(reached, std::less{}, [&](ui::Object* object) { return drawn[object]; });
}

std::vector<ui::Object*> clickableShown(const ui::Root& root) {
    std::vector<ui::Object*> found;
    if (!isShown(root))
        return found;
    forEachShown(root, [&](engine::Node& node, int) {
        if (auto* object = dynamic_cast<ui::Object*>(&node);
            object && object->isTouchable() && object->hasClickHandlers())
            found.push_back(object);
    });
    return found;
}

std::string describeShown(const ui::Root& root) {
    std::string lines;
    // By depth below the root, how far a line of that depth is indented: one more than the nearest ancestor with a
    // line.
    std::vector<int> indents{0};
    forEachShown(root, [&](engine::Node& node, int depth) {
        // The parent was visited just before its subtree, so the entry at this depth is already
        // its own. A named node at depth 0 sets entry 1 to 1; an unnamed child at depth 1 passes
        // that 1 on to entry 2, so a grandchild is indented as if it were a child.
        indents.resize(depth + 2);
        const int indent = indents[depth];
        indents[depth + 1] = indent;
        auto* object = dynamic_cast<ui::Object*>(&node);
        if (!object || (object->getName().empty() && object->getText().empty()))
            return;
        lines += std::string(2 * indent, ' ') + describe(*object) + "\n";
        indents[depth + 1] = indent + 1;
    });
    return lines;
}

} // namespace support
