#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace desktop {

/// The path of `url` when it lies below `host` ("https://name"): empty for the host itself, else from its "/".
/// None for any other address, such as one whose host name only begins like it.
inline std::optional<std::string> pathBelow(const std::string& url, std::string_view host) {
    if (!url.starts_with(host) || (url.size() > host.size() && url[host.size()] != '/'))
        return std::nullopt;
    return url.substr(host.size());
}

} // namespace desktop
