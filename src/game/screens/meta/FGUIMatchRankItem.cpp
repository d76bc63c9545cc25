/*
 * Turns plain rank, name, score and picture values into the texts and icons of one table row.
 * bindToPackage registers the factory, onConstruct looks up the parts once the row has its
 * children, and the setters write to them. A part that the package lacks stays null, and its
 * setter does nothing.
 */
#include "game/screens/meta/FGUIMatchRankItem.h"

#include "game/screens/ProfilePictures.h"

#include "ui/Loader.h"
#include "ui/Package.h"

#include <string>

void FGUIMatchRankItem::bindToPackage() {
    ui::Package::setExtension(itemURL, [] {
        auto row = engine::make<FGUIMatchRankItem>();
        row->handleInit();
        return engine::Ref<ui::Component>(row);
    });
}

void FGUIMatchRankItem::onConstruct() {
    ui::Component::onConstruct();
    _rankNumber = child("m_rankNumber");
    _playName = child("m_playName");
    _score = child("m_score");
    // The dotted path reaches into nested components: the frame loader sits directly in m_headBtn,
    // the picture loader one level deeper.
    _frame = child<ui::Loader>("m_headBtn.frame");
    _icon = child<ui::Loader>("m_headBtn.icon.icon");
}

void FGUIMatchRankItem::setRankNumber(int rank) {
    if (_rankNumber)
        _rankNumber->setText(std::to_string(rank));
}

void FGUIMatchRankItem::setPlayerName(const std::string& name) {
    if (_playName)
        _playName->setText(name);
}

void FGUIMatchRankItem::setPlayerScore(int score) {
    if (_score)
        _score->setText(std::to_string(score));
}

void FGUIMatchRankItem::setPlayerIconID(int iconID) {
    // Without the tutorial song there is no cover for 0: the row keeps the package's picture.
    const std::string url = ProfilePictures::avatar(iconID);
    if (_icon && !url.empty())
        _icon->setIcon(url);
}

void FGUIMatchRankItem::setPlayerFrameID(int frameID) {
    if (_frame)
        _frame->setIcon(ProfilePictures::frame(frameID));
}
