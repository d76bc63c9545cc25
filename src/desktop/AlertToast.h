#pragma once

#include "ui/Component.h"

namespace desktop {

/// A short message of the host, in the shared toast strip at the top of the window: it slides in, stays two
/// seconds, slides out and removes itself.
class AlertToast : public ui::Component {
public:
    static constexpr float shownSeconds = 2;

    /// As wide as `width` design pixels; null, with a warning, when the shared look has no strip.
    static engine::Ref<AlertToast> create(float width, const std::string& text);

private:
    bool build(float width, const std::string& text);

    engine::Ref<ui::Component> _view;
};

} // namespace desktop
