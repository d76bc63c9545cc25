/*
 * Builds no transition: build gives null, and play and stop do nothing.
 */
#include "ui/Transition.h"
namespace ui {
engine::Ref<Transition> Transition::build(Element&, Component&) {
    return nullptr;
}
void Transition::play(int, float, std::function<void()>) {}
void Transition::stop(bool) {}
} // namespace ui
