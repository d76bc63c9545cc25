#pragma once

#include "game/core/Property.h"
#include "game/data/rank/SongRankModel.h"

#include "ui/Component.h"

#include "engine/ParticleSystem.h"

#include <cstddef>
#include <string>

namespace ui {
class Button;
class Controller;
class Loader;
class TextField;
} // namespace ui

/// One row of a leaderboard, made by the UI runtime for every item "ui://RankLayer/rankItem" once the class is bound
/// to it: the rank, with a medal and sparkles on the podium and the player's top percentage past the board's end;
/// the player's banner, avatar in its frame, flag and name; and the board's value, tokens or score and stars. The
/// player's own row follows the profile editor's changes while it shows. Lists reuse rows, so every fill sets all
/// that the row shows.
class FGUIRankItem : public ui::Component {
    /// The row shown, which the page keeps; null before the first fill.
    PROPERTY(SongRankModel*, SongRankModel)
    /// The row is the player's own.
    PROPERTY(bool, IsMe)

public:
    /// The package item that this class stands behind.
    static constexpr char itemURL[] = "ui://RankLayer/rankItem";
    /// The most characters of a name that a row draws; the field cuts what does not fit before that.
    static constexpr size_t nameLength = 32;

    /// Binds the class to `itemURL`: every row of that item made from now on is one.
    static void bindToPackage();

    ~FGUIRankItem() override;

    /// Observes the profile editor's notifications; run when the row is made, before its children exist.
    void handleInit() override;
    /// Finds the children, each once; those that the package lacks are left out wherever they are used.
    void onConstruct() override;

    /// Fills the row. A null row is only stored.
    void setSongRankItem(SongRankModel* row, bool isMe);

    void _onChangeAvatar(engine::Object* payload);
    void _onChangeFrame(engine::Object* payload);
    void _onChangeBanner(engine::Object* payload);
    void _onChangeNickName(engine::Object* payload);
    void _onChangeCountry(engine::Object* payload);

private:
    /// The medal's sparkles from the rank of the first podium row that this item shows; hidden off the podium.
    void showMedal(int rank);
    /// The rank or, past the board's end, the estimated top percentage.
    std::string topNumber(const SongRankModel& row) const;
    void showName(const std::string& name);

    ui::Controller* _type = nullptr;
    ui::Controller* _rank = nullptr;
    ui::Loader* _banner = nullptr;
    ui::TextField* _rankNumber = nullptr;
    ui::TextField* _top = nullptr;
    ui::TextField* _topNumber = nullptr;
    ui::Button* _headBtn = nullptr;
    ui::Loader* _frame = nullptr;
    ui::Loader* _icon = nullptr;
    ui::Loader* _country = nullptr;
    ui::TextField* _playName = nullptr;
    ui::TextField* _totalSongWave = nullptr;
    ui::TextField* _totalScore = nullptr;
    ui::TextField* _totalStar = nullptr;
    /// Marks the player's own row; a look of this game's, which the package may leave out.
    ui::Object* _me = nullptr;
    engine::Ref<engine::ParticleSystem> _medal;
};
