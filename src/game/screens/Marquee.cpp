#include "game/screens/Marquee.h"

#include "ui/TextField.h"
#include "ui/Tween.h"

namespace {

constexpr float scrollSeconds = 5.0f;
constexpr float firstDelay = 1.5f;
/// Wide enough for any title, so that the text is measured whole before the field takes its width.
constexpr float measuringWidth = 4000;

} // namespace

void showMarquee(ui::TextField& field, const std::string& text, engine::Vec2 home, float limit, float shown) {
    ui::Tween::kill(&field);
    field.setSize({measuringWidth, field.getHeight()});
    field.setText(text);
    const float width = field.getMetrics().size.width;
    field.setSize({width, field.getHeight()});
    field.setXY(home);
    if (width <= limit)
        return;
    const engine::Vec2 end{home.x - (width - shown), home.y};
    ui::Tween::to(&field, ui::TweenProperty::XY, home, end, scrollSeconds)
        ->setDelay(firstDelay)
        ->setRepeat(ui::Tween::forever);
}
