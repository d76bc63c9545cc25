/*
 * Checks what tiles look like and where they stand: the pictures a long tile is stacked from, the
 * path of a slide, and the nodes that FGUIBlockNote builds for each skin. The first two are plain
 * calculations, tested without the play field on a unit of 180 by 320 pixels. The view tests load
 * a chart and read the node tree inside a tile, which is either taken from a run or created
 * directly from a note; where a test picks a skin, it does so before creating the tile.
 */
#include "../PlayFieldFixture.h"

#include "game/data/GameData.h"
#include "game/gameplay/tiles/LongNotePieces.h"
#include "game/gameplay/tiles/SlidePath.h"

#include "ui/Loader.h"

#include <cmath>

namespace {

constexpr float w = 180;
constexpr float h = 320;

// Holds what differs from piece to piece, while piecesOf() checks x and width. Equality is exact,
// which works because the expected positions are whole pixels.
struct Piece {
    std::string code;
    float y;
    float height;
    friend bool operator==(const Piece&, const Piece&) = default;
};

// GoogleTest prints pieces through this operator when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Piece& piece) {
    return out << piece.code << " at " << piece.y << " of " << piece.height;
}

std::vector<Piece> piecesOf(int type, float length) {
    std::vector<Piece> pieces;
    for (const TilePiece& piece : longNotePieces(type, length, w, h)) {
        EXPECT_EQ(piece.box.x, w / 4);
        EXPECT_EQ(piece.box.width, w);
        pieces.push_back({piece.code, piece.box.y, piece.box.height});
    }
    return pieces;
}

TEST(LongNotePiecesTest, StacksTheTopTheBodyAndTheHeadOfALongTile) {
    // Each piece starts a pixel above the end of the one before; a run of whole units is one picture over them all.
    const struct {
        const char* name;
        int type;
        float length;
        std::vector<Piece> pieces;
    } cases[] = {
        {"two units", 1201, 2, {{"04", 80, 320}, {"02", 399, 320}}},
        {"two and a half", 1201, 2.5, {{"04", 80, 320}, {"03", 399, 160}, {"02", 558, 320}}},
        {"four and a quarter", 1201, 4.25, {{"04", 80, 320}, {"03", 399, 639}, {"03", 1037, 80}, {"02", 1116, 320}}},
        {"second side", 1202, 1.5, {{"09", 80, 160}, {"07", 239, 320}}},
        // The head of a switch note comes first, in its own side's colour; its body turns half-way.
        {"a switch of six units",
         1203,
         6,
         {{"09", 80, 320}, {"08", 399, 639}, {"10", 1037, 320}, {"03", 1356, 320}, {"03", 1675, 0}, {"02", 1674, 320}}},
        {"a short switch of the second side", 1204, 2.5, {{"04", 80, 160}, {"11", 239, 320}, {"07", 558, 320}}},
        {"shorter than a unit", 1201, 0.5, {{"02", 80, 160}}},
        {"of no length", 1203, 0, {{"10", 80, 0}}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(piecesOf(test.type, test.length), test.pieces);
    }
}

TEST(LongNotePiecesTest, ATileThousandsOfUnitsLongIsAHandfulOfPictures) {
    for (const int type : {1201, 1202, 1203, 1204}) {
        // A length of 5000.5 units crosses 5000 unit boundaries at a pixel each: 1600160 - 5000 =
        // 1595160. The tolerance of 1 leaves room for float rounding at this size.
        const std::vector<TilePiece> pieces = longNotePieces(type, 5000.5f, w, h);
        EXPECT_LE(pieces.size(), 6u);
        // From the top of the first to the bottom of the head: the length less the pixel of each overlap.
        EXPECT_NEAR(pieces.back().box.bottom() - pieces.front().box.y, 5000.5 * h - 5000, 1);
    }
}

TEST(SlidePathTest, SpansItsColumnsAndKeepsColumnZeroOnTheAnchor) {
    // The first list gives each segment's height in units, the second the column it ends in; the
    // path starts in column 0.
    const SlidePath path({1, 1, 1, 1}, {0, 1, 1, 0}, 1.0f, w, h);
    EXPECT_EQ(path.getRightColumn(), 1);
    EXPECT_EQ(path.getLeftColumn(), 0);
    EXPECT_EQ(path.getViewSize(), (engine::Size{2.5f * w, 4.5f * h}));
    EXPECT_EQ(path.getViewX(), 0.5f * w);
    ASSERT_EQ(path.getPictures().size(), 4u);
    EXPECT_EQ(path.getPictures()[1].direction, SlideNote::right);
    EXPECT_EQ(path.getPictures()[3].direction, SlideNote::left);
    // The path runs up column 0, over to column 1 and back; the middle of the view lies between them.
    const float bottom = 4.25f * h;
    // Here x is measured from the middle of the view, so column 0 is at -90 and column 1 at 90. At
    // 1.5 units up, the path is half-way through its second segment and so crosses 0.
    EXPECT_TRUE(path.isOnPath(-0.5f * w, bottom - 10, 0.25f));
    EXPECT_FALSE(path.isOnPath(0.5f * w + 0.3f * w, bottom - 10, 0.25f));
    EXPECT_NEAR(path.pathCentre(*path.segmentAt(bottom - 1.5f * h), bottom - 1.5f * h), 0, 1e-3);
}

TEST(SlidePathTest, AFirstStepToTheLeftIsADiagonalWithItsCentreThreeQuartersAcross) {
    // The box is two columns wide, 360 pixels. Three quarters of it is 270, and half a unit's
    // slant takes off 90, which leaves a centre at x = 180.
    const SlidePath path({1}, {-1}, 1.0f, w, h);
    ASSERT_EQ(path.getPictures().size(), 1u);
    EXPECT_EQ(path.getPictures()[0].direction, SlideNote::left);
    EXPECT_EQ(path.getPictures()[0].box.width, 2 * w);
    // Three quarters across, less half a unit's slant over the segment's height.
    EXPECT_EQ(path.getCentrePoint(), (engine::Vec2{1.5f * w - 0.5f * w, 0.5f * h}));
}

TEST(SlidePathTest, ASegmentOfNoHeightAddsNoOffset) {
    const SlidePath path({0, 1}, {1, 1}, 1.0f, w, h);
    EXPECT_EQ(path.getCentreOffset(), 0);
    EXPECT_TRUE(std::isfinite(path.getCentrePoint().x));
    // Samples the whole height every 16 pixels. A slope over a height of zero is infinite or not a
    // number, and neither may reach a position. Heights without a segment or a head point are
    // passed over.
    for (float y = 0; y < path.getViewSize().height; y += 16) {
        if (const SlideNote* segment = path.segmentAt(y)) {
            EXPECT_TRUE(std::isfinite(path.pathCentre(*segment, y)));
        }
        if (const auto x = path.headX(y)) {
            EXPECT_TRUE(std::isfinite(*x));
        }
    }
}

class BlockNoteViewTest : public PlayFieldFixture {
protected:
    /// The picture that the tile's first centre point shows.
    static const engine::Picture* centrePointOf(const FGUIBlockNote& tile) {
        // Looks exactly two levels below the tile's view and returns the first sprite's picture,
        // or null when there is none. The caller gets a plain pointer and must not keep it longer
        // than the tile.
        for (const engine::Ref<engine::Node>& child : tile.getChildren().front()->getChildren())
            for (const engine::Ref<engine::Node>& inner : child->getChildren())
                if (const auto* point = dynamic_cast<const engine::Sprite*>(inner.get()))
                    return point->getPicture().get();
        return nullptr;
    }
};

TEST_F(BlockNoteViewTest, ATapPictureIsCentredThreeQuartersOfAUnitAboveTheAnchor) {
    loadChart({note(2, 1)});
    startRun();
    const FGUIBlockNote& tile = *tileOf(0);
    const auto* view = dynamic_cast<const ui::Component*>(tile.getChildren().front().get());
    ASSERT_TRUE(view);
    const auto* picture = dynamic_cast<const ui::Loader*>(view->getChildren().front().get());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->getIcon(), "block/101_block_01.png");
    // Both points are turned into root coordinates first, since each starts in its own node's
    // space. Three quarters of a unit is 240 pixels.
    const engine::Vec2 centre = picture->localToRoot(picture->getSize().centre());
    const engine::Vec2 anchor = tile.localToRoot({0, 0});
    EXPECT_NEAR(centre.x, anchor.x, 1e-3);
    EXPECT_NEAR(anchor.y - centre.y, 0.75f * h, 1e-3);
}

TEST_F(BlockNoteViewTest, TheElectronSkinHasOneCentrePointForEveryKind) {
    loadChart({note(2, 0), hold(2, 4, 1), slide(2, 2, {{2, 0}, {2, 1}}), note(2, 8)});
    GameData::getInstance()->setTryShopSkinID(102);
    std::vector<engine::Ref<FGUIBlockNote>> tiles;
    for (int index = 0; index < 4; ++index)
        tiles.push_back(FGUIBlockNote::create(song->getSongNoteModel(index)));
    // Pictures are compared by address, so the tiles have to show the very object that the texture
    // store returns for this path.
    const engine::Picture* electron = engine::Engine::instance().textures().get("block/102_centerpoint_01.png").get();
    for (const engine::Ref<FGUIBlockNote>& tile : tiles)
        EXPECT_EQ(centrePointOf(*tile), electron);
}

TEST_F(BlockNoteViewTest, ARestartTileShowsTheCentrePointsOfItsSkinAndKind) {
    writeResource("block/103_block_01.png", "180x320");
    loadChart({note(2, 0), hold(3, 4, 1)});
    const struct {
        int skin;
        int note;
        const char* even;
        const char* odd;
    } cases[] = {
        {101, 0, "ui://BlockNote/centerpoint_02", "ui://BlockNote/centerpoint_01"},
        {101, 1, "ui://BlockNote/centerpoint_04", "ui://BlockNote/centerpoint_03"},
        {102, 0, "ui://BlockNote/act_centerpoint_02", "ui://BlockNote/act_centerpoint_01"},
        // Any other skin keeps the package's own.
        {103, 0, "ui://BlockNote/centerpoint_02", "ui://BlockNote/centerpoint_01"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.skin);
        GameData::getInstance()->setTryShopSkinID(test.skin);
        const engine::Ref<FGUIBlockNote> tile = FGUIBlockNote::create(song->getSongNoteModel(test.note));
        // The restart marker searched for below is expected only after this call.
        tile->setStartGame();
        const ui::Component* marker = nullptr;
        for (const engine::Ref<engine::Node>& child : tile->getChildren().front()->getChildren())
            if (const auto* item = dynamic_cast<const ui::Component*>(child.get()))
                if (item->getResourceURL() == "ui://BlockNote/block_ani_3")
                    marker = item;
        ASSERT_TRUE(marker);
        // Loaders n0 and n2 show the same picture and n1 the other, so the two alternate.
        EXPECT_EQ(marker->child<ui::Loader>("n0")->getIcon(), test.even);
        EXPECT_EQ(marker->child<ui::Loader>("n1")->getIcon(), test.odd);
        EXPECT_EQ(marker->child<ui::Loader>("n2")->getIcon(), test.even);
    }
}

TEST_F(BlockNoteViewTest, ABadChartNeitherCrashesNorHangsNorGrowsWithoutEnd) {
    // Columns outside the chart's range, notes out of order, a hold and a slide of 5000 units, and a hold, a slide
    // and a tap of some thousand years.
    loadChart({note(6, -3), note(3, 9), note(2, 12), note(5, 1), hold(4, 2504, 2), slide(7, 0, {{5000, 0}}), note(1, 0),
               hold(3, 2e9, 3), slide(8, 3, {{4e9, 0}}), note(2e9, 1)});
    startRun(100);
    // The hold from beat 4 to beat 2504 covers 2500 beats of two units, hence 5000. The last two
    // tiles would be billions of units long and are cut to 1000000.
    for (const auto& [index, length] : {std::pair{4, 5000.0}, {5, 5000.0}, {7, 1e6}, {8, 1e6}}) {
        SCOPED_TRACE(index);
        const FGUIBlockNote* tile = tileOf(index);
        ASSERT_TRUE(tile);
        EXPECT_NEAR(tile->getTileLenght(), length, 1);
        // Counts the tile's children and the level below them. The limit of 20 is the same for
        // 5000 units and for a million, so the number of objects may not follow the length.
        size_t objects = 0;
        for (const engine::Ref<engine::Node>& child : tile->getChildren())
            objects += 1 + child->getChildren().size();
        EXPECT_LT(objects, 20u);
    }
    for (int frames = 0; frames < 6 * 60; ++frames) {
        // For six seconds, each unplayed tile whose head is on the 720 by 1280 screen is touched
        // and lifted within one frame, by a finger number of its own. Notes without a tile at that
        // moment are skipped.
        for (int index = 0; index < song->getSongNoteCount(); ++index)
            if (const FGUIBlockNote* tile = tileOf(index); tile && !song->getSongNoteModel(index)->getIsPlayed()) {
                const engine::Vec2 head = tile->headPoint();
                if (head.y > 0 && head.y < 1280 && head.x > 0 && head.x < 720) {
                    touchDown(10 + index, head);
                    touchUp(10 + index, head);
                }
            }
        step(1.0 / 60);
    }
    EXPECT_TRUE(layer->isPlaying());
    EXPECT_LE(layer->getTiles().size(), static_cast<size_t>(FGUIBlockLayer::liveTiles));
}

} // namespace
