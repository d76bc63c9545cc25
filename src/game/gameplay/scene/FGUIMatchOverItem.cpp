/*
 * Fills one row of the match result. A binding to the package item makes the UI runtime build such
 * rows from this class; construction looks up the controllers and children, and the setters then
 * write through the kept pointers. A lookup may find nothing, so the setters test their pointer
 * first, and a layout that lacks a child still shows the rest of the row.
 */
#include "game/gameplay/scene/FGUIMatchOverItem.h"

#include "game/data/CStrinCfg.h"
#include "game/screens/ProfilePictures.h"
#include "game/screens/UiHelpers.h"

#include "ui/Button.h"
#include "ui/Controller.h"
#include "ui/Loader.h"
#include "ui/Package.h"
#include "ui/TextField.h"
#include "ui/Transition.h"
#include "ui/Tween.h"

#include "engine/Log.h"

#include <algorithm>

namespace {

constexpr const char* placeNames[] = {"1st", "2nd", "3rd", "4th"};

void setTextOf(ui::TextField* field, const std::string& text) {
    if (field)
        field->setText(text);
}

} // namespace

void FGUIMatchOverItem::bindToPackage() {
    ui::Package::setExtension(itemURL, [] {
        auto row = engine::make<FGUIMatchOverItem>();
        // Clears the pointers before construction; called after onConstruct, it would wipe the
        // children found there.
        row->handleInit();
        return engine::Ref<ui::Component>(row);
    });
}

void FGUIMatchOverItem::handleInit() {
    ui::Component::handleInit();
    _me = _stillIn = _place = nullptr;
    _rankNumber = _playName = _totalScore = _score = _progress = nullptr;
    _headBtn = nullptr;
    _frame = _icon = nullptr;
}

void FGUIMatchOverItem::onConstruct() {
    ui::Component::onConstruct();
    _me = getController("c1");
    _stillIn = getController("c2");
    _place = getController("place");
    _rankNumber = child<ui::TextField>("m_rankNumber");
    _playName = child<ui::TextField>("m_playName");
    _totalScore = child<ui::TextField>("m_totalScore");
    _score = child<ui::TextField>("m_score");
    _progress = child<ui::TextField>("m_progress");
    _headBtn = child<ui::Button>("m_headBtn");
    if (_headBtn) {
        _frame = _headBtn->child<ui::Loader>("frame");
        _icon = _headBtn->child<ui::Loader>("icon.icon");
    }
    setTextOf(_progress, getLocalString("Match_Playing"));
}

void FGUIMatchOverItem::setRankNumber(int rankNumber) {
    // One index picks both the text and the controller page: place 2 gives index 1, "2nd".
    // Anything outside 1 to 3, zero and negatives included, gives index 3.
    const int shown = rankNumber >= 1 && rankNumber <= 3 ? rankNumber - 1 : 3;
    setTextOf(_rankNumber, placeNames[shown]);
    if (_place)
        _place->setSelectedIndex(shown);
}

void FGUIMatchOverItem::setPlayerTotalScore(int score) {
    setTextOf(_totalScore, engine::format("%d", score));
}

void FGUIMatchOverItem::setPlayerCurScore(int score) {
    setTextOf(_score, engine::format("+%d", score));
}

void FGUIMatchOverItem::setPlayerIconID(int iconID) {
    const std::string url = ProfilePictures::avatar(iconID);
    if (_icon && !url.empty())
        _icon->setIcon(url);
}

void FGUIMatchOverItem::setPlayerFrameID(int frameID) {
    if (_frame)
        _frame->setIcon(ProfilePictures::frame(frameID));
}

void FGUIMatchOverItem::playEffect(float delay) {
    // Looked up before the row is hidden, so that a layout without "t0" keeps its row visible
    // instead of fully transparent.
    ui::Transition* entry = uiHelpers::transitionOrWarn(*this, "t0");
    if (!entry)
        return;
    setAlpha(0);
    ui::Tween::delayedCall(this, delay, [this] {
        if (ui::Transition* shown = getTransition("t0"))
            shown->play(1, 0);
    });
}
