#pragma once

#include "game/screens/home/FGUINewSongItem.h"
#include "game/screens/home/FGUISongLayer.h"

#include "ui/Button.h"
#include "ui/List.h"

#include "SongListFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace songlist {

/// The rows of the all-songs tab for `catalogue()`: the tutorial leads the songs.
inline std::vector<int> allSongsOrder() {
    std::vector<int> ids;
    for (const Song& row : catalogue())
        if (row.id != 19002)
            ids.push_back(row.id);
    const auto firstSong = std::ranges::find_if(ids, [](int id) { return id / 10000 == 1; });
    ids.insert(firstSong, 19002);
    return ids;
}

/// The song page as the home scene builds it, on the fixture's catalogue.
class SongPageFixture : public SongListFixture {
protected:
    using SongListFixture::SongListFixture;

    FGUISongLayer& openPage() {
        initSongs();
        page = engine::make<FGUISongLayer>();
        page->handleInit();
        root->addChild(page, 5);
        step(frame);
        return *page;
    }

    ui::List& list() const { return *page->child<ui::List>("m_songList"); }
    ui::Button& tab(int number) const { return *page->child<ui::Button>("m_selectwitch." + std::to_string(number)); }
    ui::Object* pageChild(const std::string& path) const { return page->child(path); }

    /// The songs of the rows that the list has made, in their order.
    std::vector<int> madeRows() const {
        std::vector<int> ids;
        for (int index = 0; index < list().getNumChildren(); ++index)
            if (const auto* row = dynamic_cast<const FGUINewSongItem*>(list().getChildAt(index)))
                ids.push_back(row->getSongRecordModel()->getSongID());
        return ids;
    }

    /// Scrolls the all-songs list so that the song's row shows at the top, and gives that row.
    FGUINewSongItem* showRow(int songID) {
        const std::vector<int> order = allSongsOrder();
        const int index = static_cast<int>(std::ranges::find(order, songID) - order.begin());
        list().scrollToView(index, false, true);
        step(frame);
        return dynamic_cast<FGUINewSongItem*>(list().getChildAt(list().itemIndexToChildIndex(index)));
    }

    /// Lets the list see every row once, so that it knows their lengths; then back to the top.
    void measureEveryRow() {
        for (float position = 0; position < list().getContentExtent(); position += 200) {
            list().setScrollPos(position);
            step(frame);
        }
        list().setScrollPos(0);
        step(frame);
    }

    engine::Ref<FGUISongLayer> page;
};

} // namespace songlist
