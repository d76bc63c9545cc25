/*
 * Ties names to the code that makes each thing: six go to the static `build` functions of their
 * classes, while "button" and "progress" go to factories that create a component on each call and
 * hand it back as a `Component`.
 */
#include "ui/Widgets.h"

#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/List.h"
#include "ui/Loader.h"
#include "ui/Package.h"
#include "ui/ProgressBar.h"
#include "ui/Shape.h"
#include "ui/TextField.h"
#include "ui/TextInput.h"

namespace ui {

void registerStandardWidgets() {
    Package::registerBuilder("image", &Image::build);
    Package::registerBuilder("loader", &Loader::build);
    Package::registerBuilder("shape", &Shape::build);
    Package::registerBuilder("text", &TextField::build);
    Package::registerBuilder("input", &TextInput::build);
    Package::registerBuilder("list", &List::build);
    Package::registerKind("button", [] { return engine::Ref<Component>(Button::create()); });
    Package::registerKind("progress", [] { return engine::Ref<Component>(ProgressBar::create()); });
}

} // namespace ui
