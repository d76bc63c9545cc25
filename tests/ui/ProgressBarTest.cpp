/*
 * Checks that a progress bar turns value and maximum into the size of its "bar" child and the text
 * of its "title" child. The fixture builds a wide bar and a tall one from a package, and the test
 * changes their values and sizes and reads the children back.
 */
#include "WidgetFixture.h"

#include "ui/ProgressBar.h"

namespace {

using ui::ProgressBar;

class ProgressBarTest : public widgets::WidgetFixture {
protected:
    ProgressBarTest() {
        package(R"(<component name="wide" size="400,40" extends="progress">
  <shape name="track" box="0,0,400,40" fill="#221D4F" pin="width"/>
  <shape name="bar" box="10,10,380,20" fill="#FF4FA3" pin="width"/>
  <text name="title" box="0,0,400,40" pin="width"/>
</component>
<component name="tall" size="40,400" extends="progress">
  <shape name="bar" box="10,10,20,380" fill="#FF4FA3"/>
</component>
<component name="main" size="720,1280">
  <use name="wide" src="wide" box="0,0,400,40"/>
  <use name="tall" src="tall" box="500,0,40,400"/>
</component>)");
        main = show("main");
    }

    engine::Ref<ui::Component> main;
};

TEST_F(ProgressBarTest, BarGrowsWithTheValueAndTheTitleShowsThePercentage) {
    auto* wide = main->child<ProgressBar>("wide");
    // The full bar is 380 wide, so 32 of 50 gives 0.64 * 380 = 243.2. Values outside the range are
    // held at its ends, a maximum of 0 gives an empty bar, and the title rounds down: 99.9 shows
    // 99%.
    const struct {
        double value, max;
        float width;
        std::string title;
    } cases[] = {
        {0, 100, 0, "0%"},  {32, 50, 243.2f, "64%"}, {150, 100, 380, "100%"},
        {-5, 100, 0, "0%"}, {10, 0, 0, "0%"},        {99.9, 100, 379.62f, "99%"},
    };
    for (const auto& each : cases) {
        wide->setMax(each.max);
        wide->setValue(each.value);
        EXPECT_NEAR(wide->child("bar")->getWidth(), each.width, 1e-3) << each.value << " of " << each.max;
        EXPECT_EQ(wide->child("bar")->getX(), 10);
        EXPECT_EQ(wide->child("title")->getText(), each.title);
    }

    wide->setValue(50);
    // The width pin makes the full bar 380 + 200 = 580, and half of that is 290.
    wide->setSize({600, 40});
    EXPECT_EQ(wide->child("bar")->getWidth(), 290);

    auto* tall = main->child<ProgressBar>("tall");
    tall->setValue(25);
    // A tall bar fills from the bottom: a quarter of 380 is 95, so its top lies at 10 + 380 - 95 =
    // 295. It has no title child and works without one.
    EXPECT_EQ(tall->child("bar")->getBox(), (engine::Rect{10, 295, 20, 95}));
}

} // namespace
