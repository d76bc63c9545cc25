#pragma once

#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace ui {
class Object;
class Root;
} // namespace ui

namespace support {

/// The class of the node without its namespace, as in "FGUIHomeScene".
std::string className(const engine::Node& node);

/// Whether the node and every node it lies in are visible.
bool isShown(const engine::Node& node);

/// The front-most shown object at `path` below `root`, as the driver's paths read: names joined by dots, each
/// anywhere below the one before, and a number for the child component of that index. Null, with the reason in
/// `whyNot`, when there is none.
ui::Object* findShown(const ui::Root& root, const std::string& path, std::string& whyNot);

/// The shown objects below `root` that answer a click, in drawing order.
std::vector<ui::Object*> clickableShown(const ui::Root& root);

/// The shown objects below `root`, one a line and indented by depth, front-most last: the name, the box in the
/// root's coordinates and the text. Objects with neither name nor text are left out, though not their children.
std::string describeShown(const ui::Root& root);

} // namespace support
