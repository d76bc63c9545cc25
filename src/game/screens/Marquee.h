#pragma once

#include "engine/Geometry.h"

#include <string>

namespace ui {
class TextField;
}

/// Shows a one-line text that may be too long for the room it is given. A text that fits `limit` stays at `home`. A
/// longer one scrolls to the left until its end shows `shown` pixels from home: from home, over 5 s, after 1.5 s,
/// then again and again from home. The text field is sized to its text, so that the room, which clips it, decides
/// what shows. Each call stops the field's earlier scrolling.
void showMarquee(ui::TextField& field, const std::string& text, engine::Vec2 home, float limit, float shown);
