#pragma once

#include "desktop/Options.h"

#include "game/platform/HostSettings.h"

#include <string>
#include <vector>

namespace desktop {

/// The folders that resources are searched in: `chosen`, unless it is empty, before those the build made.
std::vector<std::string> resourceFolders(const std::string& chosen);
/// Whether one of `folders` holds the built resources; none does where they were never built.
bool holdsResources(const std::vector<std::string>& folders);

/// The settings that the desktop gives the game: the player's, and for each one left empty the desktop's own. The
/// song host and the world-time host are then the desktop's local services, and the terms and privacy pages are
/// those among the resources.
HostSettings hostSettings(const Options& options, const std::vector<std::string>& resourceFolders);

/// The "file://" address of the resource `name` in the first of `folders` that has it; empty when none does.
std::string resourcePageUrl(const std::vector<std::string>& folders, const std::string& name);

} // namespace desktop
