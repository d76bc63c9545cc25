/*
 * Builds a table of simulated rivals from the match manager and keeps its title in the current
 * language. create() runs the constructor, which loads the package and binds the row class, and
 * then handleInit, which makes the view and copies one rank entry after another into pooled rows.
 * A view that is still null after that marks the failure, and create() then hands out null. The
 * ranks are read in handleInit alone, so a language change touches the title but not the rows.
 */
#include "game/screens/meta/FGUIMatchRankDialog.h"

#include "game/data/CStrinCfg.h"
#include "game/data/GameData.h"
#include "game/data/MultiLanguageManager.h"
#include "game/data/match/MatchManger.h"
#include "game/screens/BannerState.h"
#include "game/screens/ControllerPage.h"
#include "game/screens/meta/FGUIMatchRankItem.h"

#include "ui/List.h"
#include "ui/Package.h"
#include "ui/Root.h"

#include "engine/Engine.h"

namespace {

constexpr char clickSound[] = "sound/startBtn.mp3";
constexpr int playerRowPage = 1;

} // namespace

engine::Ref<FGUIMatchRankDialog> FGUIMatchRankDialog::create() {
    auto dialog = engine::make<FGUIMatchRankDialog>();
    dialog->handleInit();
    return dialog->_view ? dialog : nullptr;
}

FGUIMatchRankDialog::FGUIMatchRankDialog() {
    ui::Package::addPackage("UI/MatchingLayer");
    // Has to happen before the view is built: a row made without the binding is not an
    // FGUIMatchRankItem, and the cast in handleInit would skip it.
    FGUIMatchRankItem::bindToPackage();
    engine::Engine::instance().notifications().observe(this, notifyLanguage,
                                                       [this](engine::Object* p) { _onChangeLanguage(p); });
}

FGUIMatchRankDialog::~FGUIMatchRankDialog() {
    // The handler captures this, so it must not outlive the dialog.
    if (engine::Engine::isStarted())
        engine::Engine::instance().notifications().forgetAll(this);
}

void FGUIMatchRankDialog::handleInit() {
    ui::Component::handleInit();
    if (const ui::Root* root = ui::Root::current())
        setSize(root->getSize());
    setOpaque(true);
    _view = addFullScreen("MatchingLayer", "rankDialog");
    if (!_view)
        return;
    _view->onClick("m_closeBtn", this, &FGUIMatchRankDialog::onReturnBtn);

    MatchManger& match = *MatchManger::getInstance();
    // Comes before the loop because it may draw the entries anew, and the rows copy their values.
    match.resetMatchTotalRankInfo();
    if (auto* list = _view->child<ui::List>("m_list")) {
        for (int row = 0; row < MatchManger::totalRankRowCount; ++row) {
            auto* item = dynamic_cast<FGUIMatchRankItem*>(list->addItemFromPool(FGUIMatchRankItem::itemURL));
            const RobotModel* entry = match.getMatchTotalRankRobotByIndex(row);
            // A gap in the entries skips this row only; the ones after it are still filled.
            if (!item || !entry)
                continue;
            item->setRankNumber(entry->getRankNumber());
            item->setPlayerName(entry->getRobotName());
            item->setPlayerScore(entry->getMatchIntegral());
            item->setPlayerIconID(entry->getRobotHeadID());
            item->setPlayerFrameID(0);
            // Page 0 is chosen explicitly too, since a row from the pool may still carry the mark
            // of an earlier use.
            selectPage(item, entry->getIsMe() ? playerRowPage : 0);
        }
        // Five rows always fit, so the table stands still under a finger.
        list->setScrollAxis(ui::ScrollPane::Axis::None);
    }
    _onChangeLanguage(nullptr);
    _view->playTransition("in");
}

void FGUIMatchRankDialog::onEnter() {
    ui::Component::onEnter();
    bannerState::showForPopup();
}

void FGUIMatchRankDialog::onExit() {
    bannerState::restoreForScene();
    ui::Component::onExit();
}

void FGUIMatchRankDialog::_onChangeLanguage(engine::Object*) {
    if (_view)
        _view->setText("m_title", getLocalString("Match_Rank_Title"));
}

void FGUIMatchRankDialog::onReturnBtn(ui::Event&) {
    // A second finger on the button finds the dialog closed already.
    if (!getParent())
        return;
    // Leaving the parent may drop the last other reference, so this one keeps the dialog alive
    // until the handler ends.
    const engine::Ref<FGUIMatchRankDialog> keep(this);
    removeFromParent();
    GameData::getInstance()->playEffect(clickSound);
}
