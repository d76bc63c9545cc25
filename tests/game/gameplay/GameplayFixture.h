#pragma once

#include "game/core/DataDecode.h"
#include "game/data/CStrinCfg.h"
#include "game/data/MultiLanguageManager.h"
#include "game/data/SkinManger.h"
#include "game/platform/JavaExports.h"

#include "ui/Package.h"
#include "ui/Root.h"

#include "EngineFixture.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

/// The engine on the built resources, read as the game reads them, with the test's own files searched first; the
/// language, the shared look and the skins loaded, and a running scene with its UI root for a layer to live on.
class GameplayFixture : public support::EngineFixture {
protected:
    static constexpr double frame = 1.0 / 60;

    GameplayFixture() {
        devices->resourceFolders = {(folder / "resources").string(), VELMORA_RESOURCES};
        startOnBuiltResources();
    }

    /// The game stops and starts again on the same store, as after the player closed it: the scene is let go, and
    /// the resources, the language, the shared look and the skins are read again. No scene runs.
    void restart() {
        scene = nullptr;
        root = nullptr;
        stopEngine();
        startOnBuiltResources();
    }

    /// A plain scene with a root, running from the next step on.
    ui::Root& openScene() {
        scene = engine::Scene::create();
        root = ui::Root::create(*scene);
        engine::Engine::instance().replaceScene(scene);
        step(frame);
        return *root;
    }

    /// Steps at 60 frames a second for about that long.
    void wait(double seconds) {
        for (int frames = static_cast<int>(seconds / frame + 0.5); frames > 0; --frames)
            step(frame);
    }

    /// Steps at 60 frames a second until `reached` holds, at most `seconds`; whether it came.
    bool until(const std::function<bool()>& reached, double seconds = 30) {
        for (int frames = static_cast<int>(seconds / frame); frames > 0 && !reached(); --frames)
            step(frame);
        return reached();
    }

    /// A finger that touches the point of the design for one frame, whatever is there to get it.
    void tapAt(engine::Vec2 point) {
        engine::Engine& engine = engine::Engine::instance();
        const engine::Vec2 pixels = engine.designToPixels().apply(point);
        engine.touchDown(1, pixels);
        step(frame);
        engine.touchUp(1, pixels);
        step(frame);
    }

    /// Where the middle of the object lies on the window, whatever its pivot.
    static engine::Vec2 centreOf(const ui::Object& object) {
        return object.worldTransform().apply(object.localBox().centre());
    }

    /// A touch on the middle of the object.
    void tap(const ui::Object& object) { tapAt(centreOf(object)); }

    /// A finger on each point of the design, all pressed in one step and lifted together in the next: what a hurried
    /// press of several fingers delivers before the game steps again.
    void pressTogether(std::initializer_list<engine::Vec2> points) {
        engine::Engine& engine = engine::Engine::instance();
        const auto each = [&](auto&& touch) {
            int finger = 0;
            for (const engine::Vec2 point : points)
                touch(++finger, engine.designToPixels().apply(point));
        };
        each([&](int finger, engine::Vec2 pixels) { engine.touchDown(finger, pixels); });
        step(frame);
        each([&](int finger, engine::Vec2 pixels) { engine.touchUp(finger, pixels); });
        step(frame);
    }

    /// Two fingers on the middle of the object at once, lifted together.
    void pressWithTwoFingers(const ui::Object* object) {
        ASSERT_NE(object, nullptr);
        pressTogether({centreOf(*object), centreOf(*object)});
    }

    /// The front-most popup of that class on the UI root.
    template <class Popup>
    Popup* front() const {
        for (auto child = root->getChildren().rbegin(); child != root->getChildren().rend(); ++child)
            if (auto* popup = dynamic_cast<Popup*>(child->get()))
                return popup;
        return nullptr;
    }

    /// How many popups of that class are on the UI root.
    template <class Popup>
    int count() const {
        return static_cast<int>(std::ranges::count_if(
            root->getChildren(), [](const auto& child) { return dynamic_cast<Popup*>(child.get()) != nullptr; }));
    }

    /// How often the effect played, by the end of its name.
    int played(const std::string& sound) const {
        return static_cast<int>(
            std::ranges::count_if(speaker.effects, [&](const std::string& path) { return path.ends_with(sound); }));
    }

    /// The texts that the host was asked to show.
    std::vector<std::string> alerts() const {
        std::vector<std::string> texts;
        for (const engine::JavaCall& call : java.calls)
            if (call.method == "alert" && !call.arguments.empty())
                if (const auto* text = std::get_if<std::string>(&call.arguments.front()))
                    texts.push_back(*text);
        return texts;
    }

    /// What the host was told of the ad banner, in order: shown or hidden.
    std::vector<bool> bannerCalls() const {
        std::vector<bool> shown;
        for (const engine::JavaCall& call : java.calls)
            if (call.method == "setBannerVisible")
                shown.push_back(std::get<bool>(call.arguments.at(0)));
        return shown;
    }

    /// The host's answers about ads: whether a rewarded video is at hand and whether the device gets interstitials.
    void hostHasVideo(bool loaded) { java.answers["AdmobLibrary.isRewardedAdLoaded"] = loaded; }

    /// Steps the frame in which the scene that a road has just built takes over, and holds that scene and its UI
    /// root, so that a test can still ask it once the scene has been left. Null, failing the test, for a scene of
    /// another class.
    template <class SceneClass>
    SceneClass* takeOver() {
        step(frame);
        auto* running = dynamic_cast<SceneClass*>(engine::Engine::instance().getRunningScene());
        EXPECT_NE(running, nullptr);
        if (running) {
            scene = running;
            root = running->getUIRoot();
        }
        return running;
    }

    engine::Ref<engine::Scene> scene;
    engine::Ref<ui::Root> root;

private:
    void startOnBuiltResources() {
        startEngine();
        engine::Files& files = engine::Engine::instance().files();
        files.setDataDecodeFun(vok_DataDecodeFun);
        for (const char* extension : {"png", "jpg", "csv", "mc"})
            files.setEnableDataCrypto(extension, VELMORA_SCRAMBLE_KEY);
        MultiLanguageManager::getInstance()->init("data/language_support.json");
        // As the load scene has it ready for every screen.
        ui::Package::addPackage("UI/Common");
        SkinManger::getInstance()->init();
    }
};
