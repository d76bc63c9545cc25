#pragma once

#include "ui/Component.h"

#include "engine/Input.h"

#include <map>

namespace engine {
class Scene;
}

namespace ui {

/// The UI of one scene, in front of the scene's own nodes. It routes the scene's touches: the front-most touchable
/// object gets a touch, and its begin bubbles up through its parents; the objects that listen along the way get its
/// moves and its end, and a click goes to the nearest that handles clicks, if the touch ends on the object where
/// it began and nothing took it for a drag.
class Root : public Component {
public:
    /// Makes the root of `scene` and adds it there.
    static engine::Ref<Root> create(engine::Scene& scene, int order = 1000);
    /// The root of the scene being built, if one is, or else of the running scene; null when neither has one.
    static Root* current();
    /// Of that scene; null when it has none.
    static Root* of(const engine::Scene* scene);

    /// While a scene is being built, `current` gives its root.
    class Building {
    public:
        explicit Building(Root* root);
        ~Building();
        Building(const Building&) = delete;
        Building& operator=(const Building&) = delete;

    private:
        Root* _previous;
    };

    void onEnter() override;

    /// The touch ends without a click, as when a list takes it for a drag.
    void cancelClick(int touchId);
    /// `taker` alone hears the rest of the touch, as when a list takes it for a drag: no click comes of it, and
    /// every other object that listens to it gets its end now, so that a row or button pressed under it lets go.
    void takeTouch(int touchId, Object& taker, engine::Vec2 point);
    /// Whether that touch is down and will end without a click; a button then stops looking pressed.
    bool isClickCancelled(int touchId) const;
    bool isDown(int touchId) const { return _touches.contains(touchId); }

private:
    struct Down {
        engine::WeakRef<Object> target;
        std::vector<engine::WeakRef<Object>> listeners;
        bool clickCancelled = false;
    };

    bool began(const engine::Touch& touch);
    void moved(const engine::Touch& touch);
    void ended(const engine::Touch& touch, bool cancelled);
    bool wheel(engine::Vec2 point, engine::Vec2 delta);
    Event eventFor(Object& sender, Object* target, const engine::Touch& touch) const;
    bool listens(int touchId, const Object& object) const;

    static Root* _building;
    std::map<int, Down> _touches;
};

} // namespace ui
