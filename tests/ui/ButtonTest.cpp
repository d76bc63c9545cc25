/*
 * Drives plain, toggle, grayed and radio buttons through touches on a shown screen. The fixture
 * packages one button component and uses it six times; tests find a use by name, touch it at
 * screen coordinates, and read back its state, the page of its own controller and the counters
 * filled by its handlers. The three radio uses are tied to the pages of c1, a controller of the
 * main component, so selection there runs both ways.
 */
#include "WidgetFixture.h"

#include "ui/Button.h"
#include "ui/TextField.h"

namespace {

using engine::Engine;
using ui::Button;
using ui::Event;

class ButtonTest : public widgets::WidgetFixture {
protected:
    ButtonTest() {
        writeResource("ui/face.png", "64x64");
        package(R"(<picture name="face" src="ui/face.png" nine="8,8,8,8"/>
<component name="button" size="200,80" extends="button">
  <controller name="button" pages="up,down,selected"/>
  <image name="face" src="face" box="0,0,200,80" pin="fill" colour="#FF4FA3"/>
  <text name="title" box="0,0,200,80" pin="fill" align="centre" colour="#FFC83D"/>
</component>
<component name="main" size="720,1280">
  <controller name="c1" pages="songs,pk,ranking"/>
  <use name="push" src="button" box="100,100,200,80" title="Play"/>
  <use name="toggle" src="button" box="100,200,200,80" mode="toggle"/>
  <use name="grey" src="button" box="100,300,200,80" title="Off" grayed="true"/>
  <use name="tab0" src="button" box="0,1000,200,80" mode="radio" controller="c1" page="0"/>
  <use name="tab1" src="button" box="240,1000,200,80" mode="radio" controller="c1" page="1"/>
  <use name="tab2" src="button" box="480,1000,200,80" mode="radio" controller="c1" page="2"/>
</component>)");
        main = show("main");
    }

    Button* button(const std::string& name) { return main->child<Button>(name); }
    // Reads the controller inside the button, whose pages are up, down and selected, and not c1 on
    // the screen.
    static std::string page(Button* button) { return button->getController("button")->getSelectedPage(); }
    /// Counts the clicks and changes of a button.
    void count(Button* button, int& clicks, int& changes) {
        // The handlers keep references to the counters, so both counters must outlive the last
        // event of the button.
        button->onClick(nullptr, [&clicks](Event&) { ++clicks; });
        button->onChanged().add(nullptr, [&changes](Event&) { ++changes; });
    }

    engine::Ref<ui::Component> main;
};

TEST_F(ButtonTest, PressShrinksItAboutItsCentreAndADragOutCancelsIt) {
    Button* push = button("push");
    int clicks = 0, changes = 0;
    count(push, clicks, changes);
    EXPECT_EQ(push->getText(), "Play");
    EXPECT_EQ(push->child<ui::TextField>("title")->getText(), "Play");

    Engine::instance().touchDown(1, {200, 140});
    EXPECT_TRUE(push->isDown());
    EXPECT_EQ(page(push), "down");
    stepFrames(10);
    EXPECT_EQ(push->getScale(), (engine::Vec2{0.95f, 0.95f}));
    EXPECT_EQ(push->getBox(), (engine::Rect{100, 100, 200, 80}));
    const engine::Vec2 corner = push->localToRoot({0, 0});
    // Scaling to 0.95 about the centre moves the corner in by half of what is lost: 200 * 0.05 / 2
    // = 5 across and 80 * 0.05 / 2 = 2 down, from (100, 100) to (105, 102).
    EXPECT_NEAR(corner.x, 105, 1e-3);
    EXPECT_NEAR(corner.y, 102, 1e-3);

    Engine::instance().touchMove(1, {600, 600});
    EXPECT_FALSE(push->isDown());
    EXPECT_EQ(page(push), "up");
    stepFrames(10);
    EXPECT_EQ(push->getScale(), (engine::Vec2{1, 1}));
    EXPECT_EQ(push->getPivot(), (engine::Vec2{0, 0}));
    Engine::instance().touchUp(1, {600, 600});
    EXPECT_EQ(clicks, 0);

    tap({200, 140});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(changes, 0);
}

TEST_F(ButtonTest, ToggleFlipsBeforeItsClickHandlersAndCodeTellsNoOne) {
    Button* toggle = button("toggle");
    int clicks = 0, changes = 0;
    count(toggle, clicks, changes);
    bool selectedWhenClicked = false;
    toggle->onClick(nullptr, [&](Event&) { selectedWhenClicked = toggle->isSelected(); });

    tap({200, 240});
    EXPECT_TRUE(selectedWhenClicked);
    EXPECT_EQ(page(toggle), "selected");
    EXPECT_EQ(changes, 1);

    // A selection made by code turns the page but raises no change, so the count stays at 1.
    toggle->setSelected(false);
    EXPECT_EQ(page(toggle), "up");
    EXPECT_EQ(changes, 1);

    tap({200, 240});
    tap({200, 240});
    EXPECT_FALSE(toggle->isSelected());
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(changes, 3);
}

TEST_F(ButtonTest, GreyedTakesNoPressNorClickAndIsDrawnWithoutColour) {
    Button* grey = button("grey");
    int clicks = 0, changes = 0;
    count(grey, clicks, changes);
    // A click handler was added just above, so the false here comes from the grayed state.
    EXPECT_FALSE(grey->hasClickHandlers());
    Engine::instance().touchDown(1, {200, 340});
    EXPECT_FALSE(grey->isDown());
    Engine::instance().touchUp(1, {200, 340});
    EXPECT_EQ(clicks, 0);

    // With the other four hidden, only push and grey are drawn and fixed quad indices can be used:
    // 0 to 8 are the face of push, 9 its title, 10 to 18 the face of grey, 19 its title.
    for (const char* other : {"toggle", "tab0", "tab1", "tab2"})
        main->setVisible(other, false);
    draw();
    ASSERT_EQ(display.quads.size(), 20u); // two faces of nine slices, and two titles
    const engine::Quad& pushFace = display.quads[0];
    const engine::Quad& greyFace = display.quads[10];
    EXPECT_EQ(greyFace.placement.ty, 300);
    EXPECT_NE(greyFace.texture, pushFace.texture);
    // The face colour #FF4FA3 has unequal red and blue, so the equal channels on the grayed face
    // cannot come from the colour itself.
    EXPECT_NE(pushFace.tint.red, pushFace.tint.blue);
    EXPECT_EQ(greyFace.tint.red, greyFace.tint.green);
    EXPECT_EQ(greyFace.tint.red, greyFace.tint.blue);
    const engine::Colour title = grey->child<ui::TextField>("title")->getBlock().runs.at(0).colour;
    EXPECT_EQ(title.red, title.blue);

    grey->setGrayed(false);
    tap({200, 340});
    EXPECT_EQ(clicks, 1);
    EXPECT_NE(grey->child<ui::TextField>("title")->getBlock().runs.at(0).colour, title);
}

TEST_F(ButtonTest, RadioSelectsItsPageAndFollowsIt) {
    ui::Controller* tabs = main->getController("c1");
    int clicks = 0, changes[3] = {};
    for (int index = 0; index < 3; ++index)
        count(button("tab" + std::to_string(index)), clicks, changes[index]);
    const auto selected = [&] {
        std::string which;
        for (const char* name : {"tab0", "tab1", "tab2"})
            which += button(name)->isSelected() ? "1" : "0";
        return which;
    };
    EXPECT_EQ(selected(), "100");

    tap({580, 1040});
    EXPECT_EQ(tabs->getSelectedIndex(), 2);
    EXPECT_EQ(selected(), "001");
    EXPECT_EQ(page(button("tab2")), "selected");
    EXPECT_EQ(changes[2], 1);

    // Turning the page from code moves the selection without a change event, so the total below
    // stays at the 1 from tapping tab2.
    tabs->setSelectedIndex(1);
    EXPECT_EQ(selected(), "010");
    tap({340, 1040}); // already chosen
    EXPECT_EQ(selected(), "010");
    EXPECT_EQ(changes[0] + changes[1] + changes[2], 1);
    EXPECT_EQ(clicks, 2);
}

} // namespace
