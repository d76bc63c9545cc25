#pragma once

#include "game/data/PersonManger.h"
#include "game/screens/ProfileHeader.h"

#include "ui/Component.h"

#include <array>
#include <string>
#include <vector>

namespace ui {
class Button;
class Controller;
class List;
class TextField;
class TextInput;
} // namespace ui

/// The profile editor, a full-screen popup: a preview of the player's profile (banner, avatar in its frame, flag and
/// name) over five pages chosen by a tab strip, the avatars, frames and banners that the player owns, the countries,
/// and the nickname. The page is the player data's person select type, which whoever opens the editor sets first.
/// Each choice is written to the player data at once and announced, so the preview and every other profile display
/// follow it; closing needs no save. While it is open the ad banner shows.
class FGUIPersonLayer : public ui::Component {
public:
    /// The pages, by person select type.
    static constexpr int avatarPage = 0;
    static constexpr int framePage = 1;
    static constexpr int bannerPage = 2;
    static constexpr int regionPage = 3;
    static constexpr int namePage = 4;
    static constexpr int pageCount = 5;

    /// Null when the package lacks the popup.
    static engine::Ref<FGUIPersonLayer> create();

    /// Adds the package, binds the rows' classes to its items and observes the profile notifications.
    FGUIPersonLayer();
    ~FGUIPersonLayer() override;

    void handleInit() override;
    /// Shows the ad banner.
    void onEnter() override;
    /// Gives the banner back to the scene.
    void onExit() override;

    /// Fills the page of the current person select type.
    void _changListInfo(engine::Object* payload);

    void onCloseBtn(ui::Event& event);
    /// Keeps a name that is not empty, and closes.
    void onConfirmBtn(ui::Event& event);

    /// The values without repeats, each at the place where it first occurs.
    static std::vector<int> removeDuplicates(const std::vector<int>& values);

private:
    void findHeader();
    void findPages();

    void _renderSelectListItem(int index, ui::Object* item);
    void _renderProfileListItem(int index, ui::Object* item);
    void _renderFrameListItem(int index, ui::Object* item);
    void _renderBannerListItem(int index, ui::Object* item);
    void _renderRegionListItem(int index, ui::Object* item);

    /// The list of a page; null for the name page.
    ui::List* pageList(int page) const;
    /// The row of the page's list that shows the player's choice, -1 when none does.
    int choiceRow(int page) const;
    void fillIds(ui::List* list, std::vector<int> ids);
    void fillRegions();
    void close();

    std::array<std::string, pageCount> _captions;
    engine::Ref<ui::Component> _view;
    ui::Controller* _pages = nullptr;
    /// The page filled last, -1 before the first.
    int _filledPage = -1;

    ProfileHeader _header;

    ui::List* _selectList = nullptr;
    ui::List* _profileList = nullptr;
    ui::List* _frameList = nullptr;
    ui::List* _bannerList = nullptr;
    ui::List* _regionList = nullptr;
    ui::TextField* _enterText = nullptr;
    ui::TextField* _tips = nullptr;
    ui::TextInput* _changeName = nullptr;
    ui::Button* _confirmBtn = nullptr;

    /// The ids of the avatar, frame or banner page, in list order.
    std::vector<int> _ids;
    PersonManger::CountryMap _countries;
    std::vector<std::string> _countryKeys;
};
