#pragma once

#include "EngineFixture.h"

#include "ui/Package.h"
#include "ui/Root.h"

#include <string>

namespace widgets {

/// Where an upright quad lands on the frame.
inline engine::Rect placed(const engine::Quad& quad) {
    return {quad.placement.tx, quad.placement.ty, quad.placement.a, quad.placement.d};
}

inline void expectNear(const engine::Rect& actual, const engine::Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.width, expected.width, 1e-4f);
    EXPECT_NEAR(actual.height, expected.height, 1e-4f);
}

/// A running scene with a UI root, on the 720 x 1280 test frame where a pixel is a design pixel, and a package
/// "Test" that the test writes.
class WidgetFixture : public support::EngineFixture {
protected:
    WidgetFixture() { startScene(); }

    void startScene() {
        startEngine();
        scene = engine::Scene::create();
        engine::Engine::instance().runWithScene(scene);
        step(1.0 / 60);
        root = ui::Root::create(*scene);
    }

    /// Writes "UI/Test.xml" with `items` from its second line on, and adds it.
    ui::Package* package(const std::string& items, const std::string& name = "Test") {
        writeResource("UI/" + name + ".xml", "<package name=\"" + name + "\">\n" + items + "\n</package>\n");
        return ui::Package::addPackage("UI/" + name);
    }

    /// An item of the package "Test", shown in the root.
    template <class T = ui::Component>
    engine::Ref<T> show(const std::string& item) {
        engine::Ref<ui::Object> made = ui::Package::createObject("Test", item);
        if (made)
            root->addChild(made);
        return engine::Ref<T>(dynamic_cast<T*>(made.get()));
    }

    void tap(engine::Vec2 point, int id = 1) {
        engine::Engine::instance().touchDown(id, point);
        engine::Engine::instance().touchUp(id, point);
    }

    void draw() { engine::Engine::instance().draw(); }

    engine::Ref<engine::Scene> scene;
    engine::Ref<ui::Root> root;
};

} // namespace widgets
