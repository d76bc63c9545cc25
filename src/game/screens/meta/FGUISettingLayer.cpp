/*
 * Turns the controls of the settings popup into changes of the player data or into other pages and
 * popups. The constructor registers the observers; `handleInit` then finds the controls, gives
 * them their texts and current states, and binds them. The sound and vibration buttons are
 * inverted: selected means off, both when they are set up and when they change. `onEnter` and
 * `onExit` form a pair around the scene's banner flag, which the popup borrows while it is open.
 */
#include "game/screens/meta/FGUISettingLayer.h"

#include "game/core/Navigation.h"
#include "game/core/SortingOrders.h"
#include "game/data/CStrinCfg.h"
#include "game/data/GameData.h"
#include "game/data/MultiLanguageManager.h"
#include "game/platform/FunctionLibrary.h"
#include "game/platform/HostSettings.h"
#include "game/screens/Backdrop.h"
#include "game/screens/meta/FGUICoinLayer.h"
#include "game/screens/meta/FGUILanguageLayer.h"

#include "ui/Button.h"
#include "ui/Package.h"
#include "ui/Root.h"
#include "ui/TextField.h"

#include "engine/Engine.h"

#include <utility>

namespace {

constexpr char clickSound[] = "sound/startBtn.mp3";

/// The profile editor's pages that the header opens.
constexpr int avatarPage = 0;
constexpr int regionPage = 3;
constexpr int namePage = 4;

/// The labels of the options and their texts.
constexpr std::pair<const char*, const char*> labels[] = {
    {"m_languageLabel", "Settings_Language"},     {"m_soundLabel", "Settings_SoundEffect"},
    {"m_vibrateLabel", "Settings_Vibrate"},       {"m_serviceLabel", "Settings_TermOfService"},
    {"m_privacyLabel", "Settings_PrivacyPolicy"}, {"m_removeDataLabel", "Settings_RemoveAccountData"},
};

GameData& data() {
    return *GameData::getInstance();
}

// A sender that is not a button counts as not selected, which both callers store as the setting
// being on.
bool isSelected(const ui::Event& event) {
    const auto* button = dynamic_cast<const ui::Button*>(event.sender);
    return button && button->isSelected();
}

} // namespace

engine::Ref<FGUISettingLayer> FGUISettingLayer::create() {
    auto popup = engine::make<FGUISettingLayer>();
    popup->handleInit();
    return popup->_view ? popup : nullptr;
}

FGUISettingLayer::FGUISettingLayer() {
    ui::Package::addPackage("UI/SettingLayer");
    // Registers each handler under this popup as the owner, which is what lets the destructor drop
    // them together with `forgetAll`.
    const auto observe = [this](const char* name, void (FGUISettingLayer::*handler)(engine::Object*)) {
        engine::Engine::instance().notifications().observe(
            this, name, [this, handler](engine::Object* payload) { (this->*handler)(payload); });
    };
    observe(notifyLanguage, &FGUISettingLayer::_onChangeLanguage);
    _header.observe(this);
}

FGUISettingLayer::~FGUISettingLayer() {
    // The popup can outlive the engine at shutdown, so the notifications are touched only while it
    // runs. While it does, they must be forgotten here, since the stored callbacks capture `this`.
    if (engine::Engine::isStarted())
        engine::Engine::instance().notifications().forgetAll(this);
}

void FGUISettingLayer::handleInit() {
    ui::Component::handleInit();
    if (const ui::Root* root = ui::Root::current())
        setSize(root->getSize());
    setOpaque(true);
    // Added before the view so that it lies behind it.
    addBackdrop(*this);
    _view = addFullScreen("SettingLayer", "main");
    if (!_view)
        return;

    _setLable = _view->child<ui::TextField>("m_setLable");
    _view->onClick("m_closeBtn", this, &FGUISettingLayer::onCloseBtn);
    findHeader();
    if ((_languageBtn = _view->child<ui::Button>("m_languageBtn")))
        _languageBtn->onClick(this, &FGUISettingLayer::onLanguageBtn);
    // Fills in the first texts through the same path as a later change of language. It uses
    // `_setLable` and `_languageBtn`, so it has to follow the lookups above.
    _onChangeLanguage(nullptr);

    // Set before they are bound, so that building the popup changes no setting.
    if ((_soundBtn = _view->child<ui::Button>("m_soundBtn"))) {
        // With sound on, the getter gives true and the button starts unselected; with sound off,
        // it starts selected.
        _soundBtn->setSelected(!data().getIsSoundVolum());
        _soundBtn->onChanged().add(this, [this](ui::Event& event) { onSoundBtn(event); });
    }
    if ((_vibrateBtn = _view->child<ui::Button>("m_vibrateBtn"))) {
        _vibrateBtn->setSelected(!data().getIsVibrate());
        _vibrateBtn->onChanged().add(this, [this](ui::Event& event) { onVibrateBtn(event); });
    }
    _view->onClick("m_serviceBtn", this, &FGUISettingLayer::onServiceBtn);
    _view->onClick("m_privacy", this, &FGUISettingLayer::onPrivacyBtn);
    _view->onClick("m_removeDataBtn", this, &FGUISettingLayer::onRemoveDataBtn);
    _view->playTransition("in");
}

// The header and each of its parts are optional: whatever the package lacks is left unbound, and
// the rest of the popup still works.
void FGUISettingLayer::findHeader() {
    auto* header = _view->child<ui::Component>("m_dataInfo");
    if (!header)
        return;
    // Has to come before the accessors below, which hand out the parts of the bound header.
    _header.bind(*header);
    if (ui::Button* head = _header.head())
        head->onClick(this, &FGUISettingLayer::onClickHeadBtn);
    if (ui::Button* country = _header.country())
        country->onClick(this, &FGUISettingLayer::onClickCountryBtn);
    if (ui::Component* name = _header.name())
        name->onClick(this, &FGUISettingLayer::onClickNameBtn);
}

void FGUISettingLayer::onEnter() {
    ui::Component::onEnter();
    // Remembers the scene's own choice before it is overwritten. For a scene without a banner,
    // false is kept here, the flag is true while the popup is open, and `onExit` puts false back
    // and hides the banner.
    setIsShowBanner(data().getIsSceneShowBanner());
    // The popups opened over this one give the banner back to "the scene" when they close, which is this popup now.
    data().setIsSceneShowBanner(true);
    data().setBannerVisible(true);
}

void FGUISettingLayer::onExit() {
    data().setIsSceneShowBanner(getIsShowBanner());
    // Reads the flag that the line above has just restored, so the two must stay in this order.
    data().setBannerVisible(data().getIsSceneShowBanner());
    ui::Component::onExit();
}

void FGUISettingLayer::_onChangeLanguage(engine::Object*) {
    if (_setLable)
        _setLable->setText(getLocalString("Settings_Title"));
    for (const auto& [label, key] : labels)
        _view->setText(label, getLocalString(key));
    if (_languageBtn)
        _languageBtn->setText(MultiLanguageManager::getInstance()->getCurLanguageName());
}

void FGUISettingLayer::onCloseBtn(ui::Event&) {
    // Nothing follows the removal, so the handler does not touch the popup after its parent has
    // let go of it.
    removeFromParent();
}

void FGUISettingLayer::openPerson(int selectType) {
    // The navigation call takes no page, so the choice travels through the player data and must be
    // stored before it.
    data().setPersonSelectType(selectType);
    navigation::openPerson();
    data().playEffect(clickSound);
}

void FGUISettingLayer::onClickHeadBtn(ui::Event&) {
    openPerson(avatarPage);
}

void FGUISettingLayer::onClickCountryBtn(ui::Event&) {
    openPerson(regionPage);
}

void FGUISettingLayer::onClickNameBtn(ui::Event&) {
    openPerson(namePage);
}

void FGUISettingLayer::onLanguageBtn(ui::Event&) {
    // The language popup opens over this one, which stays in place and retranslates itself through
    // its language observer when the choice changes.
    if (ui::Root* root = ui::Root::current())
        if (auto popup = FGUILanguageLayer::create())
            root->addChild(popup, popupOrder);
    data().playEffect(clickSound);
}

void FGUISettingLayer::onSoundBtn(ui::Event& event) {
    // A button that has just become selected stores false, which turns sound off.
    data().setIsSoundVolum(!isSelected(event));
    // Heard only when sound has just come on.
    data().playEffect(clickSound);
}

void FGUISettingLayer::onVibrateBtn(ui::Event& event) {
    // Inverted like the sound button: selecting it stores false and deselecting it stores true.
    data().setIsVibrate(!isSelected(event));
    data().playEffect(clickSound);
}

void FGUISettingLayer::openPage(const std::string& url) {
    // A deployment without the page has nothing to open.
    if (!url.empty())
        FunctionLibrary::getInstance()->openWebUrl(url);
    // The click is played even when there was no page to open.
    data().playEffect(clickSound);
}

void FGUISettingLayer::onServiceBtn(ui::Event&) {
    openPage(HostSettings::current().termsUrl);
}

void FGUISettingLayer::onPrivacyBtn(ui::Event&) {
    openPage(HostSettings::current().privacyUrl);
}

void FGUISettingLayer::onRemoveDataBtn(ui::Event&) {
    // The tap itself removes no data; it only opens the page for it.
    FGUICoinLayer::open(FGUICoinLayer::removePage);
    data().playEffect(clickSound);
}
