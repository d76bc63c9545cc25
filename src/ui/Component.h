#pragma once

#include "ui/Controller.h"
#include "ui/Object.h"

#include "engine/Log.h"

#include <string>
#include <vector>

namespace ui {

class Transition;

/// An object with children, controllers and transitions, usually made from a package item. A game class bound to
/// an item gets `onConstruct` once its children are built; a screen made by code builds itself in `handleInit`.
class Component : public Object {
public:
    static engine::Ref<Component> create() { return engine::make<Component>(); }

    Component();
    ~Component() override;

    /// Sets the screen up; a class made by `create` calls it once.
    virtual void handleInit() {}
    /// The package has built the children.
    virtual void onConstruct() {}
    /// Reads what a `<use>` of this item may say besides an object's own attributes, such as a button's title.
    virtual void readInstance(Element&) {}

    void addChild(engine::Ref<Object> child, int sortingOrder = 0);
    /// The first object of that name below this one: direct children first, then theirs.
    Object* getChild(const std::string& name) const;
    /// Names joined by dots, each below the one before: "m_songIcon.icon". Quiet when missing.
    Object* findPath(const std::string& path) const;
    /// The same, with one warning when it is missing or of another kind, so that a misspelt name shows.
    template <class T = Object>
    T* child(const std::string& path) const;
    template <class T = Object>
    T* optionalChild(const std::string& path) const {
        return dynamic_cast<T*>(findPath(path));
    }

    /// The usual wiring of a screen, each with the same warning when the child is missing.
    void setText(const std::string& path, const std::string& text);
    using Object::setText;
    void setPicture(const std::string& path, const std::string& url);
    void setVisible(const std::string& path, bool visible);
    using Object::setVisible;
    template <class Owner>
    void onClick(const std::string& path, Owner* owner, void (Owner::*handler)(Event&)) {
        if (Object* object = child(path))
            object->onClick(owner, handler);
    }
    using Object::onClick;

    /// An opaque component takes touches on its empty areas; another lets them through to what lies behind.
    bool isOpaque() const { return _opaque; }
    void setOpaque(bool opaque) { _opaque = opaque; }
    Object* hitTest(engine::Vec2 local) override;

    Controller* addController(const std::string& name, std::vector<std::string> pages);
    /// Quiet when missing.
    Controller* getController(const std::string& name) const;
    void addTransition(engine::Ref<Transition> transition);
    /// Quiet when missing.
    Transition* getTransition(const std::string& name) const;
    /// Plays a transition once; a missing one is skipped with a warning.
    void playTransition(const std::string& name, std::function<void()> onComplete = {});

    /// Makes an item of a package, sized to the root, and adds it; null, with a warning, when there is none.
    engine::Ref<Component> addFullScreen(const std::string& package, const std::string& item);
    /// The same, as wide as the root and as high as the item was made; this component takes its size.
    engine::Ref<Component> addFullWidth(const std::string& package, const std::string& item);

    /// The package item this was made from, as "ui://Package/item"; empty for one made by code.
    const std::string& getResourceURL() const { return _url; }
    void setResourceURL(std::string url) { _url = std::move(url); }

private:
    void warnMissing(const std::string& path, const char* kind) const;

    bool _opaque = false;
    std::vector<engine::Ref<Controller>> _controllers;
    std::vector<engine::Ref<Transition>> _transitions;
    std::string _url;
};

template <class T>
T* Component::child(const std::string& path) const {
    Object* found = findPath(path);
    T* typed = dynamic_cast<T*>(found);
    if (!typed)
        warnMissing(path, found ? "of another kind" : "missing");
    return typed;
}

} // namespace ui
