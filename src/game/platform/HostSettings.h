#pragma once

#include <string>

/// Addresses that belong to where the game is deployed rather than to the game, so the host gives them: it fills
/// them before it starts the engine, and they last as long as the process. None is built in; an empty one means
/// that service is not there, and what needs it fails as it would without a network.
struct HostSettings {
    /// The content-delivery host of song audio, as in "https://songs.example.net"; files are under "/mp3/".
    std::string songHost;
    /// The world-time service, as in "https://time.example.net".
    std::string worldTimeHost;
    /// The pages of the terms of service and of the privacy policy.
    std::string termsUrl;
    std::string privacyUrl;

    static HostSettings& current();
};
