/*
 * Checks the path from package XML to live objects: a test writes UI/Test.xml, adds the package,
 * then creates a component by name or by URL. On the result it checks controller pages, pins,
 * their combination, and classes bound to an item. The last two tests feed in faulty input and
 * state the expected log text before the call that causes it.
 */
#include "EngineFixture.h"

#include "ui/Package.h"
#include "ui/Root.h"

namespace {

class PackageTest : public support::EngineFixture {
protected:
    PackageTest() { startEngine(); }

    void writePackage(const std::string& body) {
        writeResource("UI/Test.xml", "<package name=\"Test\">\n" + body + "\n</package>\n");
    }
};

TEST_F(PackageTest, MakesComponentsWithControllersAndPins) {
    writePackage(R"(<component name="panel" size="200,100"/>
<component name="main" size="720,1280" opaque="true">
  <controller name="c1" pages="closed,open"/>
  <use name="m_card" src="panel" box="10,20,200,100" pin="right">
    <when controller="c1" page="1" box="50,60,200,100"/>
  </use>
  <use name="m_hint" src="panel" box="0,0,720,100" pin="width">
    <when page="0" visible="false"/>
  </use>
</component>)");
    ASSERT_NE(ui::Package::addPackage("UI/Test"), nullptr);
    auto made = ui::Package::createObject("Test", "main");
    auto* main = dynamic_cast<ui::Component*>(made.get());
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->getResourceURL(), "ui://Test/main");
    ui::Object* card = main->child("m_card");
    ui::Object* hint = main->child("m_hint");
    ASSERT_TRUE(card && hint);
    // The condition on m_hint names no controller, yet it follows c1, the one controller of main.
    // Page 0 is selected from the start, so the hint is hidden before anything is switched.
    EXPECT_FALSE(hint->isVisible());

    main->getController("c1")->setSelectedIndex(1);
    EXPECT_EQ(card->getBox(), (engine::Rect{50, 60, 200, 100}));
    EXPECT_TRUE(hint->isVisible());
    main->getController("c1")->setSelectedPage("closed");
    EXPECT_EQ(card->getBox(), (engine::Rect{10, 20, 200, 100}));

    // The component grows by 960 - 720 = 240. The right pin moves the card from 10 to 250, and the
    // width pin stretches the hint from 720 to 960.
    main->setSize({960, 1280});
    EXPECT_EQ(card->getX(), 250);
    EXPECT_EQ(hint->getWidth(), 960);
}

// The component grows by 240 by 200. On the first page a right pin gives 10 + 240 = 250, a centre
// pin adds half of each growth for 130,120, and a width pin gives 200 + 240 = 440. The page's box
// at 50,60 must get the same additions, so right gives 290 and centre 170,160. A page box applied
// exactly as written would lose them.
TEST_F(PackageTest, APagesBoxKeepsWhatThePinsAddedOnAWiderComponent) {
    const struct {
        const char* pin;
        engine::Rect built;
        engine::Rect page;
    } cases[] = {
        {"right", {250, 20, 200, 100}, {290, 60, 200, 100}},
        {"centre", {130, 120, 200, 100}, {170, 160, 200, 100}},
        {"width", {10, 20, 440, 100}, {50, 60, 440, 100}},
        {"left", {10, 20, 200, 100}, {50, 60, 200, 100}},
    };
    for (const auto& [pin, built, page] : cases) {
        SCOPED_TRACE(pin);
        // Each case writes a different package under the same name, so the engine is restarted to
        // begin afresh. The fixture's constructor has already started it, hence the stop first.
        stopEngine();
        startEngine();
        writePackage(std::string(R"(<component name="panel" size="200,100"/>
<component name="main" size="720,1280">
  <controller name="c1" pages="closed,open"/>
  <use name="m_card" src="panel" box="10,20,200,100" pin=")") +
                     pin + R"(">
    <when controller="c1" page="1" box="50,60,200,100"/>
  </use>
</component>)");
        ui::Package::addPackage("UI/Test");
        auto made = ui::Package::createObject("Test", "main");
        auto* main = dynamic_cast<ui::Component*>(made.get());
        ASSERT_NE(main, nullptr);
        main->setSize({960, 1480});
        ui::Object& card = *main->child("m_card");
        EXPECT_EQ(card.getBox(), built);
        main->getController("c1")->setSelectedIndex(1);
        EXPECT_EQ(card.getBox(), page);
        // Going back to page 0 while still enlarged must give the pinned box again, not the one
        // written in the XML.
        main->getController("c1")->setSelectedIndex(0);
        EXPECT_EQ(card.getBox(), built);
        main->setSize({720, 1280});
        EXPECT_EQ(card.getBox(), (engine::Rect{10, 20, 200, 100})) << "back at the written size";
    }
}

TEST_F(PackageTest, BoundClassStandsBehindItsItem) {
    struct Bound : ui::Component {
        // Records whether the children can already be found when onConstruct runs, which a bound
        // class relies on to look up its parts.
        void onConstruct() override { constructedWithChildren = getChild("m_inner") != nullptr; }
        bool constructedWithChildren = false;
    };
    writePackage(R"(<component name="inner" size="10,10"/>
<component name="row" size="100,50"><use name="m_inner" src="inner"/></component>)");
    ui::Package::addPackage("UI/Test");
    // The class is bound before the object is made, and the cast to Bound below shows that
    // creation went through this factory.
    ui::Package::setExtension("ui://Test/row", [] { return engine::make<Bound>(); });
    auto made = ui::Package::createObjectFromURL("ui://Test/row");
    auto* row = dynamic_cast<Bound*>(made.get());
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->constructedWithChildren);
}

TEST_F(PackageTest, FaultsNameTheFileAndLine) {
    const struct {
        std::string body;
        std::string message;
    } cases[] = {
        {"<component name=\"a\" size=\"1,1\" colour=\"pink\"/>", "UI/Test.xml:2: unknown attribute 'colour'"},
        {"<component name=\"a\">\n<spinner/>\n</component>", "UI/Test.xml:3: unknown element in <spinner>"},
        {"<component name=\"a\">\n<use src=\"b\" size=\"1\"/>\n</component>\n<component name=\"b\"/>",
         "UI/Test.xml:3: 'size' should be two numbers"},
        {"<component name=\"a\"><use src=\"a\"/></component>", "UI/Test.xml:2: the component 'a' contains itself"},
    };
    for (const auto& [body, message] : cases) {
        stopEngine();
        startEngine();
        writePackage(body);
        expectLog(message);
        // A component that holds itself logs two messages: one for the loop and one for the
        // creation of 'a' that fails because of it.
        if (body.find("contains itself") != std::string::npos || body.find("use src=\"a\"") != std::string::npos)
            expectLog("cannot make 'a'");
        // A fault may show up while the package is added or while the component is built. Creation
        // is tried only if adding succeeded, so one loop serves both kinds.
        if (ui::Package::addPackage("UI/Test"))
            ui::Package::createObject("Test", "a");
    }
}

TEST_F(PackageTest, MalformedFileAndMissingItemsAreReportedOnce) {
    writeResource("UI/Broken.xml", "<package name=\"Broken\">\n<component name=\"a\">\n</package>");
    expectLog("UI/Broken.xml:2:");
    EXPECT_EQ(ui::Package::addPackage("UI/Broken"), nullptr);
    expectLog("Missing UI package UI/None.xml");
    EXPECT_EQ(ui::Package::addPackage("UI/None"), nullptr);
    expectLog("Missing UI item ui://Nope/x");
    EXPECT_FALSE(ui::Package::createObjectFromURL("ui://Nope/x"));
}

} // namespace
