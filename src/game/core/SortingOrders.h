#pragma once

/// Where popups stand on a scene's UI root: in front of every page and bar of the scene.
inline constexpr int popupOrder = 9999;
/// The overlays that must cover even the popups, such as the no-network toast and the reward flights.
inline constexpr int overlayOrder = 10000;
