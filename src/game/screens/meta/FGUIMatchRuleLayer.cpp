/*
 * Shows a static page of localized rule texts over a backdrop and closes itself on a button.
 * create() constructs the page, which starts following the language, and then calls handleInit to
 * build the view; without a view it returns null. Entering and leaving the scene switch the ad
 * banner, so the page has to be added to and removed from a parent for the banner to follow.
 */
#include "game/screens/meta/FGUIMatchRuleLayer.h"

#include "game/data/CStrinCfg.h"
#include "game/data/GameData.h"
#include "game/data/MultiLanguageManager.h"
#include "game/screens/Backdrop.h"
#include "game/screens/BannerState.h"

#include "ui/Loader.h"
#include "ui/Package.h"
#include "ui/Root.h"

#include "engine/Engine.h"

#include <iterator>

namespace {

constexpr char clickSound[] = "sound/startBtn.mp3";
constexpr const char* tipNames[] = {"m_tips1", "m_tips2", "m_tips3"};
// Matched with tipNames by index. The loop that reads both is bounded by tipNames, so a new tip
// needs an entry in each array.
constexpr const char* tipKeys[] = {"PK_Rule_Info1", "PK_Rule_Info2", "PK_Rule_Info3"};

} // namespace

engine::Ref<FGUIMatchRuleLayer> FGUIMatchRuleLayer::create() {
    auto page = engine::make<FGUIMatchRuleLayer>();
    page->handleInit();
    return page->_view ? page : nullptr;
}

FGUIMatchRuleLayer::FGUIMatchRuleLayer() {
    ui::Package::addPackage("UI/MatchingLayer");
    engine::Engine::instance().notifications().observe(this, notifyLanguage,
                                                       [this](engine::Object* p) { _onChangeLanguage(p); });
}

FGUIMatchRuleLayer::~FGUIMatchRuleLayer() {
    // The observer holds a bare pointer to this page and has to go before the page does.
    if (engine::Engine::isStarted())
        engine::Engine::instance().notifications().forgetAll(this);
}

void FGUIMatchRuleLayer::handleInit() {
    ui::Component::handleInit();
    if (const ui::Root* root = ui::Root::current())
        setSize(root->getSize());
    setOpaque(true);
    // Added ahead of the view, so that the page's content lies in front of the picture.
    addBackdrop(*this, backdrop::match);
    _view = addFullScreen("MatchingLayer", "RuleLayer");
    if (!_view)
        return;
    _view->onClick("m_closeBtn", this, &FGUIMatchRuleLayer::onReturnBtn);
    _view->setText("m_closeBtn", getLocalString("Continue_Button"));
    // The notification reports later changes only, so the first texts are set by a direct call;
    // the payload is not used.
    _onChangeLanguage(nullptr);
    _view->playTransition("in");
}

void FGUIMatchRuleLayer::onEnter() {
    ui::Component::onEnter();
    bannerState::showForPopup();
}

void FGUIMatchRuleLayer::onExit() {
    bannerState::restoreForScene();
    ui::Component::onExit();
}

void FGUIMatchRuleLayer::_onChangeLanguage(engine::Object*) {
    if (!_view)
        return;
    _view->setText("m_title", getLocalString("PK_Rule_Title"));
    _view->setText("m_match", getLocalString("Match_Button"));
    for (size_t tip = 0; tip < std::size(tipNames); ++tip)
        _view->setText(tipNames[tip], getLocalString(tipKeys[tip]));
}

void FGUIMatchRuleLayer::onReturnBtn(ui::Event&) {
    // A second finger on the button finds the page closed already.
    if (!getParent())
        return;
    // Holds the page through its own removal, which may release the last other reference while
    // this handler is still running.
    const engine::Ref<FGUIMatchRuleLayer> keep(this);
    removeFromParent();
    GameData::getInstance()->playEffect(clickSound);
}
