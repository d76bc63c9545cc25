#include "desktop/HostSetup.h"

#include "desktop/LocalSongNetwork.h"
#include "desktop/WorldTimeNetwork.h"

#include "engine/Downloader.h"

#include <filesystem>

namespace desktop {
namespace {

constexpr char termsPage[] = "pages/terms.html";
constexpr char privacyPage[] = "pages/privacy.html";

} // namespace

std::string resourcePageUrl(const std::vector<std::string>& folders, const std::string& name) {
    for (const std::string& folder : folders) {
        const std::filesystem::path file = std::filesystem::path(folder) / name;
        if (std::filesystem::is_regular_file(file))
            return "file://" +
                   engine::percentEncoded(std::filesystem::absolute(file).lexically_normal().string(), true);
    }
    return {};
}

HostSettings hostSettings(const Options& options, const std::vector<std::string>& resourceFolders) {
    HostSettings settings;
    settings.songHost = options.songHost.empty() ? LocalSongNetwork::localHost : options.songHost;
    settings.worldTimeHost = options.worldTimeHost.empty() ? WorldTimeNetwork::localHost : options.worldTimeHost;
    settings.termsUrl = options.termsUrl.empty() ? resourcePageUrl(resourceFolders, termsPage) : options.termsUrl;
    settings.privacyUrl =
        options.privacyUrl.empty() ? resourcePageUrl(resourceFolders, privacyPage) : options.privacyUrl;
    return settings;
}

} // namespace desktop
