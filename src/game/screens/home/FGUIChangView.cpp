/*
 * Keeps three tab buttons, their labels and the announced tab in step. A tap goes through its
 * button's handler to `onChangeTab`, which stores the tab, redraws the selection and then posts
 * it; `selectTab` does the same without the post. A tab's number is its button's index plus one,
 * so the tables of names, titles and handlers must stay in the same order.
 */
#include "game/screens/home/FGUIChangView.h"

#include "game/data/CStrinCfg.h"
#include "game/data/GameData.h"
#include "game/data/MultiLanguageManager.h"
#include "game/data/NotificationPayloads.h"

#include "ui/Package.h"
#include "ui/Root.h"

#include "engine/Engine.h"

namespace {

constexpr char switchSound[] = "sound/switchPage_new.mp3";
constexpr const char* buttonNames[] = {"m_song", "m_pk", "m_rank"};
constexpr const char* titleKeys[] = {"Tab_Songs", "Tab_PK", "Tab_Rank"};

} // namespace

// The state goes in before `handleInit`, which selects and announces it. Without the view nothing
// is announced.
engine::Ref<FGUIChangView> FGUIChangView::create(int state) {
    auto bar = engine::make<FGUIChangView>();
    bar->setSelectState(state);
    bar->handleInit();
    return bar->_view ? bar : nullptr;
}

// The observer captures a bare `this`, so the destructor has to withdraw it.
FGUIChangView::FGUIChangView() {
    engine::Engine::instance().notifications().observe(this, notifyLanguage,
                                                       [this](engine::Object* payload) { _onChangeLanguage(payload); });
}

FGUIChangView::~FGUIChangView() {
    if (engine::Engine::isStarted())
        engine::Engine::instance().notifications().forgetAll(this);
}

void FGUIChangView::handleInit() {
    ui::Component::handleInit();
    _view = addFullWidth("Common", "homeswitch");
    if (!_view)
        return;
    // The scene places the bar by its centre.
    setPivot({0.5f, 0.5f}, true);

    void (FGUIChangView::*handlers[])(ui::Event&) = {&FGUIChangView::onChangeSongBtn, &FGUIChangView::onChangePKBtn,
                                                     &FGUIChangView::onChangeRankBtn};
    // A button the package lacks stays null, and the later loops skip it.
    for (int index = 0; index < 3; ++index)
        if ((_buttons[index] = _view->child<ui::Button>(buttonNames[index])))
            _buttons[index]->onChanged().add(
                this, [this, handler = handlers[index]](ui::Event& event) { (this->*handler)(event); });
    showSelected();
    _onChangeLanguage(nullptr);

    // The local reference keeps the payload alive while `post` hands out the bare pointer.
    auto state = engine::make<CCInt>();
    state->value = getSelectState();
    engine::Engine::instance().notifications().post(notifyChangeMenuState, state.get());
}

void FGUIChangView::selectTab(int state) {
    setSelectState(state);
    showSelected();
}

void FGUIChangView::showSelected() {
    const int state = getSelectState();
    if (state < songsTab || state > rankTab)
        return;
    // All three are set, so the former tab is cleared too: for state 2 they become false, true,
    // false.
    for (int index = 0; index < 3; ++index)
        if (_buttons[index])
            _buttons[index]->setSelected(index + 1 == state);
}

void FGUIChangView::onChangeSongBtn(ui::Event& event) {
    onChangeTab(event, songsTab);
}

void FGUIChangView::onChangePKBtn(ui::Event& event) {
    onChangeTab(event, matchTab);
}

void FGUIChangView::onChangeRankBtn(ui::Event& event) {
    onChangeTab(event, rankTab);
}

void FGUIChangView::onChangeTab(ui::Event& event, int tab) {
    const auto* button = dynamic_cast<const ui::Button*>(event.sender);
    // A change that leaves the button unselected, or that names the current tab, posts nothing;
    // the sound below plays in either case.
    if (button && button->isSelected() && getSelectState() != tab) {
        selectTab(tab);
        auto state = engine::make<CCInt>();
        state->value = tab;
        engine::Engine::instance().notifications().post(notifyChangeMenuState, state.get());
    }
    GameData::getInstance()->playEffect(switchSound);
}

void FGUIChangView::_onChangeLanguage(engine::Object*) {
    for (int index = 0; index < 3; ++index)
        if (_buttons[index])
            _buttons[index]->setText(getLocalString(titleKeys[index]));
}
