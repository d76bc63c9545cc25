#pragma once

#include "LoopbackServer.h"
#include "Scratch.h"

#include <string>

/// The loopback HTTPS server of https_server.py, with a certificate authority of its own made for this run. It stops
/// and its files go with the object.
class TestHttpsServer {
public:
    /// `songs`, when given, is a folder laid out as a song host's, whose files it serves too.
    explicit TestHttpsServer(const std::string& songs = {});
    TestHttpsServer(const TestHttpsServer&) = delete;
    TestHttpsServer& operator=(const TestHttpsServer&) = delete;

    std::string url(const std::string& path) const;
    /// The certificate file that a client must trust to accept this server.
    std::string authority() const { return (_folder.path / "ca.pem").string(); }

    /// Byte i of every body that the server sends.
    static char bodyByte(size_t i) { return static_cast<char>((i * 7) % 251); }

private:
    support::ScratchFolder _folder{"https"};
    support::LoopbackServer _server;
};
