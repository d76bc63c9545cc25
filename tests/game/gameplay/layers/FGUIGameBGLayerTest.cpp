/*
 * Checks which lane lines and decoration the background layer shows for a skin and a background,
 * and how it reacts to the run's notifications. The skin goes to the layer through setSceneID,
 * while the background number is shared through GameData. Changing either is followed by a posted
 * notifyChangeBackground, whose payload value decides whether the new look comes at once or after
 * a delay.
 */
#include "game/gameplay/layers/FGUIGameBGLayer.h"

#include "game/data/GameData.h"
#include "game/data/NotificationPayloads.h"
#include "game/gameplay/RunNotifications.h"

#include "ui/Transition.h"

#include "../GameplayFixture.h"

#include <string>

namespace {

using engine::Ref;

class FGUIGameBGLayerTest : public GameplayFixture {
protected:
    FGUIGameBGLayerTest() { openScene(); }

    // The background number is set before the layer is created, because the layer takes its first
    // look from GameData without any notification.
    Ref<FGUIGameBGLayer> addLayer(int background) {
        GameData::getInstance()->setGameBackGoundID(background);
        auto layer = FGUIGameBGLayer::create();
        root->addChild(layer);
        return layer;
    }

    static void post(const char* name, engine::Object* payload = nullptr) {
        engine::Engine::instance().notifications().post(name, payload);
    }

    static void postBackground(int value) {
        auto payload = engine::make<CCInt>();
        payload->value = value;
        post(notifyChangeBackground, payload);
    }

    static ui::Component& view(FGUIGameBGLayer& layer) { return *layer.child<ui::Component>("game_bgs"); }
    static std::string lineOf(FGUIGameBGLayer& layer, int index) {
        return view(layer).child(engine::format("line%d", index))->getIcon();
    }

    /// The decoration sprite in the layer's view, or null.
    static engine::Sprite* decoration(FGUIGameBGLayer& layer) {
        // Looks at direct children only and returns the first sprite, so a sprite nested deeper is
        // not found.
        for (const Ref<engine::Node>& node : view(layer).getChildren())
            if (auto* sprite = dynamic_cast<engine::Sprite*>(node.get()))
                return sprite;
        return nullptr;
    }
};

TEST_F(FGUIGameBGLayerTest, PlacesTheLaneLinesAndTheJudgeLine) {
    auto layer = addLayer(1);
    for (int index = 1; index <= 3; ++index) {
        const ui::Object& line = *view(*layer).child(engine::format("line%d", index));
        // The centres come to x = 180, 360 and 540, and the sorting orders to 7, 8 and 9, which
        // leaves the judge line in front at 10.
        EXPECT_EQ(centreOf(line), (engine::Vec2{180.f * index, 640}));
        EXPECT_EQ(line.getSortingOrder(), 6 + index);
    }
    const ui::Object& judgeLine = *view(*layer).child("nomal_line");
    EXPECT_EQ(centreOf(judgeLine), (engine::Vec2{360, 832}));
    EXPECT_EQ(judgeLine.getSortingOrder(), 10);
}

struct Look {
    int skin;
    int background;
    const char* line;
    /// Empty for none.
    std::string decoration;
    // The anchor and the scale are not compared when the decoration is empty.
    engine::Vec2 anchor;
    float scale;
};

TEST_F(FGUIGameBGLayerTest, ShowsTheLinesAndTheDecorationOfTheSkinAndBackground) {
    // Backgrounds 1 and 2 share one line picture, and the other numbers here, 0 and 5 included,
    // take the second. One layer goes through the rows in order, so the step from {101, 4} to
    // {101, 0} also proves that an old decoration is taken away.
    const Look looks[] = {
        {101, 1, "bg/101_game_bg1_line.png", "", {}, 0},
        {101, 2, "bg/101_game_bg1_line.png", "", {}, 0},
        {101, 3, "bg/101_game_bg3_line.png", "bg/101_electron_bg_icon.png", {0.5f, 1}, 1},
        {101, 4, "bg/101_game_bg3_line.png", "bg/101_electron_bg_icon.png", {0.5f, 1}, 1},
        {101, 0, "bg/101_game_bg3_line.png", "", {}, 0},
        {102, 1, "bg/102_game_bg1_line.png", "bg/102_electron_bg_icon_1.png", {0.5f, 0.5f}, 2},
        {102, 2, "bg/102_game_bg1_line.png", "bg/102_electron_bg_icon_1.png", {0.5f, 0.5f}, 2},
        {102, 3, "bg/102_game_bg3_line.png", "bg/102_electron_bg_icon_2.png", {0.5f, 0.5f}, 2},
        {102, 5, "bg/102_game_bg3_line.png", "bg/102_electron_bg_icon_2.png", {0.5f, 0.5f}, 2},
    };
    auto layer = addLayer(1);
    for (const Look& look : looks) {
        SCOPED_TRACE(engine::format("skin %d, background %d", look.skin, look.background));
        layer->setSceneID(look.skin);
        GameData::getInstance()->setGameBackGoundID(look.background);
        postBackground(0);
        for (int index = 1; index <= 3; ++index)
            EXPECT_EQ(lineOf(*layer, index), look.line);
        engine::Sprite* sprite = decoration(*layer);
        ASSERT_EQ(sprite != nullptr, !look.decoration.empty());
        if (!sprite)
            continue;
        EXPECT_EQ(sprite->getPicture(), engine::Engine::instance().textures().get(look.decoration));
        EXPECT_EQ(sprite->getAnchor(), look.anchor);
        EXPECT_EQ(sprite->getScale(), (engine::Vec2{look.scale, look.scale}));
        EXPECT_EQ(sprite->getPosition(), (engine::Vec2{360, 640}));
    }
}

TEST_F(FGUIGameBGLayerTest, ASkinWithoutDecorationShowsNone) {
    auto layer = addLayer(3);
    expectLog("bg/103_game_bg3_line.png");
    layer->setSceneID(103);
    postBackground(0);
    EXPECT_EQ(decoration(*layer), nullptr);
}

TEST_F(FGUIGameBGLayerTest, ATileBringsItsLinesLaterAndTheSceneAtOnce) {
    auto layer = addLayer(1);
    GameData::getInstance()->setGameBackGoundID(3);
    post(notifyChangeBackground);
    EXPECT_EQ(lineOf(*layer, 1), "bg/101_game_bg1_line.png") << "without a payload nothing changes";

    postBackground(1);
    // wait rounds to whole frames: 0.13 seconds is 8 frames and the 0.03 below is 2 more, so the
    // lines must change on the ninth or tenth frame after the post.
    wait(0.13);
    EXPECT_EQ(lineOf(*layer, 1), "bg/101_game_bg1_line.png");
    wait(0.03);
    EXPECT_EQ(lineOf(*layer, 1), "bg/101_game_bg3_line.png");

    GameData::getInstance()->setGameBackGoundID(2);
    // No step follows this post, so the value 0 has to work inside the call itself.
    postBackground(0);
    EXPECT_EQ(lineOf(*layer, 1), "bg/101_game_bg1_line.png");
}

TEST_F(FGUIGameBGLayerTest, EveryJudgePulsesTheJudgeLine) {
    auto layer = addLayer(1);
    ui::Transition& pulse = *view(*layer).child<ui::Component>("nomal_line")->getTransition("t0");
    for (int judge = 0; judge <= 5; ++judge) {
        SCOPED_TRACE(judge);
        // One second lets the pulse of the previous judge run out. Without it, isPlaying could
        // still be true from the last round and prove nothing.
        wait(1);
        ASSERT_FALSE(pulse.isPlaying());
        auto payload = engine::make<CComob>();
        payload->judge = judge;
        post(notifyChangeBlockJudge, payload);
        EXPECT_TRUE(pulse.isPlaying());
    }
}

} // namespace
