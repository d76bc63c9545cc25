#pragma once

namespace engine {
class Object;
} // namespace engine

namespace ui {
class Button;
class Component;
class Loader;
class Object;
} // namespace ui

/// The player's profile at the head of a screen, as the player data holds it: the banner, the avatar in its frame,
/// the flag and the name. Its screen binds the header's children and has it observe the notifications that the
/// profile editor posts after each choice; each part is then read again. What the screen does with a touch on the
/// avatar, the flag or the name stays the screen's own.
class ProfileHeader {
public:
    /// Finds in `header` the loader "m_banner", the button "m_head" with its loaders "frame" and "icon.icon", the
    /// button "m_country" and the text "title" of "m_name", and fills them.
    void bind(ui::Component& header);
    /// Refreshes on the five profile notifications, observed for `owner`, which stops them when it goes.
    void observe(const engine::Object* owner);

    ui::Button* head() const { return _head; }
    ui::Button* country() const { return _country; }
    ui::Component* name() const { return _nameBox; }

    void showAvatar();
    void showFrame();
    void showBanner();
    void showNickName();
    void showCountry();

private:
    ui::Loader* _banner = nullptr;
    ui::Button* _head = nullptr;
    ui::Loader* _frame = nullptr;
    ui::Loader* _avatar = nullptr;
    ui::Button* _country = nullptr;
    ui::Component* _nameBox = nullptr;
    ui::Object* _name = nullptr;
};
