#pragma once

#include "ui/Component.h"

#include "engine/Geometry.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
} // namespace tinyxml2

namespace ui {

class Element;

/// A text style of a package: what a text field takes unless it says otherwise.
struct TextStyle {
    float size = 24;
    int weight = 400;
    engine::Colour colour;
    std::string align = "left";
};

/// One UI package: a hand-written XML file "UI/<name>.xml" of components, pictures, colours and text styles, whose
/// items are made by URL, "ui://<name>/<item>". Colours and styles of "Common" serve every package.
class Package {
public:
    using Factory = std::function<engine::Ref<Component>()>;
    /// Makes an object from an element of a component; the object's own attributes are read by `Object::setUp`.
    using Builder = std::function<engine::Ref<Object>(Element& element)>;

    /// Loads "UI/Common" or the like once; null, with an error naming the file and line, when it is malformed.
    static Package* addPackage(const std::string& path);
    static Package* getByName(const std::string& name);
    /// Every item of that URL made from now on is made by `factory`, so a game class stands behind it.
    static void setExtension(const std::string& url, Factory factory);
    /// Adds what an element tag makes, such as "text" or "list".
    static void registerBuilder(const std::string& tag, Builder builder);
    /// Adds a kind of component that an item can be, as in `extends="button"`.
    static void registerKind(const std::string& kind, Factory factory);

    /// A new object of the item, or null with a warning when there is none.
    static engine::Ref<Object> createObject(const std::string& package, const std::string& item);
    static engine::Ref<Object> createObjectFromURL(const std::string& url);

    ~Package();
    const std::string& name() const { return _name; }
    const std::string& file() const { return _file; }
    std::optional<engine::Colour> colour(const std::string& name) const;
    std::optional<TextStyle> style(const std::string& name) const;
    /// The picture of an image item, as a resource name, and its nine-slice edges (left, top, right, bottom).
    struct Picture {
        std::string path;
        std::optional<engine::Rect> nine;
    };
    std::optional<Picture> picture(const std::string& item) const;

    /// Builds the children, controllers and transitions of `item` into `component`; the runtime's own use.
    void construct(const std::string& item, Component& component) const;
    /// Builds one element of a component's body.
    engine::Ref<Object> buildChild(Element& element) const;

private:
    Package() = default;
    bool load(const std::string& path, const std::string& bytes);
    bool readDefinitions();

    std::string _name;
    std::string _file;
    std::unique_ptr<tinyxml2::XMLDocument> _document;
    std::map<std::string, const tinyxml2::XMLElement*, std::less<>> _components;
    std::map<std::string, Picture, std::less<>> _pictures;
    std::map<std::string, engine::Colour, std::less<>> _colours;
    std::map<std::string, TextStyle, std::less<>> _styles;
};

} // namespace ui
