/*
 * Builds the whole start screen in `create` and leaves only the movement to `onEnter`. The two
 * share the node name "logo", under which the animation finds the sprite again.
 */
#include "game/core/SplashScene.h"

#include "engine/Engine.h"
#include "engine/Label.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"

#include <cmath>

namespace {

const engine::Colour muted = engine::Colour::fromBytes(0xA9, 0xA3, 0xD9);

} // namespace

engine::Ref<SplashScene> SplashScene::create() {
    auto scene = engine::make<SplashScene>();
    const engine::Size size = scene->getSize();

    auto backdrop = engine::Sprite::create("bg/loading_bg.png");
    backdrop->setSize(size);
    scene->addChild(backdrop);

    auto sparkle = engine::ParticleSystem::create("particles/sparkle.plist");
    // The same point as the logo's centre, so that the sparkle surrounds it; its order 1 keeps it
    // behind the logo and the text at 2.
    sparkle->setPosition({size.width / 2, size.height * 0.42f});
    scene->addChild(sparkle, 1);

    auto logo = engine::Sprite::create("logo/velmora_logo.png");
    logo->setAnchor({0.5f, 0.5f});
    logo->setPosition({size.width / 2, size.height * 0.42f});
    scene->addChild(logo, 2, "logo");

    // The text is centred, so the 96 taken from the width leaves at least 48 free on each side.
    auto welcome = engine::Label::create({.runs = {{"Tap the tiles in time with the music", muted}},
                                          .size = 26,
                                          .weight = 500,
                                          .maxWidth = size.width - 96});
    welcome->setAnchor({0.5f, 0.5f});
    welcome->setPosition({size.width / 2, size.height * 0.72f});
    scene->addChild(welcome, 2, "welcome");
    return scene;
}

void SplashScene::onEnter() {
    engine::Scene::onEnter();
    // The logo breathes gently while the game gets ready.
    auto elapsed = std::make_shared<float>(0);
    // The scale swings between 0.975 and 1.025, one breath taking 2π / 2.4, about 2.6 seconds. The
    // callback holds the counter through a shared pointer, as the local variable is gone once
    // `onEnter` returns.
    schedule("breathe", [this, elapsed](float seconds) {
        *elapsed += seconds;
        if (engine::Node* logo = getChildByName("logo"))
            logo->setScale(1 + 0.025f * std::sin(*elapsed * 2.4f));
    });
}
