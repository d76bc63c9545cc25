#pragma once

#include "game/screens/ProfileHeader.h"

#include "ui/Component.h"

#include <string>

namespace ui {
class Button;
class TextField;
} // namespace ui

/// The settings, a full-screen popup: the player's profile header, whose avatar, flag and name open the profile
/// editor on their pages, and the options: the language, sound effects and vibration, the terms of service and the
/// privacy policy, and the removal of all stored data. The popups it opens stand over it, and it follows the
/// language and the profile while they are open. The ad banner shows while it is open, over whatever the popups
/// above it do, and is as the screen below wants it once it closes.
class FGUISettingLayer : public ui::Component {
public:
    /// Null when the package lacks the popup.
    static engine::Ref<FGUISettingLayer> create();

    /// Adds the package and observes the language and the profile.
    FGUISettingLayer();
    ~FGUISettingLayer() override;

    void handleInit() override;
    /// Keeps the scene's banner state and makes the banner show, for this popup and the ones above it.
    void onEnter() override;
    /// Gives the scene its banner state back.
    void onExit() override;

    /// The scene's banner state as it was when the popup opened.
    virtual bool getIsShowBanner() const { return _isShowBanner; }
    virtual void setIsShowBanner(bool isShowBanner) { _isShowBanner = isShowBanner; }

    void onCloseBtn(ui::Event& event);
    void onClickHeadBtn(ui::Event& event);
    void onClickCountryBtn(ui::Event& event);
    void onClickNameBtn(ui::Event& event);
    void onLanguageBtn(ui::Event& event);
    /// The switches are on while not selected.
    void onSoundBtn(ui::Event& event);
    void onVibrateBtn(ui::Event& event);
    void onServiceBtn(ui::Event& event);
    void onPrivacyBtn(ui::Event& event);
    void onRemoveDataBtn(ui::Event& event);

private:
    void _onChangeLanguage(engine::Object* payload);
    void findHeader();
    /// Opens the profile editor on one of its pages.
    void openPerson(int selectType);
    void openPage(const std::string& url);

    bool _isShowBanner = false;
    engine::Ref<ui::Component> _view;
    ui::TextField* _setLable = nullptr;
    ProfileHeader _header;
    ui::Button* _languageBtn = nullptr;
    ui::Button* _soundBtn = nullptr;
    ui::Button* _vibrateBtn = nullptr;
};
