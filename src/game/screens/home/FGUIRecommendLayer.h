#pragma once

#include "game/core/Property.h"

#include "ui/Component.h"

class SongRecordModel;

/// A popup that offers one song to play at once: the song that a token-box chest has just granted. It shows the
/// song's cover, name and artist, and a free play button when the song is free or unlocked, otherwise a play button
/// that first shows a rewarded video. Either starts the song, and the new scene takes the popup with it.
class FGUIRecommendLayer : public ui::Component {
    /// The offered song; it belongs to `SongRecordManager`.
    PROPERTY(SongRecordModel*, SongRecordModel)
    /// The new-song variant, which the chest always asks for.
    PROPERTY(bool, IsNewSong)

public:
    /// Made and initialised; null when the package lacks the popup. The caller adds it to the UI root at the popup
    /// order.
    static engine::Ref<FGUIRecommendLayer> create(SongRecordModel* record, bool isNewSong);

    /// Adds the packages "UI/Common" and "UI/RecommendLayer".
    FGUIRecommendLayer();

    void handleInit() override;

    void onClickCloseBtn(ui::Event& event);
    void onClickPlayBtn(ui::Event& event);
    void onClickFreePlayBtn(ui::Event& event);

private:
    engine::Ref<ui::Component> _view;
};
