#include "desktop/HostSetup.h"

#include "desktop/LocalSongNetwork.h"
#include "desktop/WorldTimeNetwork.h"

#include <filesystem>

namespace desktop {
namespace {

constexpr char termsPage[] = "pages/terms.html";
constexpr char privacyPage[] = "pages/privacy.html";

/// A path as the path of an address: every byte but the unreserved characters and the slashes as %XX.
std::string encodedPath(const std::string& path) {
    constexpr char digits[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char letter : path) {
        const auto byte = static_cast<unsigned char>(letter);
        const bool kept = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                          (byte >= '0' && byte <= '9') || letter == '-' || letter == '_' || letter == '.' ||
                          letter == '~' || letter == '/';
        if (kept) {
            encoded += letter;
        } else {
            encoded += '%';
            encoded += digits[byte >> 4];
            encoded += digits[byte & 0x0F];
        }
    }
    return encoded;
}

} // namespace

std::string resourcePageUrl(const std::vector<std::string>& folders, const std::string& name) {
    for (const std::string& folder : folders) {
        const std::filesystem::path file = std::filesystem::path(folder) / name;
        if (std::filesystem::is_regular_file(file))
            return "file://" + encodedPath(std::filesystem::absolute(file).lexically_normal().string());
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
