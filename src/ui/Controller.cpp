/*
 * Holds the selected page and passes a change on, first to the component's direct children and
 * then to the followers whose owners still live. An index already selected goes no further, so a
 * follower that selects the same page again starts no loop.
 */
#include "ui/Controller.h"

#include "ui/Component.h"

#include <algorithm>

namespace ui {

Controller::Controller(Component& owner, std::string name, std::vector<std::string> pages)
    : _owner(owner), _name(std::move(name)), _pages(std::move(pages)) {
    // There is at least one page, so the initial index 0 is valid.
    if (_pages.empty())
        _pages.push_back("0");
}

int Controller::getPageIndex(const std::string& page) const {
    const auto found = std::ranges::find(_pages, page);
    return found == _pages.end() ? -1 : static_cast<int>(found - _pages.begin());
}

void Controller::setSelectedIndex(int index) {
    if (index < 0 || index >= getPageCount() || index == _selected)
        return;
    _selected = index;
    apply();
    std::erase_if(_followers, [](const Follower& follower) { return follower.owner.expired(); });
    // A copy, since a follower may add others while it runs.
    const std::vector<Follower> followers = _followers;
    for (const Follower& follower : followers)
        if (const auto alive = follower.owner.lock())
            follower.follow(index);
}

void Controller::follow(const engine::Object* owner, std::function<void(int page)> follower) {
    _followers.push_back({engine::WeakRef<engine::Object>(owner), std::move(follower)});
}

void Controller::apply() {
    for (const engine::Ref<engine::Node>& child : _owner.getChildren())
        if (auto* object = dynamic_cast<ui::Object*>(child.get()))
            object->applyController(_name, _selected);
}

} // namespace ui
