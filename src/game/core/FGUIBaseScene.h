#pragma once

#include "ui/Root.h"

#include "engine/Input.h"
#include "engine/Scene.h"

/// The base of every scene of the game: it makes and keeps the scene's UI root, then lets the scene build itself
/// in `continueInit`, and turns the back key into `onkeyBack`.
class FGUIBaseScene : public engine::Scene {
public:
    /// Makes a scene of the class and builds it; while it builds, its own root is "the UI root".
    template <class SceneClass, class... Arguments>
    static engine::Ref<SceneClass> create(Arguments&&... arguments) {
        auto scene = engine::make<SceneClass>(std::forward<Arguments>(arguments)...);
        if (!scene->init())
            return nullptr;
        return scene;
    }

    ~FGUIBaseScene() override;
    void onEnter() override;
    virtual bool init();

    virtual void onKeyReleased(engine::KeyCode keyCode);
    virtual void continueInit() {}
    virtual void onkeyBack() {}

    ui::Root* getUIRoot() const { return _root; }

private:
    engine::Ref<ui::Root> _root;
};
