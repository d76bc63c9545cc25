#pragma once

namespace ui {

/// Teaches the packages every element and kind of component that the runtime has; called once, on first use.
void registerStandardWidgets();

} // namespace ui
