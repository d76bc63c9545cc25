/*
 * Shows the list of languages and switches the game to the one tapped. The constructor binds the
 * row class, handleInit fills the list with one row for each display name, and a single handler on
 * the list serves all the rows. A tap changes the language first and then notifies the rows, which
 * move the mark themselves.
 */
#include "game/screens/meta/FGUILanguageLayer.h"

#include "game/data/CStrinCfg.h"
#include "game/data/GameData.h"
#include "game/data/MultiLanguageManager.h"
#include "game/screens/Backdrop.h"
#include "game/screens/ListRows.h"
#include "game/screens/meta/FGUILanguageItem.h"

#include "ui/List.h"
#include "ui/Package.h"
#include "ui/Root.h"
#include "ui/TextField.h"

#include "engine/Engine.h"

namespace {

constexpr char clickSound[] = "sound/startBtn.mp3";
constexpr char closeSound[] = "sound/menuClick.mp3";

} // namespace

engine::Ref<FGUILanguageLayer> FGUILanguageLayer::create() {
    auto popup = engine::make<FGUILanguageLayer>();
    popup->handleInit();
    return popup->_view ? popup : nullptr;
}

FGUILanguageLayer::FGUILanguageLayer() {
    ui::Package::addPackage("UI/LanguageLayer");
    // Must come before the list is filled: handleInit keeps only rows that are of this class, and
    // an unbound item would fail its cast.
    FGUILanguageItem::bindToPackage();
    engine::Engine::instance().notifications().observe(this, notifyLanguage,
                                                       [this](engine::Object* p) { _onChangeLanguage(p); });
}

FGUILanguageLayer::~FGUILanguageLayer() {
    if (engine::Engine::isStarted())
        engine::Engine::instance().notifications().forgetAll(this);
}

void FGUILanguageLayer::handleInit() {
    ui::Component::handleInit();
    if (const ui::Root* root = ui::Root::current())
        setSize(root->getSize());
    setOpaque(true);
    addBackdrop(*this);
    _view = addFullScreen("LanguageLayer", "main");
    if (!_view)
        return;
    _language = _view->child<ui::TextField>("m_language");
    // Fills the title for the first time; later calls come from the language notification.
    _onChangeLanguage(nullptr);
    _view->onClick("m_btn", this, &FGUILanguageLayer::onReturnBtn);

    if ((_list = _view->child<ui::List>("m_list"))) {
        for (const LanguageDisplayName& entry : MultiLanguageManager::getInstance()->getDisplayNameList())
            if (auto* row = dynamic_cast<FGUILanguageItem*>(_list->addItemFromPool(FGUILanguageItem::itemURL))) {
                fitRowToList(*_list, *row);
                row->setLanguageItem(entry);
            }
        _list->onClickItem().add(this, [this](ui::Event& event) { onClickItemBtn(event); });
    }
    _view->playTransition("in");
}

void FGUILanguageLayer::_onChangeLanguage(engine::Object*) {
    if (_language)
        _language->setText(getLocalString("Settings_Language"));
}

void FGUILanguageLayer::onReturnBtn(ui::Event&) {
    // The popup may be destroyed once it is removed, so only the game data is used after this.
    removeFromParent();
    GameData::getInstance()->playEffect(closeSound);
}

void FGUILanguageLayer::onClickItemBtn(ui::Event& event) {
    const auto* row = dynamic_cast<const FGUILanguageItem*>(event.target);
    MultiLanguageManager& languages = *MultiLanguageManager::getInstance();
    // A tap on something other than a row, or on the language already in use, changes nothing and
    // makes no sound.
    if (!row || row->getLanguageName().code == languages.getCurLanguageType())
        return;
    languages.changeLanguage(row->getLanguageName().code);
    // Posted after the change, because the rows compare themselves with the manager's current
    // language.
    engine::Engine::instance().notifications().post(notifyChangeSelectLanguage);
    GameData::getInstance()->playEffect(clickSound);
}
