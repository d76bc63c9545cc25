#pragma once

#include "engine/Object.h"

#include <functional>
#include <string>
#include <vector>

namespace ui {

class Component;

/// A set of pages of a component, one of them selected. Choosing a page applies what the component's children
/// set for it: visibility, box, colour, text and icon. Choosing one from code tells no one; the radio buttons of the
/// page follow it.
class Controller : public engine::Object {
public:
    Controller(Component& owner, std::string name, std::vector<std::string> pages);

    const std::string& getName() const { return _name; }
    int getPageCount() const { return static_cast<int>(_pages.size()); }
    const std::string& getPageName(int index) const { return _pages.at(index); }
    int getPageIndex(const std::string& page) const;

    int getSelectedIndex() const { return _selected; }
    /// An index outside the pages is ignored.
    void setSelectedIndex(int index);
    const std::string& getSelectedPage() const { return _pages.at(_selected); }
    void setSelectedPage(const std::string& page) { setSelectedIndex(getPageIndex(page)); }

    /// The runtime's own followers, such as radio buttons; each ends with its owner.
    void follow(const engine::Object* owner, std::function<void(int page)> follower);
    /// Applies the selected page to every child of the component, as after it is built.
    void apply();

private:
    Component& _owner;
    std::string _name;
    std::vector<std::string> _pages;
    int _selected = 0;
    struct Follower {
        engine::WeakRef<engine::Object> owner;
        std::function<void(int)> follow;
    };
    std::vector<Follower> _followers;
};

} // namespace ui
