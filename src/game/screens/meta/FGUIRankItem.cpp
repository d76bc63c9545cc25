/*
 * Draws a leaderboard entry from a SongRankModel and keeps the player's own entry in step with
 * profile changes. bindToPackage() registers the factory, which has to happen before the list
 * items are created; then handleInit() observes the notifications, onConstruct() finds the
 * children, and setSongRankItem() fills them. The change handlers test the IsMe flag of the last
 * fill and redraw one part from GameData, leaving the model as it is.
 */
#include "game/screens/meta/FGUIRankItem.h"

#include "game/data/CStrinCfg.h"
#include "game/data/GameData.h"
#include "game/data/rank/RankInfoManager.h"
#include "game/screens/ProfileNotifications.h"
#include "game/screens/ProfilePictures.h"

#include "ui/Button.h"
#include "ui/Controller.h"
#include "ui/Loader.h"
#include "ui/Package.h"
#include "ui/TextField.h"
#include "ui/Utf8.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <algorithm>
#include <string>

namespace {

/// The pages of the controller "rank": the podium has a page a place, the rest of the board one, and a rank past
/// the board's end the last.
constexpr int podium = 3;
// Pages 1 to 3 equal the podium rank itself, so the two other looks take the numbers on either
// side.
constexpr int boardRankPage = 0;
constexpr int pastBoardPage = 4;
// Inclusive: rank 100 still shows its number, and 101 is the first to show a percentage.
constexpr int lastBoardRank = 100;
/// In front of the row's children.
constexpr int medalOrder = 100;

void show(ui::Object* object, const std::string& text) {
    if (object)
        object->setText(text);
}

void showIcon(ui::Object* object, const std::string& url) {
    if (object)
        object->setIcon(url);
}

void select(ui::Controller* controller, int page) {
    if (controller)
        controller->setSelectedIndex(page);
}

/// The board's value in the "m_totalSongWave" field: the waves of its period, none on the score board.
int waveNumber(const SongRankModel& row) {
    switch (row.getRankType()) {
    case RankInfoManager::RankWeek: return row.getWeekWaveNumber();
    case RankInfoManager::RankMonth: return row.getMonthWaveNumber();
    case RankInfoManager::RankTotal: return row.getTotalWaveNumber();
    default: return 0;
    }
}

} // namespace

void FGUIRankItem::bindToPackage() {
    ui::Package::setExtension(itemURL, [] {
        auto row = engine::make<FGUIRankItem>();
        row->handleInit();
        return engine::Ref<ui::Component>(row);
    });
}

FGUIRankItem::~FGUIRankItem() {
    // The observers hold a pointer to this row, so they are dropped with it, unless the engine has
    // already stopped.
    if (engine::Engine::isStarted())
        engine::Engine::instance().notifications().forgetAll(this);
}

void FGUIRankItem::handleInit() {
    ui::Component::handleInit();
    const auto observe = [this](const char* name, void (FGUIRankItem::*handler)(engine::Object*)) {
        engine::Engine::instance().notifications().observe(
            this, name, [this, handler](engine::Object* payload) { (this->*handler)(payload); });
    };
    observe(notifyChangeCoinsViewAvatar, &FGUIRankItem::_onChangeAvatar);
    observe(notifyChangeCoinsViewFrame, &FGUIRankItem::_onChangeFrame);
    observe(notifyChangeCoinsViewBanner, &FGUIRankItem::_onChangeBanner);
    observe(notifyChangeCoinsViewNickName, &FGUIRankItem::_onChangeNickName);
    observe(notifyChangeCoinsViewCountry, &FGUIRankItem::_onChangeCountry);
}

void FGUIRankItem::onConstruct() {
    ui::Component::onConstruct();
    _type = getController("type");
    _rank = getController("rank");
    _banner = child<ui::Loader>("m_banner");
    _rankNumber = child<ui::TextField>("m_rankNumber");
    _top = child<ui::TextField>("m_top");
    _topNumber = child<ui::TextField>("m_topNumber");
    // Frame and avatar sit inside the head button and are looked up from it. Without the button
    // both stay null, and showIcon() skips them.
    if ((_headBtn = child<ui::Button>("m_headBtn"))) {
        _frame = _headBtn->child<ui::Loader>("frame");
        _icon = _headBtn->child<ui::Loader>("icon.icon");
    }
    _country = child<ui::Loader>("m_country");
    _playName = child<ui::TextField>("m_playName");
    _totalSongWave = child<ui::TextField>("m_totalSongWave");
    _totalScore = child<ui::TextField>("m_totalScore");
    _totalStar = child<ui::TextField>("m_totalStar");
    _me = optionalChild("m_me");
}

void FGUIRankItem::setSongRankItem(SongRankModel* row, bool isMe) {
    // Both properties are stored before the null check, so the change handlers follow the new isMe
    // even when there is no row to draw.
    setSongRankModel(row);
    setIsMe(isMe);
    if (!row)
        return;
    const int rank = row->getRankNumber();
    select(_type, row->getRankType() == RankInfoManager::TotalScore ? 1 : 0);
    showMedal(rank);
    showIcon(_banner, ProfilePictures::banner(row->getBannerID()));
    show(_rankNumber, std::to_string(rank));
    show(_top, getLocalString("TOP"));
    show(_topNumber, topNumber(*row));
    showIcon(_frame, ProfilePictures::frame(row->getFrameID()));
    showIcon(_icon, ProfilePictures::avatar(row->getHeadID()));
    showIcon(_country, ProfilePictures::flag(row->getCountryID()));
    showName(row->getAuthor());
    show(_totalSongWave, std::to_string(waveNumber(*row)));
    show(_totalScore, std::to_string(row->getScoreNumber()));
    show(_totalStar, std::to_string(row->getStarNumber()));
    if (_me)
        _me->setVisible(isMe);
}

// Rank 2 selects page 2 and shows the sparkles, rank 57 selects page 0 and rank 101 page 4, both
// with the sparkles hidden. A rank below 1 gets page 0 as well.
void FGUIRankItem::showMedal(int rank) {
    if (rank >= 1 && rank <= podium) {
        select(_rank, rank);
        // Rows are reused, so a row keeps the sparkles of the first podium place that it showed.
        if (!_medal && _rankNumber) {
            _medal = engine::ParticleSystem::create(engine::format("bg/particle_rank%d.plist", rank));
            // The centre of the number's box goes through root coordinates into the row's own, so
            // the place is right even if the field is nested. It is worked out once, when the
            // sparkles are created.
            _medal->setPosition(rootToLocal(_rankNumber->localToRoot(_rankNumber->localBox().centre())));
            static_cast<engine::Node*>(this)->addChild(_medal, medalOrder);
        }
        if (_medal)
            _medal->setVisible(true);
        return;
    }
    select(_rank, rank > lastBoardRank ? pastBoardPage : boardRankPage);
    if (_medal)
        _medal->setVisible(false);
}

// Rank 100 gives "100". For rank 101 the board's estimate decides: 37 gives "37%", and whatever
// the cast turns into zero or less gives "N/A".
std::string FGUIRankItem::topNumber(const SongRankModel& row) const {
    const int rank = row.getRankNumber();
    if (rank <= lastBoardRank)
        return std::to_string(rank);
    const int top = static_cast<int>(RankInfoManager::getInstance()->getTopNum(row.getRankType()));
    return top <= 0 ? std::string("N/A") : engine::format("%d%%", top);
}

void FGUIRankItem::showName(const std::string& name) {
    if (!_playName)
        return;
    // A name is someone else's text: drawn as it is, on one line, and never longer than a row can hold.
    std::string shown = name.substr(0, ui::utf8::prefixOfCodePoints(name, nameLength));
    // The letter is taken as unsigned because the bytes of a multi-byte UTF-8 character are 0x80
    // or more; as negative chars they would pass for control characters and be blanked. A line
    // break, 0x0A, becomes a space.
    std::ranges::replace_if(
        shown, [](unsigned char letter) { return letter < ' ' || letter == 0x7F; }, ' ');
    _playName->setText(shown);
}

// This handler and the four below ignore the payload and read the player data, so the new value
// must be stored before the notification is posted.
void FGUIRankItem::_onChangeAvatar(engine::Object*) {
    if (getIsMe())
        showIcon(_icon, ProfilePictures::playerAvatar());
}

void FGUIRankItem::_onChangeFrame(engine::Object*) {
    if (getIsMe())
        showIcon(_frame, ProfilePictures::frame(GameData::getInstance()->getPlayerFrameID()));
}

void FGUIRankItem::_onChangeBanner(engine::Object*) {
    if (getIsMe())
        showIcon(_banner, ProfilePictures::banner(GameData::getInstance()->getPlayerBannerID()));
}

void FGUIRankItem::_onChangeNickName(engine::Object*) {
    if (getIsMe())
        showName(GameData::getInstance()->getPlayerName());
}

void FGUIRankItem::_onChangeCountry(engine::Object*) {
    if (getIsMe())
        showIcon(_country, ProfilePictures::flag(GameData::getInstance()->getPlayerCountryID()));
}
