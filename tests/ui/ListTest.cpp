/*
 * Exercises a scrolling list with simulated fingers, wheel notches and frame steps: dragging,
 * gliding, bouncing, item clicks, layouts, row pooling and virtual rows. A test shows a list
 * through the fixture, moves a finger over it in screen coordinates, and compares scroll
 * positions, row places and event counts. Time passes only when a test steps it, so the number of
 * frames between moves sets the finger's speed and decides whether a release glides. Most expected
 * numbers follow from a view 800 high whose top is at 100 on the screen, and from rows 100 high.
 */
#include "WidgetFixture.h"

#include "ui/List.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using engine::Ref;
using engine::Vec2;
using ui::Event;
using ui::List;

/// A row class bound to the row item, so that the test sees which rows were ever made.
class SongRow : public ui::Component {};

/// A screen with one list of 600 x 800 at (60, 100) on the test frame, whose default rows are 600 x 100. Each list
/// comes from a package of its own, since a package is read once.
class ListTest : public widgets::WidgetFixture {
protected:
    // Adds `rows` rows of the default item, or none for a virtual list or one the test fills
    // itself. The call replaces `screen` without taking the earlier one off the root, so tests
    // that loop over several lists remove each screen before showing the next.
    Ref<List> showList(const std::string& attributes, int rows = 0) {
        name = "Lists" + std::to_string(++lists);
        package(R"(<component name="row" size="600,100" opaque="true"/>
<component name="cell" size="100,100" opaque="true"/>
<component name="pad" size="150,60" opaque="true"/>
<component name="padRow" size="600,100" opaque="true">
  <use name="pad" src="pad" box="400,20,150,60"/>
</component>
<component name="screen" size="720,1280">
  <list name="list" box="60,100,600,800" item="ui://)" +
                    name + R"(/row" )" + attributes + R"(/>
</component>)",
                name);
        // The temporary from createObject lives until the end of the statement, so the new Ref has
        // hold of the screen before the temporary goes.
        screen = Ref<ui::Component>(dynamic_cast<ui::Component*>(ui::Package::createObject(name, "screen").get()));
        root->addChild(screen);
        Ref<List> list(screen->child<List>("list"));
        for (int index = 0; index < rows; ++index)
            list->addItemFromPool();
        return list;
    }
    std::string url(const std::string& item) const { return "ui://" + name + "/" + item; }
    /// Binds the row item to `SongRow`, counting the rows made.
    void countRows(int& made) {
        // Has to run after showList, which sets the name that url() builds on, and before the
        // first row is made, or that row is neither counted nor a SongRow. The counter is held by
        // reference and must outlive the making of rows.
        ui::Package::setExtension(url("row"), [&made] {
            ++made;
            return Ref<ui::Component>(engine::make<SongRow>());
        });
    }

    void press(Vec2 point) { engine::Engine::instance().touchDown(1, point); }
    void moveTo(Vec2 point) { engine::Engine::instance().touchMove(1, point); }
    void release(Vec2 point) { engine::Engine::instance().touchUp(1, point); }
    /// Moves the finger by `by` in `moves` equal moves, a frame apart; returns where it ends.
    Vec2 slide(Vec2 from, Vec2 by, int moves, const std::function<void()>& afterEach = {}) {
        for (int move = 1; move <= moves; ++move) {
            // The frame comes before the move, so the last move has no frame after it and a
            // release straight away still sees a moving finger.
            stepFrames(1);
            // The cast keeps this from being an integer division, which would give 0 until the
            // last move.
            moveTo(from + by * (static_cast<float>(move) / moves));
            if (afterEach)
                afterEach();
        }
        return from + by;
    }
    /// A drag that ends still, so that nothing glides after it.
    void drag(Vec2 from, Vec2 by) {
        press(from);
        const Vec2 to = slide(from, by, 30);
        // Holding still for 15 frames lets the finger's speed die out before the release.
        stepFrames(15);
        release(to);
    }
    /// A quick flick upwards that lets go while moving: 2400 pixels a second.
    void fling(Vec2 from = {360, 700}) {
        press(from);
        // Five moves of 40 pixels, one for each frame of 1/60 second, make the 2400 pixels a
        // second. From the default start the finger ends at (360, 500).
        release(slide(from, {0, -200}, 5));
    }

    Ref<ui::Component> screen;
    std::string name;
    int lists = 0;
};

TEST_F(ListTest, DragFollowsTheFingerAndTakesTheTouchFromTheRow) {
    const Ref<List> list = showList("", 30);
    int rowEnded = 0, clicks = 0, scrolls = 0;
    list->getChildAt(2)->onTouchEnd().add(nullptr, [&](Event&) { ++rowEnded; });
    list->onClickItem().add(nullptr, [&](Event&) { ++clicks; });
    list->onScroll().add(nullptr, [&](Event& event) {
        EXPECT_EQ(event.sender, list.get());
        ++scrolls;
    });

    press({360, 350}); // on row 2
    moveTo({360, 344});
    EXPECT_EQ(list->getScrollPos(), 0) << "a small move is still a press";
    EXPECT_EQ(rowEnded, 0);
    // The finger ends at 344 - 294 = 50, which is 300 above the press at 350. The 6 pixels of the
    // small first move are thus made up once the drag begins.
    const Vec2 end = slide({360, 344}, {0, -294}, 15);
    EXPECT_EQ(list->getScrollPos(), 300) << "the content follows the finger from where it came down";
    EXPECT_TRUE(list->isDragging());
    EXPECT_EQ(rowEnded, 1) << "the pressed row let go when the drag took the touch";
    stepFrames(15);
    release(end);
    step(1);

    EXPECT_EQ(list->getScrollPos(), 300) << "a finger held still glides nowhere";
    EXPECT_EQ(rowEnded, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_GT(scrolls, 10);
}

TEST_F(ListTest, TapClicksTheRowUnderItAndAButtonInsideARowKeepsItsClick) {
    const Ref<List> list = showList("", 3);
    list->addItemFromPool(url("padRow"));
    for (int index = 0; index < 10; ++index)
        list->addItemFromPool();
    // Row 3 now lies at 100 + 300 - 150 = 250 to 350 on the screen, and its pad at 460 to 610
    // across and 270 to 330 down. The 14 rows allow 1400 - 800 = 600 of scroll, so 150 is within
    // range.
    list->setScrollPos(150);
    int padClicks = 0;
    list->getChildAt(3)->onClick(nullptr, [](Event&) {}); // a row with click handlers of its own is still an item
    ui::Component* padRow = dynamic_cast<ui::Component*>(list->getChildAt(3));
    padRow->child("pad")->onClick(nullptr, [&](Event&) { ++padClicks; });
    std::vector<std::pair<int, ui::Object*>> clicked;
    list->onClickItem().add(nullptr, [&](Event& event) { clicked.emplace_back(event.index, event.target); });

    const struct {
        Vec2 point;
        int item; // -1: none
        // A running total, since padClicks is not cleared between cases: the one pad click of the
        // second case still counts in the last two.
        int pads;
    } cases[] = {
        {{360, 200}, 2, 0},  // row 2 lies at 200..300 in the list, scrolled up by 150
        {{535, 300}, -1, 1}, // the pad in row 3
        {{200, 300}, 3, 1},  // row 3 beside its pad
        {{360, 50}, -1, 1},  // above the list, where row 0 is clipped away
    };
    for (const auto& each : cases) {
        clicked.clear();
        tap(each.point);
        if (each.item < 0) {
            EXPECT_TRUE(clicked.empty()) << each.point.x << "," << each.point.y;
        } else {
            ASSERT_EQ(clicked.size(), 1u) << each.point.x << "," << each.point.y;
            EXPECT_EQ(clicked[0].first, each.item);
            EXPECT_EQ(clicked[0].second, list->getChildAt(each.item));
        }
        EXPECT_EQ(padClicks, each.pads);
    }
}

TEST_F(ListTest, FlingGlidesSlowsDownAndStopsTheSameAtAnyStepSize) {
    const Ref<List> list = showList("", 100);
    fling();
    const float released = list->getScrollPos();
    std::vector<float> moves;
    for (int frame = 0; frame < 4 * 60; ++frame) {
        const float before = list->getScrollPos();
        stepFrames(1);
        moves.push_back(list->getScrollPos() - before);
    }
    EXPECT_NEAR(moves.front(), 2400.f / 60, 2) << "it goes on as fast as the finger left it";
    for (size_t frame = 1; frame < moves.size(); ++frame)
        ASSERT_LE(moves[frame], moves[frame - 1] + 0.001f) << "it only ever slows down, frame " << frame;
    EXPECT_GT(list->getScrollPos(), released + 700);
    // The last 30 frames, half a second, must not move at all, so a glide that creeps on by tiny
    // steps would fail.
    EXPECT_EQ(std::count_if(moves.end() - 30, moves.end(), [](float move) { return move != 0; }), 0)
        << "it has stopped";
    const float lastMove = *std::find_if(moves.rbegin(), moves.rend(), [](float move) { return move != 0; });
    EXPECT_LT(lastMove, 1) << "and it stopped smoothly";

    // The same fling in one long step goes where it went in frames: the step's time is real and never clamped.
    list->setScrollPos(0);
    fling();
    step(0.5);
    // Both flings start from 0 and are released at the same place, so the first one's release
    // position plus its first 30 frame moves is where half a second should lead.
    float inFrames = released;
    for (int frame = 0; frame < 30; ++frame)
        inFrames += moves[frame];
    EXPECT_NEAR(list->getScrollPos(), inFrames, 0.5f);

    // A touch on a gliding list catches it and clicks nothing.
    int clicks = 0;
    list->onClickItem().add(nullptr, [&](Event&) { ++clicks; });
    list->setScrollPos(0);
    fling();
    stepFrames(10);
    tap({360, 500});
    // Taken after the tap, so that the second of time that follows would show any glide left over.
    const float caught = list->getScrollPos();
    step(1);
    EXPECT_EQ(list->getScrollPos(), caught);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ListTest, OverDragGivesLessAndLessAndSpringsBackToTheEnd) {
    const struct {
        const char* name;
        const char* attributes;
        bool atEnd;
        bool flings;
    } cases[] = {
        {"top", "", false, false},
        {"end", "", true, false},
        {"fling into the end", "", true, true},
        {"top without bounce", R"(bounce="false")", false, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const Ref<List> list = showList(each.attributes, 30);
        const bool bounces = list->hasBounce();
        // Thirty rows of 100 less the view of 800 give 2200 as the furthest scroll position.
        const float end = each.atEnd ? 2200 : 0;
        // The fling starts 300 short of the end and its finger covers 200, so the glide has 100
        // left and runs into the end with speed to spare.
        list->setScrollPos(each.flings ? end - 300 : end);
        const Vec2 from{360, 500};
        float furthest = 0;
        if (each.flings) {
            fling(from);
        } else {
            press(from);
            // The finger pulls away from the end under test: up at the bottom, down at the top.
            const Vec2 by{0, each.atEnd ? -300.f : 300.f};
            release(slide(from, by, 20, [&] {
                // Measured on each move while the finger is down, because the release starts the
                // way back. The limit is 0.3 * 800 = 240 pixels.
                furthest = std::max(furthest, std::abs(list->getScrollPos() - end));
                EXPECT_LE(std::abs(list->getScrollPos() - end), 0.3f * 800) << "never past its limit";
            }));
            if (bounces) {
                EXPECT_GT(furthest, 60);
                EXPECT_LT(furthest, 300 * 0.6f) << "the content gives less than the finger moved";
            }
        }
        float previous = std::abs(list->getScrollPos() - end);
        bool returning = true;
        for (int frame = 0; frame < 60; ++frame) {
            stepFrames(1);
            const float away = std::abs(list->getScrollPos() - end);
            furthest = std::max(furthest, away);
            // A fling is left out, since it first runs past the end and so moves away from it
            // before coming back.
            returning &= each.flings || away <= previous;
            previous = away;
        }
        EXPECT_EQ(list->getScrollPos(), end) << "back at the end";
        EXPECT_TRUE(returning) << "eased back without overshooting";
        // Without bounce the distance must have stayed at exactly 0 in both the drag and the
        // frames after it.
        EXPECT_EQ(furthest > 0, bounces);
        screen->removeFromParent();
    }
}

TEST_F(ListTest, VirtualListMakesOnlyTheRowsInViewAndKeepsThemInPlace) {
    const Ref<List> list = showList(R"(virtual="true" gap="10")");
    int made = 0;
    countRows(made);
    // Uneven heights, 160 for indices divisible by 3 and 80 for the others, keep the list from
    // knowing a row's height before it is rendered. The index stored as data later shows whether a
    // reused row was rendered again for its new item.
    list->setItemRenderer([](int index, ui::Object* item) {
        item->setSize({600, index % 3 == 0 ? 160.f : 80.f});
        item->setData(index);
    });
    list->setNumItems(300);
    // Lines start at 0, 170, 260, 350, 520, 610, 700, and 870 is out of the 800 of view.
    EXPECT_EQ(list->getNumChildren(), 7);
    EXPECT_EQ(made, 7);
    EXPECT_NE(dynamic_cast<SongRow*>(list->getChildAt(0)), nullptr);
    // The most rows seen in view at one time. If rows leaving the view are reused, the number made
    // never exceeds it, which is why the test compares the two after scrolling.
    int peak = list->getNumChildren();

    // Gives the screen position of an item's top edge, or nothing when the item has no row at
    // present. Children are only the rows in view, so an item index has to be turned into a child
    // index first.
    const auto top = [&](int index) {
        const ui::Object* row = list->getChildAt(list->itemIndexToChildIndex(index));
        return row ? std::optional<float>(row->localToRoot({0, 0}).y) : std::nullopt;
    };
    // Rows never seen come in with their own heights, and what shows moves with the finger alone: going on from
    // the top, and going back from a jump into rows never measured.
    const auto dragWatching = [&](float by) {
        // Thirty moves of 25 cover 750 pixels, so the finger goes from 850 up to 100, or from 150
        // down to 900, and stays within the list's height.
        Vec2 at{360, by < 0 ? 850.f : 150.f};
        press(at);
        for (int move = 0; move < 30; ++move) {
            // The middle row is watched because it is still in view after a move of 25. It is kept
            // by item index, since child indices shift when rows come and go at the edges.
            const int watched = list->childIndexToItemIndex(list->getNumChildren() / 2);
            const std::optional<float> before = top(watched);
            stepFrames(1);
            at = at + Vec2{0, by};
            moveTo(at);
            peak = std::max(peak, list->getNumChildren());
            ASSERT_TRUE(top(watched).has_value());
            ASSERT_NEAR(*top(watched), *before + by, 0.01f) << "row " << watched << " jumped";
        }
        stepFrames(15);
        release(at);
    };
    for (int drags = 0; drags < 4; ++drags)
        dragWatching(-25);
    // The jump skips the rows between, so the drags down bring in rows from above whose real
    // heights are not yet known. Those must not push the watched row out of place.
    list->setScrollPercent(0.5f);
    for (int drags = 0; drags < 4; ++drags)
        dragWatching(25);
    EXPECT_EQ(made, peak) << "rows leaving the view are reused by those coming in";

    // A jump into rows never measured, then flings into the end.
    list->setScrollPercent(0.97f);
    for (int flings = 0; flings < 4; ++flings) {
        fling();
        // Five seconds for each fling, enough to glide to a stop and to settle at the end before
        // the next touch, which would otherwise catch the list.
        for (int frame = 0; frame < 5 * 60; ++frame) {
            stepFrames(1);
            peak = std::max(peak, list->getNumChildren());
        }
    }
    EXPECT_EQ(made, peak);
    EXPECT_LE(made, 10);
    ASSERT_EQ(list->childIndexToItemIndex(list->getNumChildren() - 1), 299);
    EXPECT_EQ(list->getScrollPercent(), 1);
    for (int child = 0; child < list->getNumChildren(); ++child) {
        const ui::Object* row = list->getChildAt(child);
        EXPECT_EQ(row->getData(), list->childIndexToItemIndex(child));
        if (child > 0) {
            const ui::Object* above = list->getChildAt(child - 1);
            // Each row starts 10, the gap, below the bottom edge of the one above, even after
            // heights were learned out of order.
            EXPECT_FLOAT_EQ(row->localToRoot({0, 0}).y, above->localToRoot({0, above->getHeight()}).y + 10);
        }
    }
    const ui::Object* last = list->getChildAt(list->getNumChildren() - 1);
    EXPECT_FLOAT_EQ(last->localToRoot({0, last->getHeight()}).y, 100 + 800) << "the last row ends at the bottom";

    list->scrollToView(0);
    EXPECT_EQ(list->getScrollPos(), 0);
    // A missing row gives -1 here, so the check fails plainly instead of reading an empty
    // optional.
    EXPECT_EQ(top(0).value_or(-1), 100);
}

TEST_F(ListTest, ScrollToViewScrollPosAndPercent) {
    const Ref<List> list = showList("", 30); // rows at 100 each, 2200 of scroll
    // Without setFirst the list moves no further than needed. Row 12 spans 1200 to 1300, so from 0
    // its bottom is brought to the view's bottom at 1300 - 800 = 500; from 1000 it is in view
    // already and nothing moves. Row 3 lies above the view from 1000 and is brought to the top at
    // 300. With setFirst row 12 goes to 1200, while row 29 would need 2900 and is held to 2200.
    const struct {
        float from;
        int index;
        bool setFirst;
        float to;
    } cases[] = {
        {0, 5, false, 0},        {0, 12, false, 500}, {0, 12, true, 1200}, {1000, 3, false, 300},
        {1000, 12, false, 1000}, {0, 29, true, 2200}, {500, 0, false, 0},  {0, 29, false, 2200},
    };
    for (const auto& each : cases) {
        list->setScrollPos(each.from);
        list->scrollToView(each.index, false, each.setFirst);
        EXPECT_EQ(list->getScrollPos(), each.to) << "row " << each.index << " from " << each.from;
    }

    list->setScrollPos(0);
    // The second argument asks for an eased move: it is under way after 0.15 seconds and must be
    // exactly at row 20 after 0.35.
    list->scrollToView(20, true, true);
    step(0.15);
    EXPECT_GT(list->getScrollPos(), 1000);
    EXPECT_LT(list->getScrollPos(), 2000);
    step(0.2);
    EXPECT_EQ(list->getScrollPos(), 2000);

    list->setScrollPercent(0.5f);
    EXPECT_EQ(list->getScrollPos(), 1100);
    EXPECT_FLOAT_EQ(list->getScrollPercent(), 0.5f);
    list->scrollTop(true);
    step(0.35);
    EXPECT_EQ(list->getScrollPos(), 0);
    EXPECT_EQ(list->getScrollPercent(), 0);
}

TEST_F(ListTest, WheelNotchesEaseAboutARowEach) {
    const Ref<List> list = showList("", 30);
    auto& engine = engine::Engine::instance();
    engine.wheel({360, 500}, {0, -120}); // up, at the top already
    stepFrames(30);
    EXPECT_EQ(list->getScrollPos(), 0);

    engine.wheel({360, 500}, {0, 120});
    stepFrames(1);
    EXPECT_GT(list->getScrollPos(), 0);
    EXPECT_LT(list->getScrollPos(), 120);
    engine.wheel({360, 500}, {0, 120}); // a second notch on the way adds up
    stepFrames(24);
    // The second notch adds to the first one's target, 120 + 120 = 240, and not to the position
    // reached so far, which would end short.
    EXPECT_EQ(list->getScrollPos(), 240);
}

TEST_F(ListTest, LayoutsPlaceRowsWithGapsAndMargins) {
    const struct {
        const char* attributes;
        std::vector<Vec2> corners;
        // The length of the content along the scrolling direction, margins included: a height for
        // the column and the grid, a width for the row layout. The grid's three cells fill two
        // lines, so it is 100 + 10 + 100 = 210.
        float extent;
    } cases[] = {
        {R"(gap="10" margin="5,0,7,20")", {{20, 5}, {20, 115}, {20, 225}}, 5 + 300 + 20 + 7},
        {R"(layout="row" gap="10")", {{0, 0}, {110, 0}, {220, 0}}, 320},
        {R"(layout="grid" columns="2" gap="10" column-gap="20")", {{0, 0}, {120, 0}, {0, 110}}, 210},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.attributes);
        const Ref<List> list = showList(each.attributes);
        for (int index = 0; index < 3; ++index)
            list->addItemFromPool(url("cell"));
        for (int index = 0; index < 3; ++index) {
            const engine::Rect box = list->getChildAt(index)->getBox();
            EXPECT_EQ((Vec2{box.x, box.y}), each.corners[index]) << "row " << index;
        }
        EXPECT_EQ(list->getContentExtent(), each.extent);
        screen->removeFromParent();
    }

    // A virtual grid's last line takes the rows that are added to it.
    const Ref<List> grid = showList(R"(virtual="true" layout="grid" columns="3" gap="10" column-gap="20")");
    // The default item is 600 wide, so the renderer cuts it to a cell of 100, of which three fit
    // across.
    grid->setItemRenderer([](int, ui::Object* item) { item->setSize({100, 100}); });
    grid->setNumItems(4);
    // The fourth item has opened the second line at (0, 110). The fifth must join it one column
    // on, at 100 + 20 = 120, and not start a line of its own.
    grid->setNumItems(5);
    ASSERT_EQ(grid->getNumChildren(), 5);
    const engine::Rect fifth = grid->getChildAt(4)->getBox();
    EXPECT_EQ((Vec2{fifth.x, fifth.y}), (Vec2{120, 110}));
}

TEST_F(ListTest, PooledRowsComeBackAndKeepTheirClass) {
    const Ref<List> list = showList("");
    int made = 0;
    countRows(made);
    std::vector<int> rendered;
    list->setItemRenderer([&](int index, ui::Object*) { rendered.push_back(index); });
    list->setNumItems(3);
    // Plain pointers are enough, as they are only compared to tell whether the same row objects
    // come back.
    const std::vector<const ui::Object*> three = {list->getChildAt(0), list->getChildAt(1), list->getChildAt(2)};
    list->removeChildrenToPool();
    EXPECT_EQ(list->getNumItems(), 0);
    list->addItemFromPool();
    list->setNumItems(2);
    EXPECT_EQ(made, 3);
    EXPECT_NE(dynamic_cast<SongRow*>(list->getChildAt(1)), nullptr);
    for (int index = 0; index < 2; ++index)
        EXPECT_NE(std::ranges::find(three, list->getChildAt(index)), three.end());
    // The first three come from the first fill. The rows taken back from the pool are rendered
    // again as 0 and 1, so nothing of their earlier use is relied on.
    EXPECT_EQ(rendered, (std::vector<int>{0, 1, 2, 0, 1}));
    EXPECT_EQ(list->getChildAt(1)->getBox().y, 100);
}

TEST_F(ListTest, ARowMayRemoveItsListInItsClickHandler) {
    for (const char* attributes : {"", R"(virtual="true")"}) {
        // Not const, unlike in the other tests, because the click handler resets it.
        Ref<List> list = showList(attributes);
        list->setNumItems(5);
        int clicks = 0;
        list->onClickItem().add(nullptr, [&](Event& event) {
            ++clicks;
            EXPECT_EQ(event.index, 1);
            // The screen leaves its parent while the Ref still holds it. The two resets then drop
            // the test's own holds on screen and list in the middle of the list's event, so the
            // dispatch has to cope with losing them.
            screen->removeFromParent();
            screen.reset();
            list.reset();
        });
        tap({360, 250});
        stepFrames(2);
        // The same spot no longer has a list under it, so the count stays at 1.
        tap({360, 250});
        EXPECT_EQ(clicks, 1);
        EXPECT_FALSE(list);
    }
}

} // namespace
