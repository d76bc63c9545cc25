#include "ui/Widgets.h"

namespace ui {

void registerStandardWidgets() {}

} // namespace ui
