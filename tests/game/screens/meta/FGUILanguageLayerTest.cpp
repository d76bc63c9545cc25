/*
 * Opens the language popup through the settings, as a player would, and checks its rows, the mark
 * on the current language and what a choice sets off. A choice should change the language, post
 * two notifications, refresh the texts of the screens already open and reach the storage. Tests
 * call open() first, since the list and row helpers look up the front popup without a null check.
 */
#include "game/screens/meta/FGUILanguageLayer.h"

#include "game/core/Navigation.h"
#include "game/screens/meta/FGUILanguageItem.h"
#include "game/screens/meta/FGUIRankLayer.h"
#include "game/screens/meta/FGUISettingLayer.h"

#include "ui/List.h"

#include "LanguageFixture.h"

#include <deque>
#include <string>
#include <vector>

namespace {

using engine::Ref;

// Inherits the constructors so that a derived fixture can pass its own set of languages.
class FGUILanguageLayerTest : public LanguageFixture {
protected:
    using LanguageFixture::LanguageFixture;

    /// The language popup as the settings open it.
    FGUILanguageLayer* open() {
        // The settings stay open beneath the popup, which lets tests check both. The sounds of the
        // way here are cleared, so later checks count just what the test itself sets off.
        navigation::openSetting();
        wait(0.5);
        tap("m_languageBtn");
        wait(0.5);
        speaker.effects.clear();
        FGUILanguageLayer* popup = front<FGUILanguageLayer>();
        EXPECT_NE(popup, nullptr);
        return popup;
    }

    ui::List& list() const { return *front<FGUILanguageLayer>()->child<ui::List>("m_list"); }
    // The cast is to a reference, so a child of another type throws std::bad_cast instead of
    // giving null.
    FGUILanguageItem& row(int index) const { return dynamic_cast<FGUILanguageItem&>(*list().getChildAt(index)); }

    /// The names of the rows that carry the mark.
    std::vector<std::string> marked() const {
        // Collects all marked rows, not the first one, so that a mark left behind on the old row
        // shows up as a second name.
        std::vector<std::string> names;
        for (int index = 0; index < list().getNumChildren(); ++index)
            if (row(index).getController("c1")->getSelectedIndex() == 1)
                names.push_back(row(index).getLanguageName().name);
        return names;
    }

    /// Taps a row, first bringing it into view.
    void choose(int index) {
        // The list needs a frame after scrolling before the tap, so that the row is hit at its new
        // position.
        list().scrollToView(index);
        step(frame);
        tap(row(index));
    }

    /// Counts the posts of a notification from now on.
    int& counter(const char* name) {
        // Both the lambda and the caller keep a reference to the count. A deque leaves references
        // to its elements valid when it grows at the end; a vector could move them on the second
        // call.
        int& count = _counts.emplace_back(0);
        engine::Engine::instance().notifications().observe(_observer, name, [&count](engine::Object*) { ++count; });
        return count;
    }

private:
    engine::Ref<engine::Object> _observer = engine::make<engine::Object>();
    std::deque<int> _counts;
};

TEST_F(FGUILanguageLayerTest, ListsEveryOfferedLanguageInItsOrderAndMarksOnlyTheCurrentOne) {
    FGUILanguageLayer* popup = open();
    EXPECT_EQ(popup->getSortingOrder(), 9999);
    EXPECT_EQ(textOf(popup, "m_language"), "Language");
    // The rows are compared by index with the offered languages, so a wrong order fails as well as
    // a wrong name.
    const Languages offered = allLanguages();
    ASSERT_EQ(list().getNumChildren(), static_cast<int>(offered.size()));
    for (int index = 0; index < list().getNumChildren(); ++index) {
        EXPECT_EQ(textOf(&row(index), "m_title"), offered[index].second);
        EXPECT_EQ(row(index).getWidth(), list().getWidth() - 32) << "as wide as the list between its margins";
    }
    EXPECT_EQ(marked(), std::vector<std::string>{"English"});
    list().scrollBottom();
    step(frame);
    EXPECT_GT(list().getScrollPos(), 0) << "23 rows scroll";
}

TEST_F(FGUILanguageLayerTest, ChoosingAnotherSwitchesEveryOpenScreenAtOnceAndIsSaved) {
    // The rank screen is added straight to the root, outside the settings, to show that the switch
    // also reaches a screen that has no part in the choice.
    auto boards = engine::make<FGUIRankLayer>();
    boards->handleInit();
    root->addChild(boards, 7);
    open();
    // Registered after open(), so posts made while the popups open are not counted.
    int& languageChanges = counter(notifyLanguage);
    int& markChanges = counter(notifyChangeSelectLanguage);

    choose(french);
    EXPECT_EQ(languages().getCurLanguageType(), french);
    EXPECT_EQ(languageChanges, 1);
    EXPECT_EQ(markChanges, 1);
    EXPECT_EQ(played("sound/startBtn.mp3"), 1);
    EXPECT_EQ(marked(), std::vector<std::string>{"Français"});
    EXPECT_NE(front<FGUILanguageLayer>(), nullptr) << "it stays open";

    EXPECT_EQ(textOf(front<FGUILanguageLayer>(), "m_language"), "Langue");
    const FGUISettingLayer* settings = front<FGUISettingLayer>();
    EXPECT_EQ(textOf(settings, "m_setLable"), "Paramètres");
    EXPECT_EQ(textOf(settings, "m_soundLabel"), "Effets sonores");
    EXPECT_EQ(textOf(settings, "m_languageBtn"), "Français");
    EXPECT_EQ(textOf(boards.get(), "m_totalBtn"), "Jetons");
    EXPECT_EQ(textOf(boards.get(), "m_scoreBtn"), "Points");
    EXPECT_EQ(textOf(boards.get(), "m_myRankText"), "Mon classement");
    EXPECT_EQ(textOf(boards.get(), "m_monthBtn"), "Ce mois-ci");

    // The stored value is read one frame after the choice, so the test does not demand that it be
    // written within the tap.
    step(frame);
    EXPECT_EQ(storage.values.at("save_cur_language"), engine::StoredValue(int64_t{french}));
    // Running init() again plays the part of the next start: French must come back from the stored
    // value.
    languages().init("data/language_support.json");
    EXPECT_EQ(languages().getCurLanguageType(), french) << "the next start keeps the choice";
}

TEST_F(FGUILanguageLayerTest, ChoosingTheCurrentLanguageDoesNothing) {
    open();
    int& languageChanges = counter(notifyLanguage);
    int& markChanges = counter(notifyChangeSelectLanguage);
    // The tap lands on the row that is already marked; no notification and no sound may follow.
    choose(english);
    EXPECT_EQ(languageChanges, 0);
    EXPECT_EQ(markChanges, 0);
    EXPECT_TRUE(speaker.effects.empty());
    EXPECT_EQ(marked(), std::vector<std::string>{"English"});
}

TEST_F(FGUILanguageLayerTest, TheBackButtonClosesItAndLeavesTheSettings) {
    open();
    tap("m_btn");
    EXPECT_EQ(count<FGUILanguageLayer>(), 0);
    EXPECT_NE(front<FGUISettingLayer>(), nullptr);
    // Together with the next check this proves that the click is the sole sound, not one of
    // several.
    EXPECT_EQ(speaker.effects.size(), 1u);
    EXPECT_EQ(played("sound/menuClick.mp3"), 1);
}

class OneLanguage : public FGUILanguageLayerTest {
protected:
    // The smallest list: its single row must still appear and carry the mark.
    OneLanguage() : FGUILanguageLayerTest(Languages{{"english", "English"}}) {}
};

TEST_F(OneLanguage, ShowsOneMarkedRow) {
    open();
    EXPECT_EQ(list().getNumChildren(), 1);
    EXPECT_EQ(marked(), std::vector<std::string>{"English"});
}

} // namespace
