/*
 * Reads packages of UI items from XML and builds object trees from them on demand. addPackage
 * parses a file once and keeps its colours, styles and pictures by value, but its components as
 * pointers into the parsed document. createObject picks the class for a component and construct
 * fills it; buildChild makes the children and comes back to createObject for nested components.
 * Creating an item never loads its package, so the package has to be added first.
 */
#include "ui/Package.h"

#include "ui/Element.h"
#include "ui/Root.h"
#include "ui/Transition.h"
#include "ui/Widgets.h"

#include "engine/Engine.h"
#include "engine/Singletons.h"

#include <tinyxml2.h>

#include <algorithm>
#include <sstream>

namespace ui {
namespace {

/// What the runtime can make; it lasts as long as the process.
struct Makers {
    // Builders go by the tag of an element and read it themselves; kinds go by the word in
    // "extends" and make an empty component for construct to fill.
    std::map<std::string, Package::Builder, std::less<>> builders;
    std::map<std::string, Package::Factory, std::less<>> kinds;
};

Makers& makers() {
    static Makers made = [] {
        Makers fresh;
        return fresh;
    }();
    static bool registered = false;
    if (!registered) {
        // Set before registering, because registerBuilder and registerKind come back to makers():
        // the inner call then returns the tables instead of registering again. For the same reason
        // the registering stays out of the initialiser of `made`, which must not be entered twice.
        registered = true;
        registerStandardWidgets();
    }
    return made;
}

/// The packages and bindings of one run of the game.
struct Registry {
    std::map<std::string, std::unique_ptr<Package>, std::less<>> packages;
    // Keyed by the full URL of a component, so an extension affects that one item.
    std::map<std::string, Package::Factory, std::less<>> extensions;
    /// The items being made, outermost first, to catch an item that contains itself.
    std::vector<std::string> making;
};

Registry& registry() {
    return *engine::single<Registry>();
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, separator))
        if (!part.empty())
            parts.push_back(part);
    return parts;
}

} // namespace

Package::~Package() = default;

Package* Package::addPackage(const std::string& path) {
    // "ui/Common" gives "Common"; without a slash, rfind returns npos, and adding 1 wraps to 0,
    // which takes the whole path. The package is stored under the name in its XML, so the two must
    // agree for a second call to find it.
    const std::string name = path.substr(path.rfind('/') + 1);
    if (Package* known = getByName(name))
        return known;
    const std::string file = path + ".xml";
    const std::optional<std::string> bytes = engine::Engine::instance().files().read(file);
    if (!bytes) {
        engine::log::warning("Missing UI package " + file);
        return nullptr;
    }
    std::unique_ptr<Package> package(new Package());
    if (!package->load(file, *bytes))
        return nullptr;
    // The plain pointer is taken while the unique_ptr still holds the package; it stays good for
    // as long as the registry keeps that entry.
    Package* added = package.get();
    registry().packages[package->_name] = std::move(package);
    return added;
}

Package* Package::getByName(const std::string& name) {
    const auto found = registry().packages.find(name);
    return found == registry().packages.end() ? nullptr : found->second.get();
}

void Package::setExtension(const std::string& url, Factory factory) {
    registry().extensions[url] = std::move(factory);
}

void Package::registerBuilder(const std::string& tag, Builder builder) {
    makers().builders[tag] = std::move(builder);
}

void Package::registerKind(const std::string& kind, Factory factory) {
    makers().kinds[kind] = std::move(factory);
}

bool Package::load(const std::string& path, const std::string& bytes) {
    _file = path;
    // Has to live as long as the package, since the components point into it.
    _document = std::make_unique<tinyxml2::XMLDocument>();
    if (_document->Parse(bytes.data(), bytes.size()) != tinyxml2::XML_SUCCESS) {
        engine::log::error(path + ":" + std::to_string(_document->ErrorLineNum()) + ": " + _document->ErrorStr());
        return false;
    }
    const tinyxml2::XMLElement* root = _document->RootElement();
    if (!root || std::string(root->Name()) != "package" || !root->Attribute("name")) {
        engine::log::error(path + ":1: a package file holds one <package name=\"...\">");
        return false;
    }
    _name = root->Attribute("name");
    return readDefinitions();
}

bool Package::readDefinitions() {
    // A bad item does not end the loop, so one pass reports the faults of the whole file; the
    // package is refused at the end all the same.
    bool sound = true;
    for (const tinyxml2::XMLElement* item = _document->RootElement()->FirstChildElement(); item;
         item = item->NextSiblingElement()) {
        Element element(*item, *this);
        const std::optional<std::string> name = element.text("name");
        if (!name) {
            element.fault("an item needs a name");
            sound = false;
            continue;
        }
        if (element.tag() == "component") {
            // Only the pointer is stored, so a component's faults come up when it is made, not
            // when the package loads.
            _components[*name] = item;
            continue; // read whole each time one is made
        }
        if (element.tag() == "colour") {
            if (auto value = element.colour("value"))
                _colours[*name] = *value;
        } else if (element.tag() == "style") {
            TextStyle style;
            // An attribute left out keeps the default of TextStyle.
            style.size = element.number("size", style.size);
            style.weight = element.integer("weight", style.weight);
            style.colour = element.colour("colour").value_or(style.colour);
            style.align = element.text("align", style.align);
            _styles[*name] = style;
        } else if (element.tag() == "picture") {
            _pictures[*name] = {element.text("src", ""), element.box("nine")};
        } else {
            element.fault("unknown item");
            sound = false;
            continue;
        }
        // With &= the check runs even when an earlier item has failed, so later items are still
        // reported.
        sound &= element.checkAllRead();
    }
    return sound;
}

std::optional<engine::Colour> Package::colour(const std::string& name) const {
    if (const auto found = _colours.find(name); found != _colours.end())
        return found->second;
    // A name not found here is looked up in the package "Common". That package does not ask
    // itself, which would recurse without end for an unknown name.
    const Package* common = _name == "Common" ? nullptr : getByName("Common");
    return common ? common->colour(name) : std::nullopt;
}

std::optional<TextStyle> Package::style(const std::string& name) const {
    if (const auto found = _styles.find(name); found != _styles.end())
        return found->second;
    const Package* common = _name == "Common" ? nullptr : getByName("Common");
    return common ? common->style(name) : std::nullopt;
}

std::optional<Package::Picture> Package::picture(const std::string& item) const {
    // Pictures have no such fallback: only this package is searched.
    const auto found = _pictures.find(item);
    return found == _pictures.end() ? std::nullopt : std::optional<Picture>(found->second);
}

engine::Ref<Object> Package::createObjectFromURL(const std::string& url) {
    constexpr std::string_view scheme = "ui://";
    const size_t slash = url.find('/', scheme.size());
    if (!url.starts_with(scheme) || slash == std::string::npos) {
        engine::log::warning("Not a UI item: " + url);
        return nullptr;
    }
    return createObject(url.substr(scheme.size(), slash - scheme.size()), url.substr(slash + 1));
}

engine::Ref<Object> Package::createObject(const std::string& packageName, const std::string& item) {
    const Package* package = getByName(packageName);
    const std::string url = "ui://" + packageName + "/" + item;
    const auto definition = package ? package->_components.find(item) : decltype(Package::_components)::iterator{};
    // A null package is tested first, so the empty iterator made for that case is never compared.
    if (!package || definition == package->_components.end()) {
        engine::log::warning("Missing UI item " + url);
        return nullptr;
    }
    Registry& known = registry();
    // Nested components are built whole, so an item that contains itself would never end. If A
    // uses B and B uses A, the list holds A and B when A is asked for again, and that inner one
    // comes back null.
    if (std::ranges::find(known.making, url) != known.making.end()) {
        Element(*definition->second, *package).fault("the component '" + item + "' contains itself");
        return nullptr;
    }
    engine::Ref<Component> component;
    // A class bound to this URL goes before the kind in "extends", and a plain Component is the
    // last resort.
    if (const auto extension = known.extensions.find(url); extension != known.extensions.end()) {
        component = extension->second();
    } else if (const char* kind = definition->second->Attribute("extends")) {
        const auto maker = makers().kinds.find(kind);
        if (maker == makers().kinds.end()) {
            Element(*definition->second, *package).fault(std::string("unknown kind '") + kind + "'");
            return nullptr;
        }
        component = maker->second();
    } else {
        component = Component::create();
    }
    component->setResourceURL(url);
    known.making.push_back(url);
    package->construct(item, *component);
    // Taken off before onConstruct, so code there may make another object of the same item without
    // being reported as a loop.
    registry().making.pop_back();
    component->onConstruct();
    return component;
}

void Package::construct(const std::string& item, Component& component) const {
    Element element(*_components.at(item), *this);
    // Both are read only to mark them as used, as checkAllRead would report them otherwise.
    element.text("name");
    element.text("extends");
    component.setName(item);
    // The size is set before there are children, so it does not count as growth of their parent:
    // their boxes are written for this size.
    if (auto size = element.pair("size"))
        component.setSize({size->x, size->y});
    if (auto pivot = element.pair("pivot"))
        component.setPivot(*pivot);
    component.setOpaque(element.flag("opaque", false));
    component.setClipping(element.flag("clip", false));
    element.checkAllRead();

    std::vector<Element> transitions;
    for (Element& child : element.children()) {
        if (child.tag() == "controller") {
            const std::string name = child.text("name", "");
            // Without "pages" a controller gets two, "0" and "1".
            component.addController(name, split(child.text("pages", "0,1"), ','));
            child.checkAllRead();
        } else if (child.tag() == "transition") {
            // Held back until the loop is over, so a transition is built against a component with
            // all its children, wherever it stands in the file.
            transitions.push_back(child);
        } else if (engine::Ref<Object> built = buildChild(child)) {
            component.addChild(built, built->getSortingOrder());
        }
    }
    for (Element& transition : transitions)
        if (engine::Ref<Transition> made = Transition::build(transition, component))
            component.addTransition(made);
    // Applied last, when the children and their gears are in place; earlier, a child added
    // afterwards would miss its first page. Other controllers are not applied here.
    for (const char* name : {"c1", "button"})
        if (Controller* controller = component.getController(name))
            controller->apply();
}

engine::Ref<Object> Package::buildChild(Element& element) const {
    engine::Ref<Object> object;
    if (element.tag() == "use") {
        const std::string source = element.text("src", "");
        // "row" names a component of this package, "Common/row" one of another.
        const size_t slash = source.find('/');
        object = slash == std::string::npos ? createObject(_name, source)
                                            : createObject(source.substr(0, slash), source.substr(slash + 1));
        if (!object)
            element.fault("cannot make '" + source + "'");
    } else if (const auto builder = makers().builders.find(element.tag()); builder != makers().builders.end()) {
        object = builder->second(element);
    } else {
        element.fault("unknown element");
        return nullptr;
    }
    // The caller skips a null child and goes on with the rest of the component.
    if (!object)
        return nullptr;
    // Comes after the object is complete, so the attributes of this use override its own. A
    // component written 100 wide and used at 160 passes a growth of 60 to its children, and one
    // pinned right moves by 60.
    object->setUp(element);
    if (auto* component = dynamic_cast<Component*>(object.get()))
        component->readInstance(element);
    for (Element& child : element.children()) {
        if (child.tag() != "when") {
            child.fault("only <when> may stand inside an element of a component");
            continue;
        }
        Gear gear;
        gear.controller = child.text("controller", "c1");
        gear.page = child.integer("page", 0);
        // flag gives a value even for a missing attribute, so has is asked first. Otherwise every
        // gear would claim the visibility and reset it on a change of page.
        gear.visible = child.has("visible") ? std::optional<bool>(child.flag("visible", true)) : std::nullopt;
        gear.box = child.box("box");
        gear.colour = child.colour("colour");
        gear.text = child.text("text");
        gear.icon = child.text("icon");
        child.checkAllRead();
        object->addGear(std::move(gear));
    }
    // Last, because the builder, setUp and readInstance each read their share of the attributes;
    // an earlier check would report those still to be read.
    element.checkAllRead();
    return object;
}

} // namespace ui
