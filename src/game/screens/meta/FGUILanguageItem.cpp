/*
 * Makes the rows of the language list and keeps the mark on the current language. A row finds its
 * parts in onConstruct, gets its language later through setLanguageItem, and compares its code
 * with the current one at each notification.
 */
#include "game/screens/meta/FGUILanguageItem.h"

#include "ui/Controller.h"
#include "ui/Package.h"
#include "ui/TextField.h"

#include "engine/Engine.h"
#include "engine/Log.h"

void FGUILanguageItem::bindToPackage() {
    ui::Package::setExtension(itemURL, [] {
        auto row = engine::make<FGUILanguageItem>();
        row->handleInit();
        return engine::Ref<ui::Component>(row);
    });
}

FGUILanguageItem::~FGUILanguageItem() {
    if (engine::Engine::isStarted())
        engine::Engine::instance().notifications().forgetAll(this);
}

void FGUILanguageItem::handleInit() {
    ui::Component::handleInit();
    _title = nullptr;
    _c1 = nullptr;
    // The callback holds a bare pointer to the row, so the destructor has to drop it.
    engine::Engine::instance().notifications().observe(this, notifyChangeSelectLanguage,
                                                       [this](engine::Object* p) { onChangeLanguageState(p); });
}

void FGUILanguageItem::onConstruct() {
    ui::Component::onConstruct();
    if (!(_c1 = getController("c1")))
        engine::log::warning(std::string("Missing controller 'c1' of ") + itemURL);
    _title = child<ui::TextField>("m_title");
}

void FGUILanguageItem::setLanguageItem(LanguageDisplayName entry) {
    setLanguageName(std::move(entry));
    if (_title)
        _title->setText(getLanguageName().name);
    // Called directly, so that a new row has its mark without waiting for a notification.
    onChangeLanguageState(nullptr);
}

void FGUILanguageItem::onChangeLanguageState(engine::Object*) {
    // Page 1 carries the mark, page 0 is the plain row.
    if (_c1)
        _c1->setSelectedIndex(getLanguageName().code == MultiLanguageManager::getInstance()->getCurLanguageType() ? 1
                                                                                                                  : 0);
}
