#pragma once

#include "ui/Component.h"

namespace ui {

/// A component whose child "bar" grows with the value, from nothing to its full width, or from the bottom to its
/// full height when it is taller than wide; its child "title", if it has one, shows the percentage. Values outside
/// 0 to the maximum are drawn as the nearer end, and a maximum of 0 or less shows an empty bar.
class ProgressBar : public Component {
public:
    static engine::Ref<ProgressBar> create();

    void onConstruct() override;

    double getValue() const { return _value; }
    void setValue(double value);
    double getMax() const { return _max; }
    void setMax(double max);
    /// From 0 to 1, as drawn.
    double getFraction() const;

    void setSize(engine::Size size) override;

private:
    void update();

    double _value = 0;
    double _max = 100;
    engine::WeakRef<Object> _bar;
    engine::Rect _full;
};

} // namespace ui
