/*
 * Feeds one faulty element at a time to the package reader and checks that the logged error names
 * the file and line. Each round restarts the engine and scene, writes a package around the
 * element, sets the expected message and then creates the component. Whatever the fault, the
 * component must still be made.
 */
#include "WidgetFixture.h"

namespace {

class WidgetsTest : public widgets::WidgetFixture {};

TEST_F(WidgetsTest, FaultsInTheirAttributesNameTheFileAndLine) {
    const struct {
        std::string element;
        std::string message;
    } cases[] = {
        {R"(<image src="nothing"/>)", "unknown picture 'nothing'"},
        {R"(<image src="Test/face" bogus="1"/>)", "unknown attribute 'bogus'"},
        {R"(<image src="face" flip="x"/>)", "'flip' should be one of none, h, v, both, not 'x'"},
        {R"(<loader fill="sideways"/>)", "'fill' should be one of none, scale, stretch, cover, not 'sideways'"},
        {R"(<loader url="" valign="centre"/>)", "'valign' should be one of top, middle, bottom"},
        {R"(<shape type="star"/>)", "'type' should be one of rect, ellipse"},
        {R"(<shape fill="#FF0000" round="4"/>)", "unknown attribute 'round'"},
        {R"(<text style="nothing"/>)", "unknown style 'nothing'"},
        {R"(<text text="x" font="Inter"/>)", "unknown attribute 'font'"},
        {R"(<text text="x" size="big"/>)", "'size' should be a number"},
        {R"(<input max-length="5" hint="x"/>)", "unknown attribute 'hint'"},
        {R"(<use src="push" titel="x"/>)", "unknown attribute 'titel'"},
        {R"(<use src="push" mode="switch"/>)", "'mode' should be one of push, toggle, radio"},
        {R"(<use src="push" controller="c1" page="1"/>)", "only a button with mode=\"radio\" selects a page"},
        {R"(<use src="plain" title="x"/>)", "unknown attribute 'title'"},
        {R"(<use src="bar" value="3"/>)", "unknown attribute 'value'"},
    };
    for (const auto& [element, message] : cases) {
        // The cases share the package name "Test", so each starts a new engine rather than adding
        // that name twice to one.
        stopEngine();
        startScene();
        writeResource("ui/face.png", "8x8");
        package("<picture name=\"face\" src=\"ui/face.png\"/>\n"
                "<component name=\"push\" size=\"10,10\" extends=\"button\"/>\n"
                "<component name=\"plain\" size=\"10,10\"/>\n"
                "<component name=\"bar\" size=\"10,10\" extends=\"progress\"/>\n"
                "<component name=\"main\" size=\"720,1280\">\n" +
                element + "\n</component>");
        expectLog("UI/Test.xml:7: " + message);
        EXPECT_NE(show("main"), nullptr) << element;
    }
}

} // namespace
