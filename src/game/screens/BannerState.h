#pragma once

/// The ad banner as every screen shares it: a scene says whether it wants the banner, a popup shows it while it is
/// open, and a popup that closes gives the scene back what it asked for.
namespace bannerState {

/// The running scene wants the banner shown or hidden, until the next scene says otherwise; it is so at once.
void setForScene(bool shown);
/// A popup has opened: the banner shows, whatever the scene wants.
void showForPopup();
/// A popup has closed: the banner is as the scene wants it.
void restoreForScene();

} // namespace bannerState
