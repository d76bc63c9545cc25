/*
 * Steps through the tutorial pages of the panel "first_tips". showPage is the one way to a page:
 * it switches the controller, starts the page's looping example and sets the texts. The next
 * button leads from page to page until the last, and from there, like the close button, to finish,
 * which clears the first-game flag and tells the scene.
 */
#include "game/gameplay/layers/FGUINewUserLayer.h"

#include "game/data/CStrinCfg.h"
#include "game/data/GameData.h"
#include "game/data/MultiLanguageManager.h"
#include "game/gameplay/PlayGeometry.h"
#include "game/gameplay/RunNotifications.h"

#include "ui/Package.h"
#include "ui/Transition.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <array>

namespace {

constexpr char clickSound[] = "sound/startBtn.mp3";
/// Each page's example starts a moment after the page shows.
constexpr float exampleDelay = 0.5f;

struct PageTexts {
    const char* title;
    const char* tips;
    const char* button;
};

// Indexed by page; only the last page's button says continue instead of next.
constexpr std::array<PageTexts, FGUINewUserLayer::pageCount> pageTexts{{
    {"Toturial_Title1", "Toturial_Info1", "Next_Button"},
    {"Toturial_Title2", "Toturial_Info2", "Next_Button"},
    {"Toturial_Title3", "Toturial_Info3", "Continue_Button"},
}};

// Pages count from 0, so the first page's example is "t0".
std::string exampleOf(int page) {
    return engine::format("t%d", page);
}

} // namespace

engine::Ref<FGUINewUserLayer> FGUINewUserLayer::create() {
    auto layer = engine::make<FGUINewUserLayer>();
    layer->handleInit();
    return layer;
}

FGUINewUserLayer::FGUINewUserLayer() {
    ui::Package::addPackage("UI/GameScene");
}

FGUINewUserLayer::~FGUINewUserLayer() {
    if (engine::Engine::isStarted())
        engine::Engine::instance().notifications().forgetAll(this);
}

void FGUINewUserLayer::handleInit() {
    ui::Component::handleInit();
    setSize(playGeometry::windowSize());
    _panel = addFullScreen("GameScene", "first_tips");
    // Without the panel no button is wired and no page shown, which is why the methods below use
    // _panel unchecked.
    if (!_panel)
        return;
    _closeBtn = _panel->child<ui::Button>("closeBtn");
    _nextBtn = _panel->child<ui::Button>("okBtn");
    _tips = _panel->child<ui::TextField>("m_tips");
    _title = _panel->child<ui::TextField>("m_title");
    _pages = _panel->getController("c1");
    if (_nextBtn)
        _nextBtn->onClick(this, &FGUINewUserLayer::onNextBtn);
    if (_closeBtn)
        _closeBtn->onClick(this, &FGUINewUserLayer::onCloseBtn);
    // A change of language rewrites the texts only; the page and its running example stay.
    engine::Engine::instance().notifications().observe(this, notifyLanguage, [this](engine::Object*) { setTexts(); });
    _panel->playTransition("in");
    showPage(0);
}

void FGUINewUserLayer::showPage(int page) {
    // Set before setTexts, which picks its texts by _page.
    _page = page;
    if (_pages)
        _pages->setSelectedIndex(page);
    if (ui::Transition* example = _panel->getTransition(exampleOf(page)))
        example->play(-1, exampleDelay);
    setTexts();
}

void FGUINewUserLayer::setTexts() {
    const PageTexts& texts = pageTexts[static_cast<size_t>(_page)];
    if (_title)
        _title->setText(getLocalString(texts.title));
    if (_tips)
        _tips->setText(getLocalString(texts.tips));
    if (_nextBtn)
        _nextBtn->setText(getLocalString(texts.button));
}

void FGUINewUserLayer::onNextBtn(ui::Event&) {
    GameData::getInstance()->playEffect(clickSound);
    // With three pages, a click on page 2 finishes; a click on page 0 or 1 goes on.
    if (_page >= pageCount - 1) {
        finish();
        return;
    }
    // The example loops without end, so it has to be stopped before its page is left.
    if (ui::Transition* example = _panel->getTransition(exampleOf(_page)))
        example->stop(true);
    showPage(_page + 1);
}

void FGUINewUserLayer::onCloseBtn(ui::Event&) {
    GameData::getInstance()->playEffect(clickSound);
    finish();
}

void FGUINewUserLayer::finish() {
    // The flag is cleared before the notification, so listeners already find it false. After
    // removeFromParent no member is used, since the removal may drop the last reference to the
    // layer.
    GameData::getInstance()->setIsFirstGame(false);
    removeFromParent();
    engine::Engine::instance().notifications().post(notifyShowFirstTipsFinish);
}
