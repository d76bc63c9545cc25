#include "desktop/LocalSongNetwork.h"

#include "desktop/HostPath.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fstream>
#include <system_error>
#include <utility>

namespace desktop {

namespace fs = std::filesystem;

/// One download from the folder: the whole file is known at the start, and a piece of it is written on each step.
class LocalSongNetwork::Transfer {
public:
    Transfer(fs::path source, std::string target, engine::DownloadCallbacks callbacks)
        : _source(std::move(source)), _target(std::move(target)), _part(_target + ".part"),
          _callbacks(std::move(callbacks)) {}

    ~Transfer() {
        if (!_finished) {
            std::error_code ignored;
            fs::remove(_part, ignored);
        }
    }

    /// Moves the transfer on by one piece; true once it has ended, after its last callback.
    bool step() {
        if (!_input.is_open() && !open())
            return true;
        std::string piece(static_cast<size_t>(std::min(_pieceSize, _size - _sent)), '\0');
        const auto length = static_cast<std::streamsize>(piece.size());
        if (!_input.read(piece.data(), length) || !_output.write(piece.data(), length))
            return fail({engine::DownloadError::File, errno ? errno : EIO, "Cannot copy " + _source.string()});
        _sent += length;
        if (_callbacks.onProgress)
            _callbacks.onProgress(_sent, _size);
        return _sent < _size ? false : finish();
    }

private:
    /// False, after the error callback, when the file cannot be served.
    bool open() {
        std::error_code error;
        const auto size = fs::file_size(_source, error);
        if (error)
            return !fail(
                {engine::DownloadError::HttpStatus, 404, "The song host has no " + _source.filename().string()});
        _size = static_cast<int64_t>(size);
        _pieceSize = std::max<int64_t>(1, (_size + pieces - 1) / pieces);
        _input.open(_source, std::ios::binary);
        _output.open(_part, std::ios::binary | std::ios::trunc);
        if (!_input || !_output)
            return !fail({engine::DownloadError::File, errno ? errno : EIO, "Cannot write " + _target});
        return true;
    }

    bool finish() {
        _output.close();
        std::error_code error;
        if (_output)
            fs::rename(_part, _target, error);
        else
            error = std::make_error_code(std::errc::io_error);
        if (error)
            return fail({engine::DownloadError::File, error.value(), "Cannot write " + _target});
        _finished = true;
        if (_callbacks.onSuccess)
            _callbacks.onSuccess();
        return true;
    }

    /// Ends the transfer with the error callback; always true, the transfer has ended.
    bool fail(const engine::DownloadError& failure) {
        _input.close();
        _output.close();
        if (_callbacks.onError)
            _callbacks.onError(failure);
        return true;
    }

    fs::path _source;
    std::string _target;
    std::string _part;
    engine::DownloadCallbacks _callbacks;
    std::ifstream _input;
    std::ofstream _output;
    int64_t _size = 0;
    int64_t _sent = 0;
    int64_t _pieceSize = 1;
    bool _finished = false;
};

LocalSongNetwork::LocalSongNetwork(engine::Network& network, fs::path folder)
    : _network(network), _folder(std::move(folder)) {}

LocalSongNetwork::~LocalSongNetwork() = default;

fs::path LocalSongNetwork::servedFile(const std::string& path) const {
    constexpr std::string_view folder = "/mp3/";
    constexpr std::string_view extension = ".mp3";
    if (!path.starts_with(folder) || !path.ends_with(extension))
        return {};
    const std::string encoded = path.substr(folder.size(), path.size() - folder.size() - extension.size());
    std::string name;
    for (size_t at = 0; at < encoded.size(); ++at) {
        if (encoded[at] == '%' && at + 2 < encoded.size() &&
            std::isxdigit(static_cast<unsigned char>(encoded[at + 1])) &&
            std::isxdigit(static_cast<unsigned char>(encoded[at + 2]))) {
            name += static_cast<char>(std::stoi(encoded.substr(at + 1, 2), nullptr, 16));
            at += 2;
        } else {
            name += encoded[at];
        }
    }
    // A name is one file of the folder, never a way out of it.
    if (name.empty() || name.find_first_of(std::string("/\\\0", 3)) != std::string::npos ||
        name.find("..") != std::string::npos)
        return {};
    return _folder / "mp3" / (name + std::string(extension));
}

void LocalSongNetwork::get(const std::string& url, std::function<void(const engine::HttpReply&)> onReply) {
    if (pathBelow(url, localHost))
        _failedGets.push_back(std::move(onReply));
    else
        _network.get(url, std::move(onReply));
}

void LocalSongNetwork::download(const std::string& url, const std::string& path, engine::DownloadCallbacks callbacks) {
    const std::optional<std::string> below = pathBelow(url, localHost);
    if (!below) {
        _network.download(url, path, std::move(callbacks));
        return;
    }
    // A name that the folder cannot have gives no file, and fails as a missing one.
    _transfers.push_back(std::make_unique<Transfer>(servedFile(*below), path, std::move(callbacks)));
}

void LocalSongNetwork::poll() {
    // Only what was asked before this poll; a callback may ask again, and that waits for the next.
    std::deque<std::unique_ptr<Transfer>> due;
    due.swap(_transfers);
    std::deque<std::function<void(const engine::HttpReply&)>> gets;
    gets.swap(_failedGets);
    const uint64_t cancels = _cancels;
    while (!gets.empty() && cancels == _cancels) {
        const auto onReply = std::move(gets.front());
        gets.pop_front();
        if (onReply)
            onReply({});
    }
    while (!due.empty() && cancels == _cancels) {
        std::unique_ptr<Transfer> transfer = std::move(due.front());
        due.pop_front();
        if (!transfer->step() && cancels == _cancels)
            _transfers.push_back(std::move(transfer));
    }
    _network.poll();
}

void LocalSongNetwork::cancelAll() {
    ++_cancels;
    _transfers.clear();
    _failedGets.clear();
    _network.cancelAll();
}

} // namespace desktop
