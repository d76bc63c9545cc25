#pragma once

// The one way from scene to scene. Only Navigation.cpp includes the scenes, so that no scene includes another and
// the data layer includes none.
namespace navigation {

/// The scene that a start of the game opens.
void openFirstScene();

} // namespace navigation
