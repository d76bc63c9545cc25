/*
 * Opens the settings popup through navigation and checks its texts, switches, page links and
 * profile header, and the popups that it opens above itself. The fixture stores a known profile
 * first; most tests then call open(), which waits out the easing, and reach the controls by path
 * in the settings popup that is in front. Results are read from the player data, the stored
 * values, the recorded calls to the host and the sounds played. The host settings are shared by
 * the whole process, so they are reset after each test.
 */
#include "game/screens/meta/FGUISettingLayer.h"

#include "game/core/Navigation.h"
#include "game/platform/HostSettings.h"
#include "game/screens/ProfileNotifications.h"
#include "game/screens/meta/FGUICoinLayer.h"
#include "game/screens/meta/FGUILanguageLayer.h"

#include "ui/Button.h"
#include "ui/Loader.h"

#include "LanguageFixture.h"

#include <string>
#include <vector>

namespace {

using engine::Ref;

class FGUISettingLayerTest : public LanguageFixture {
protected:
    // Runs after the base fixture has set up the languages and opened the scene, but before a test
    // opens the popup, which therefore finds this profile when it is built.
    FGUISettingLayerTest() {
        data().setPlayerName("Kiko");
        data().setPlayerBannerID(3);
        data().setPlayerFrameID(2);
        data().setPlayerCountryID("DE");
        data().setPlayerProFileID(4);
        data().setIsDeviceLowShowAni(true);
    }
    // The settings outlive the fixture object; without the reset, addresses set by one test would
    // still be there in the next.
    ~FGUISettingLayerTest() override { HostSettings::current() = {}; }

    FGUISettingLayer* open() {
        navigation::openSetting();
        wait(0.5); // its easing in
        FGUISettingLayer* popup = front<FGUISettingLayer>();
        EXPECT_NE(popup, nullptr);
        return popup;
    }

    std::string text(const std::string& path) const { return textOf(front<FGUISettingLayer>(), path); }
    // An unknown path gives "(missing)" and not an empty string, because an empty icon is a valid
    // result: it is what a profile without a banner shows.
    std::string icon(const std::string& path) const {
        const ui::Object* object = front<FGUISettingLayer>()->findPath(path);
        return object ? object->getIcon() : "(missing)";
    }
    // A path that leads to no button counts as not selected.
    bool isSelected(const std::string& path) const {
        const auto* button = dynamic_cast<const ui::Button*>(front<FGUISettingLayer>()->findPath(path));
        return button && button->isSelected();
    }

    /// The addresses that the host was asked to open.
    std::vector<std::string> pagesOpened() const {
        std::vector<std::string> urls;
        for (const engine::JavaCall& call : java.calls)
            if (call.method == "openWebUrl")
                urls.push_back(std::get<std::string>(call.arguments.at(0)));
        return urls;
    }

    // Null means that the key was never saved, which differs from a saved 0; tests assert on that
    // before they read the value.
    const engine::StoredValue* stored(const char* key) const {
        const auto found = storage.values.find(key);
        return found == storage.values.end() ? nullptr : &found->second;
    }
};

TEST_F(FGUISettingLayerTest, OpensOverTheSceneWithTheProfileAndTheOptionsAndEasesIn) {
    // Calls navigation directly because open() would wait until the easing is over, and the alpha
    // below 1 could no longer be seen.
    navigation::openSetting();
    FGUISettingLayer* popup = front<FGUISettingLayer>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getSortingOrder(), 9999);
    const auto* backdrop = dynamic_cast<const ui::Loader*>(popup->getChildren().front().get());
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->getIcon(), "bg/sy_bg_1.png");
    EXPECT_EQ(backdrop->getFill(), ui::Loader::Fill::Stretch);
    EXPECT_EQ(backdrop->getSize(), root->getSize());
    step(frame);
    step(frame);
    EXPECT_LT(popup->findPath("n0")->getAlpha(), 1.0f) << "easing in";
    wait(0.5);
    EXPECT_EQ(popup->findPath("n0")->getAlpha(), 1.0f);

    EXPECT_EQ(text("m_setLable"), "Settings");
    EXPECT_EQ(text("m_languageLabel"), "Language");
    EXPECT_EQ(text("m_soundLabel"), "Sound effects");
    EXPECT_EQ(text("m_vibrateLabel"), "Vibration");
    EXPECT_EQ(text("m_serviceLabel"), "Terms of service");
    EXPECT_EQ(text("m_privacyLabel"), "Privacy policy");
    EXPECT_EQ(text("m_removeDataLabel"), "Remove account data");
    EXPECT_EQ(text("m_languageBtn"), "English");

    // The header is built from the stored ids: banner 3 gives pf_banner_3, frame 2 gives ph_pic_2
    // and profile picture 4 gives cover/4.
    EXPECT_EQ(text("m_dataInfo.m_name.title"), "Kiko");
    EXPECT_EQ(icon("m_dataInfo.m_banner"), "banner/pf_banner_3.png");
    EXPECT_EQ(icon("m_dataInfo.m_head.frame"), "frame/ph_pic_2.png");
    EXPECT_EQ(icon("m_dataInfo.m_head.icon.icon"), "cover/4.png");
    EXPECT_EQ(icon("m_dataInfo.m_country"), "country/DE.png");
    // The switches work the other way round from their options: a selected button means off, so
    // both are unselected while sound and vibration are on.
    EXPECT_FALSE(isSelected("m_soundBtn")) << "on";
    EXPECT_FALSE(isSelected("m_vibrateBtn"));
    EXPECT_TRUE(speaker.effects.empty());
}

// Both options are off before the popup is built. Bringing the buttons into the selected state
// must not run the toggle, which would turn the options on again just by opening the settings.
TEST_F(FGUISettingLayerTest, SwitchesThatAreOffShowSoAndOpeningChangesNothing) {
    data().setIsSoundVolum(false);
    data().setIsVibrate(false);
    step(frame);
    open();
    EXPECT_TRUE(isSelected("m_soundBtn"));
    EXPECT_TRUE(isSelected("m_vibrateBtn"));
    EXPECT_FALSE(data().getIsSoundVolum());
    EXPECT_FALSE(data().getIsVibrate());
}

TEST_F(FGUISettingLayerTest, SoundOffIsSavedAndSilencesTheGameAndOnlyTurningItOnClicks) {
    open();
    tap("m_soundBtn");
    EXPECT_TRUE(isSelected("m_soundBtn"));
    EXPECT_FALSE(data().getIsSoundVolum());
    ASSERT_NE(stored("set_sound_volum"), nullptr);
    // The option is a bool in the player data but is saved as a 64-bit integer, 0 for off and 1
    // for on.
    EXPECT_EQ(*stored("set_sound_volum"), engine::StoredValue(int64_t{0}));
    EXPECT_TRUE(speaker.effects.empty()) << "switching the sound off plays no click";
    // This row clicks even when it has no address to open, as the test of the two pages shows, so
    // the silence here comes from the sound being off.
    tap("m_privacy");
    EXPECT_TRUE(speaker.effects.empty()) << "nor does anything else";

    tap("m_soundBtn");
    EXPECT_TRUE(data().getIsSoundVolum());
    EXPECT_EQ(*stored("set_sound_volum"), engine::StoredValue(int64_t{1}));
    // The tap that turns the sound off is silent and the one that turns it on clicks, so the click
    // has to follow the new value of the option and not the old one.
    EXPECT_EQ(speaker.effects.size(), 1u);
    EXPECT_EQ(played("sound/startBtn.mp3"), 1);
}

TEST_F(FGUISettingLayerTest, VibrationOffIsSavedAndStopsTheShaking) {
    open();
    tap("m_vibrateBtn");
    EXPECT_FALSE(data().getIsVibrate());
    ASSERT_NE(stored("set_vibrate_on"), nullptr);
    EXPECT_EQ(*stored("set_vibrate_on"), engine::StoredValue(int64_t{0}));
    EXPECT_EQ(played("sound/startBtn.mp3"), 1);
    // The request is still made while vibration is off; what must stop is the call to the host.
    // The same request after switching on brings the count to 1.
    data().doShake(40);
    EXPECT_EQ(calls("doShake"), 0);

    tap("m_vibrateBtn");
    EXPECT_TRUE(data().getIsVibrate());
    EXPECT_EQ(*stored("set_vibrate_on"), engine::StoredValue(int64_t{1}));
    data().doShake(40);
    EXPECT_EQ(calls("doShake"), 1);
}

TEST_F(FGUISettingLayerTest, TheTwoPagesOpenTheAddressesTheHostGives) {
    HostSettings::current().termsUrl = "https://pages.example/terms";
    HostSettings::current().privacyUrl = "file:///usr/share/velmora/privacy.html";
    open();
    tap("m_serviceBtn");
    tap("m_privacyLabel"); // the label lies on its row, which takes the touch
    EXPECT_EQ(pagesOpened(),
              (std::vector<std::string>{"https://pages.example/terms", "file:///usr/share/velmora/privacy.html"}));
    EXPECT_EQ(played("sound/startBtn.mp3"), 2);

    // Cleared while the popup is open, so the address has to be looked up at the tap and not kept
    // from the opening.
    HostSettings::current().privacyUrl.clear();
    tap("m_privacy");
    EXPECT_EQ(pagesOpened().size(), 2u) << "a deployment without the page opens nothing";
    // The third tap clicks like the others although no page opens.
    EXPECT_EQ(played("sound/startBtn.mp3"), 3);
}

// A part of the profile header and the page number that the editor must be told to open on.
struct HeaderPart {
    const char* path;
    int selectType;
};

class HeaderParts : public FGUISettingLayerTest, public testing::WithParamInterface<HeaderPart> {};

TEST_P(HeaderParts, OpenTheProfileEditorOnTheirPageOverTheSettings) {
    FGUISettingLayer* settings = open();
    // None of the expected pages is -1. Without this, a tap on the head that stored nothing could
    // pass on a value of 0 left from before.
    data().setPersonSelectType(-1);
    const size_t before = root->getChildren().size();
    tap(GetParam().path);
    EXPECT_EQ(data().getPersonSelectType(), GetParam().selectType);
    // The editor is recognised by its place: exactly one new child of the root, the last one,
    // which is not the settings popup.
    ASSERT_EQ(root->getChildren().size(), before + 1);
    const engine::Node& editor = *root->getChildren().back();
    EXPECT_NE(&editor, settings);
    EXPECT_EQ(editor.getOrder(), 9999);
    EXPECT_EQ(front<FGUISettingLayer>(), settings) << "the settings stay under it";
    EXPECT_EQ(played("sound/startBtn.mp3"), 1);
}

INSTANTIATE_TEST_SUITE_P(Header, HeaderParts,
                         testing::Values(HeaderPart{"m_dataInfo.m_head", 0}, HeaderPart{"m_dataInfo.m_country", 3},
                                         HeaderPart{"m_dataInfo.m_name", 4}));

TEST_F(FGUISettingLayerTest, TheHeaderFollowsTheProfileEditorWhileOpen) {
    open();
    // All five values are stored before the first notification is posted, so whichever part of the
    // header is refreshed finds its new value already there.
    data().setPlayerName("Luna");
    data().setPlayerBannerID(0);
    data().setPlayerFrameID(5);
    data().setPlayerCountryID("JP");
    data().setPlayerProFileID(7);
    for (const char* change : {notifyChangeCoinsViewNickName, notifyChangeCoinsViewFrame, notifyChangeCoinsViewBanner,
                               notifyChangeCoinsViewCountry, notifyChangeCoinsViewAvatar})
        post(change);
    EXPECT_EQ(text("m_dataInfo.m_name.title"), "Luna");
    // Banner id 0 stands for none and clears the icon; it does not name a picture numbered 0.
    EXPECT_EQ(icon("m_dataInfo.m_banner"), "") << "no banner";
    EXPECT_EQ(icon("m_dataInfo.m_head.frame"), "frame/ph_pic_5.png");
    EXPECT_EQ(icon("m_dataInfo.m_head.icon.icon"), "cover/7.png");
    EXPECT_EQ(icon("m_dataInfo.m_country"), "country/JP.png");
}

TEST_F(FGUISettingLayerTest, TheLanguageButtonOpensTheLanguagesOverTheSettings) {
    FGUISettingLayer* settings = open();
    tap("m_languageBtn");
    FGUILanguageLayer* popup = front<FGUILanguageLayer>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getSortingOrder(), 9999);
    // Being last among the root's children puts the languages above the settings, which have the
    // same sorting order of 9999.
    EXPECT_EQ(root->getChildren().back().get(), popup);
    EXPECT_EQ(front<FGUISettingLayer>(), settings);
    EXPECT_EQ(played("sound/startBtn.mp3"), 1);
}

TEST_F(FGUISettingLayerTest, RemovingTheDataAsksFirstThenWipesItAllAndEndsTheGame) {
    open();
    tap("m_removeDataBtn");
    FGUICoinLayer* question = front<FGUICoinLayer>();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->getCoinType(), FGUICoinLayer::removePage);
    EXPECT_EQ(question->getSortingOrder(), 9999);
    EXPECT_EQ(played("sound/startBtn.mp3"), 1);
    // Lets the question finish coming in before its buttons are tapped.
    wait(0.5);
    tap("m_removeItem.m_noBtn");
    // Refusing must leave both the data and the settings popup alone, so the wipe counted further
    // down can come only from the confirmed second try.
    EXPECT_EQ(calls("deleteUserDefault"), 0);
    EXPECT_NE(front<FGUISettingLayer>(), nullptr);

    tap("m_removeDataBtn");
    wait(0.5);
    tap("m_removeItem.m_confirmBtn");
    EXPECT_EQ(calls("deleteUserDefault"), 1);
    EXPECT_TRUE(engine::Engine::instance().isEndRequested());
}

TEST_F(FGUISettingLayerTest, ClosingGivesTheBannerBackToTheSceneWhateverWasOpenedOverIt) {
    // Runs with both wishes of the scene, since a popup that simply hid or showed the banner on
    // closing would be right for one of them.
    for (const bool sceneWantsIt : {false, true}) {
        SCOPED_TRACE(sceneWantsIt);
        data().setIsSceneShowBanner(sceneWantsIt);
        // Forgets the calls of the round before, so the list checked after opening starts with
        // this popup.
        java.calls.clear();
        open();
        EXPECT_EQ(bannerCalls(), std::vector<bool>{true});
        tap("m_languageBtn");
        wait(0.5);
        // Closes the language popup, so the next tap reaches the settings again.
        tap("m_btn");
        tap("m_removeDataBtn");
        wait(0.5);
        tap("m_removeItem.m_closeBtn");
        EXPECT_EQ(bannerCalls().back(), true) << "shown while the settings are open";
        tap("m_closeBtn");
        EXPECT_EQ(count<FGUISettingLayer>(), 0);
        EXPECT_EQ(bannerCalls().back(), sceneWantsIt);
        // The popup shows the banner for itself without overwriting the scene's wish, which is
        // what it goes back to on closing.
        EXPECT_EQ(data().getIsSceneShowBanner(), sceneWantsIt);
    }
    // Two popups closed over the settings in each of two rounds. The settings would add two more
    // if they made this sound.
    EXPECT_EQ(played("sound/menuClick.mp3"), 4) << "the popups over it close with a sound; the settings do not";
}

} // namespace
