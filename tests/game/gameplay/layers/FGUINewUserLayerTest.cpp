/*
 * Drives the new-user tips layer by real taps through its three pages and checks how it ends. The
 * constructor opens a scene, subscribes to the finish notification and puts the layer on the root;
 * the tests then read the panel's page, texts and transitions. Both ways out, the close button and
 * the last page's OK button, must post one finish, take the layer off the root and clear the
 * first-game flag.
 */
#include "game/gameplay/layers/FGUINewUserLayer.h"

#include "game/data/CStrinCfg.h"
#include "game/data/GameData.h"
#include "game/gameplay/RunNotifications.h"

#include "ui/Transition.h"

#include "../GameplayFixture.h"

namespace {

using engine::Ref;

class FGUINewUserLayerTest : public GameplayFixture {
protected:
    FGUINewUserLayerTest() {
        openScene();
        // The observer is in place before the layer exists, so a finish posted as early as its
        // creation would be counted too.
        engine::Engine::instance().notifications().observe(listener, notifyShowFirstTipsFinish,
                                                           [this](engine::Object*) { ++finishes; });
        tips = FGUINewUserLayer::create();
        root->addChild(tips, 9999);
        step(frame);
    }

    ui::Component& panel() { return *tips->child<ui::Component>("first_tips"); }
    int page() { return panel().getController("c1")->getSelectedIndex(); }

    /// A key that the string table lacks shows itself, with a warning that fails the test.
    void expectText(const char* child, const char* key) {
        EXPECT_EQ(panel().child(child)->getText(), getLocalString(key));
    }

    Ref<engine::Object> listener = engine::make<engine::Object>();
    // This reference keeps the layer alive after it takes itself off the root, so that
    // `getParent()` can still be asked.
    Ref<FGUINewUserLayer> tips;
    int finishes = 0;
};

TEST_F(FGUINewUserLayerTest, ClosingOnTheFirstPageEndsTheTipsForGood) {
    // Without this precondition the check after the restart would pass even if closing saved
    // nothing.
    ASSERT_TRUE(GameData::getInstance()->getIsFirstGame());
    tap(*panel().child("closeBtn"));
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(tips->getParent(), nullptr);
    EXPECT_EQ(played("sound/startBtn.mp3"), 1);

    restart();
    EXPECT_FALSE(GameData::getInstance()->getIsFirstGame()) << "saved at once";
}

TEST_F(FGUINewUserLayerTest, NextWalksThePagesThenFinishes) {
    struct Page {
        const char* title;
        const char* tips;
        const char* button;
    };
    const Page pages[] = {
        {"Toturial_Title1", "Toturial_Info1", "Next_Button"},
        {"Toturial_Title2", "Toturial_Info2", "Next_Button"},
        {"Toturial_Title3", "Toturial_Info3", "Continue_Button"},
    };
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(page(), index);
        expectText("m_title", pages[index].title);
        expectText("m_tips", pages[index].tips);
        expectText("okBtn", pages[index].button);
        // Transitions count from 0 and dots from 1, so the first page pairs `t0` with `dot1` and
        // the last pairs `t2` with `dot3`.
        const std::string example = engine::format("t%d", index);
        const ui::Object& dot = *panel().child(engine::format("dot%d", index + 1));
        EXPECT_TRUE(panel().getTransition(example)->isPlaying());
        // The two waits bracket the half second: 0.45 s is still before the dot grows, 0.6 s is
        // after it. The 0.05 s to spare also covers the frames spent on the tap that opened the
        // page.
        wait(0.45);
        EXPECT_EQ(dot.getScale().x, 1) << "the example starts after half a second";
        wait(0.15);
        EXPECT_GT(dot.getScale().x, 1);
        EXPECT_EQ(finishes, 0);
        tap(*panel().child("okBtn"));
        // The tap on the third page closes the layer, so there is no following page on which to
        // look for a stopped example.
        if (index < 2) {
            EXPECT_FALSE(panel().getTransition(example)->isPlaying()) << "the page's example stops as it leaves";
        }
    }
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(tips->getParent(), nullptr);
    EXPECT_FALSE(GameData::getInstance()->getIsFirstGame());
    EXPECT_EQ(played("sound/startBtn.mp3"), 3);
}

} // namespace
