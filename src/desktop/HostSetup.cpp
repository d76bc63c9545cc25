/*
 * Builds the list of resource folders and, from that list and the player's options, the hosts and
 * page addresses that the game is given. The list is made first and passed on; searches for a page
 * go through it in order, so a file in the chosen folder hides the same one in a later folder.
 */
#include "desktop/HostSetup.h"

#include "desktop/LocalSongNetwork.h"
#include "desktop/WorldTimeNetwork.h"

#include "engine/Downloader.h"

#include <algorithm>
#include <filesystem>

namespace desktop {
namespace {

constexpr char termsPage[] = "pages/terms.html";
constexpr char privacyPage[] = "pages/privacy.html";
/// A resource that every build has.
constexpr char landmark[] = "bg/loading_bg.png";

} // namespace

std::vector<std::string> resourceFolders(const std::string& chosen) {
    std::vector<std::string> folders;
    if (!chosen.empty())
        folders.push_back(chosen);
    folders.push_back(VELMORA_RESOURCES);
    return folders;
}

bool holdsResources(const std::vector<std::string>& folders) {
    // An empty list gives false.
    return std::ranges::any_of(folders, [](const std::string& folder) {
        return std::filesystem::exists(std::filesystem::path(folder) / landmark);
    });
}

std::string resourcePageUrl(const std::vector<std::string>& folders, const std::string& name) {
    for (const std::string& folder : folders) {
        const std::filesystem::path file = std::filesystem::path(folder) / name;
        // A directory of that name does not count, and the search goes on to the next folder.
        if (std::filesystem::is_regular_file(file))
            return "file://" +
                   engine::percentEncoded(std::filesystem::absolute(file).lexically_normal().string(), true);
    }
    return {};
}

HostSettings hostSettings(const Options& options, const std::vector<std::string>& resourceFolders) {
    HostSettings settings;
    // Each setting falls back by itself: naming a song host leaves the other three at their local
    // values. A page that no folder has stays an empty address.
    settings.songHost = options.songHost.empty() ? LocalSongNetwork::localHost : options.songHost;
    settings.worldTimeHost = options.worldTimeHost.empty() ? WorldTimeNetwork::localHost : options.worldTimeHost;
    settings.termsUrl = options.termsUrl.empty() ? resourcePageUrl(resourceFolders, termsPage) : options.termsUrl;
    settings.privacyUrl =
        options.privacyUrl.empty() ? resourcePageUrl(resourceFolders, privacyPage) : options.privacyUrl;
    return settings;
}

} // namespace desktop
