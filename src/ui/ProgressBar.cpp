/*
 * Draws a fraction by resizing one child. `update` cuts the bar's box from `_full`, its box at
 * 100%, and not from the current one, so repeated changes never add up.
 */
#include "ui/ProgressBar.h"

#include <algorithm>
#include <cmath>

namespace ui {

engine::Ref<ProgressBar> ProgressBar::create() {
    return engine::make<ProgressBar>();
}

void ProgressBar::onConstruct() {
    Object* bar = optionalChild<Object>("bar");
    _bar = bar;
    if (bar)
        _full = bar->getBox();
    update();
}

void ProgressBar::setValue(double value) {
    _value = value;
    update();
}

void ProgressBar::setMax(double max) {
    _max = max;
    update();
}

double ProgressBar::getFraction() const {
    // Negated so that a NaN maximum also gives 0; an infinite value gives 0 too.
    if (!(_max > 0) || !std::isfinite(_value))
        return 0;
    return std::clamp(_value / _max, 0.0, 1.0);
}

void ProgressBar::setSize(engine::Size size) {
    // The bar follows the new size from its full box, as it was built, not from how far it is filled.
    Object* bar = _bar.get();
    if (bar)
        bar->setBox(_full);
    Component::setSize(size);
    if (bar) {
        _full = bar->getBox();
        update();
    }
}

void ProgressBar::update() {
    const double fraction = getFraction();
    if (Object* bar = _bar.get()) {
        engine::Rect box = _full;
        if (_full.height > _full.width) {
            box.height = static_cast<float>(_full.height * fraction);
            // Holds the bottom edge still: y 10 and height 100 at 25% become y 85 and height 25.
            box.y = _full.bottom() - box.height;
        } else {
            box.width = static_cast<float>(_full.width * fraction);
        }
        bar->setBox(box);
    }
    // 29 of 100 computes as 28.999999999999996, which the small addend lifts back to 29.
    if (Object* title = optionalChild<Object>("title"))
        title->setText(engine::format("%d%%", static_cast<int>(std::floor(fraction * 100 + 1e-9))));
}

} // namespace ui
