#pragma once

#include "ui/Button.h"
#include "ui/Component.h"
#include "ui/TextField.h"

/// The tutorial tips of the very first game: three pages, each with an animated example of one kind of tile. The
/// player steps through them or closes them at once; either way they never show again, and the layer posts
/// "show_first_tips_finish" as it leaves.
class FGUINewUserLayer : public ui::Component {
public:
    static constexpr int pageCount = 3;

    static engine::Ref<FGUINewUserLayer> create();

    /// Adds the package.
    FGUINewUserLayer();
    ~FGUINewUserLayer() override;

    /// Builds the first page.
    void handleInit() override;

    void onNextBtn(ui::Event& event);
    void onCloseBtn(ui::Event& event);

private:
    void showPage(int page);
    void setTexts();
    void finish();

    engine::Ref<ui::Component> _panel;
    ui::Button* _closeBtn = nullptr;
    ui::Controller* _pages = nullptr;
    ui::Button* _nextBtn = nullptr;
    ui::TextField* _tips = nullptr;
    ui::TextField* _title = nullptr;
    int _page = 0;
};
