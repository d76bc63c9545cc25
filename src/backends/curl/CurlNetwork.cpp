/*
 * Runs HTTP requests as curl easy handles on one multi handle, each paired with a Transfer that is
 * kept in _transfers under its id. Calling get or download just sets a request up; poll then moves
 * the bytes, reports progress and passes completed handles to finish, which judges the result and
 * runs the callbacks. The body of a get gathers in memory, while a download fills a temporary file
 * that commit renames into place. A request that cannot start waits in _earlyFailures for the next
 * poll. Callbacks may start or cancel requests, so shared containers are not iterated while one
 * runs.
 */
#include "backends/curl/CurlNetwork.h"

#include "engine/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <unistd.h>
#include <utility>

namespace backends {
namespace {

using engine::DownloadError;

bool isSuccess(long status) {
    return status >= 200 && status < 300;
}

// The static local makes the global initialisation run once however many networks are built, and
// the constructor calls this before curl_multi_init.
void initialiseCurlOnce() {
    static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)result;
}

DownloadError fileError(const std::string& path, int number) {
    return {DownloadError::File, number, path + ": " + std::strerror(number)};
}

/// -1 while the length is unknown.
curl_off_t contentLength(CURL* easy) {
    curl_off_t length = -1;
    curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    return length;
}

long responseStatus(CURL* easy) {
    // Stays 0 until a response arrives. Since 0 is no success, reportProgress passes over such a
    // transfer.
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    return status;
}

} // namespace

// Everything one request owns. Curl holds raw pointers to this object and to its errorText, so it
// cannot be copied and lives behind a unique_ptr: its address stays the same while ownership
// moves.
struct CurlNetwork::Transfer {
    Id id = 0;
    CURL* easy = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
    int64_t received = 0;

    std::function<void(const engine::HttpReply&)> onReply;
    std::string body;

    bool isDownload = false;
    engine::DownloadCallbacks callbacks;
    std::string path;
    std::string temporaryPath;
    std::FILE* file = nullptr;
    // The errno of a failed write, which curl's result code cannot carry; 0 means none.
    int writeError = 0;
    // The pair last passed to onProgress, by which reportProgress recognises a poll that brought
    // nothing new.
    int64_t reportedReceived = 0;
    int64_t reportedExpected = 0;

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    // The easy handle must be off the multi handle by now, as finish and cancelAll see to. A
    // temporaryPath that is still set marks a download that was not committed, so its file is
    // removed; commit clears the path after the rename.
    ~Transfer() {
        if (easy)
            curl_easy_cleanup(easy);
        if (file)
            std::fclose(file);
        if (!temporaryPath.empty())
            ::unlink(temporaryPath.c_str());
    }

    // Curl calls this for each piece of the body. CURL_WRITEFUNC_ERROR aborts the transfer with
    // CURLE_WRITE_ERROR, which failure then combines with writeError to name the file's own error.
    static size_t receive(char* data, size_t size, size_t count, void* user) {
        auto& transfer = *static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        if (transfer.file) {
            // Cleared first so that a stale errno is not taken for the cause. If fwrite sets none,
            // EIO is stored, because failure reads 0 as no write error.
            errno = 0;
            if (std::fwrite(data, 1, bytes, transfer.file) != bytes) {
                transfer.writeError = errno ? errno : EIO;
                return CURL_WRITEFUNC_ERROR;
            }
        } else {
            transfer.body.append(data, bytes);
        }
        transfer.received += static_cast<int64_t>(bytes);
        return bytes;
    }

    /// Why the transfer failed, if it did. A body shorter than its announced length is a failure, and so is a
    /// download of no bytes.
    std::optional<DownloadError> failure(CURLcode result) const {
        const long status = responseStatus(easy);
        if (result == CURLE_WRITE_ERROR && writeError)
            return fileError(path, writeError);
        // CURLOPT_FAILONERROR turns a status of 400 or more into CURLE_HTTP_RETURNED_ERROR. A 304,
        // by contrast, ends with CURLE_OK and is caught by isSuccess.
        if (result == CURLE_HTTP_RETURNED_ERROR || (result == CURLE_OK && !isSuccess(status)))
            return DownloadError{DownloadError::HttpStatus, static_cast<int>(status),
                                 engine::format("HTTP %ld", status)};
        if (result != CURLE_OK)
            return DownloadError{DownloadError::Transfer, result,
                                 errorText[0] ? errorText : curl_easy_strerror(result)};
        // Curl is not asked to decode any content encoding, so received counts the same bytes as
        // the announced length: 600 received of 1000 is a failure, while an unknown length of -1
        // skips the test.
        const curl_off_t length = contentLength(easy);
        if (length >= 0 && received != length)
            return DownloadError{DownloadError::Transfer, CURLE_PARTIAL_FILE,
                                 "The body does not have its announced length"};
        // A downloaded file of no bytes is no file, whatever the status says: it would stand in for the real one.
        if (isDownload && received == 0)
            return DownloadError{DownloadError::Transfer, CURLE_GOT_NOTHING, "The file is empty"};
        return std::nullopt;
    }

    /// Makes the whole file durable under its real name; returns `errno` when that fails.
    int commit() {
        // The data goes from stdio to the kernel and on to the disk before the rename, so the real
        // name is given only to complete contents. The file is closed even after an error, and the
        // first error is the one returned.
        int error = 0;
        if (std::fflush(file) != 0 || ::fsync(::fileno(file)) != 0)
            error = errno;
        if (std::fclose(file) != 0 && !error)
            error = errno;
        file = nullptr;
        if (!error && std::rename(temporaryPath.c_str(), path.c_str()) != 0)
            error = errno;
        if (!error)
            temporaryPath.clear();
        return error;
    }
};

CurlNetwork::CurlNetwork() : CurlNetwork(Options{}) {}

CurlNetwork::CurlNetwork(Options options) : _options(std::move(options)) {
    initialiseCurlOnce();
    _multi = curl_multi_init();
}

CurlNetwork::~CurlNetwork() {
    // Easy handles have to leave the multi handle before it is cleaned up.
    cancelAll();
    curl_multi_cleanup(_multi);
}

void CurlNetwork::get(const std::string& url, std::function<void(const engine::HttpReply&)> onReply) {
    auto transfer = std::make_unique<Transfer>();
    transfer->onReply = std::move(onReply);
    start(url, std::move(transfer));
}

void CurlNetwork::download(const std::string& url, const std::string& path, engine::DownloadCallbacks callbacks) {
    auto transfer = std::make_unique<Transfer>();
    transfer->isDownload = true;
    transfer->callbacks = std::move(callbacks);
    transfer->path = path;
    // Being in the same directory, the file can be renamed within one file system, replacing an
    // older one in a single step. mkstemp overwrites the six X in place with the name it chose.
    std::string temporaryPath = path + ".part-XXXXXX";
    const int descriptor = ::mkstemp(temporaryPath.data());
    if (descriptor < 0)
        return failEarly(std::move(transfer), fileError(path, errno));
    // Set only once the file exists, since the destructor unlinks whatever is named here.
    transfer->temporaryPath = temporaryPath;
    transfer->file = ::fdopen(descriptor, "wb");
    if (!transfer->file) {
        // Saved because close may change errno. The descriptor is closed by hand, as the
        // destructor knows only the FILE.
        const int error = errno;
        ::close(descriptor);
        return failEarly(std::move(transfer), fileError(path, error));
    }
    start(url, std::move(transfer));
}

void CurlNetwork::start(const std::string& url, std::unique_ptr<Transfer> transfer) {
    CURL* easy = curl_easy_init();
    if (!easy)
        return failEarly(std::move(transfer), {DownloadError::Transfer, CURLE_FAILED_INIT, "No transfer handle"});
    transfer->easy = easy;
    transfer->id = _nextId++;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    // finish reads this pointer back to learn the transfer's id.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::receive);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, _options.stallSeconds);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, _options.stallSeconds);
    if (!_options.caBundle.empty()) {
        curl_easy_setopt(easy, CURLOPT_CAINFO, _options.caBundle.c_str());
        // Without this, curl's default certificate directory could be trusted beside the bundle.
        curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    }
    if (curl_multi_add_handle(_multi, easy) != CURLM_OK)
        return failEarly(std::move(transfer), {DownloadError::Transfer, CURLE_FAILED_INIT, "Cannot start a transfer"});
    const Id id = transfer->id;
    _transfers.emplace(id, std::move(transfer));
}

void CurlNetwork::failEarly(std::unique_ptr<Transfer> transfer, const DownloadError& error) {
    // The closure keeps only the callback and, for a download, the error. The transfer itself dies
    // when this returns, so a temporary file is gone before the callback runs, and no callback
    // runs inside get or download.
    if (transfer->isDownload)
        _earlyFailures.push_back([onError = std::move(transfer->callbacks.onError), error] {
            if (onError)
                onError(error);
        });
    else
        _earlyFailures.push_back([onReply = std::move(transfer->onReply)] {
            if (onReply)
                onReply({});
        });
}

void CurlNetwork::poll() {
    deliverEarlyFailures();
    int running = 0;
    curl_multi_perform(_multi, &running);
    // Progress comes before the completed messages, so a download that ends in this poll still
    // reports its last byte count before onSuccess.
    reportProgress();
    int waiting = 0;
    // Removing a handle also removes its message, so a transfer cancelled by a callback is not read here.
    while (CURLMsg* message = curl_multi_info_read(_multi, &waiting))
        if (message->msg == CURLMSG_DONE)
            finish(message->easy_handle, message->data.result);
}

void CurlNetwork::deliverEarlyFailures() {
    // Taken out of the member first, so a callback whose new request also fails adds to a fresh
    // list for the next poll instead of changing the one being walked. cancelAll cannot reach this
    // local list; the changed count stops the loop.
    const auto failures = std::exchange(_earlyFailures, {});
    const uint64_t cancels = _cancels;
    for (const auto& fail : failures) {
        if (_cancels != cancels)
            return;
        fail();
    }
}

void CurlNetwork::reportProgress() {
    // Ids are collected first because a callback may add or cancel transfers, which would
    // invalidate an iterator into the map. Each is looked up again before use.
    std::vector<Id> downloads;
    for (const auto& [id, transfer] : _transfers)
        if (transfer->isDownload)
            downloads.push_back(id);
    for (const Id id : downloads) {
        const auto found = _transfers.find(id);
        if (found == _transfers.end())
            continue;
        Transfer& transfer = *found->second;
        // An error page or a redirection says nothing of the file's length.
        if (!isSuccess(responseStatus(transfer.easy)))
            continue;
        // An unknown length, -1, is reported as 0.
        const int64_t expected = std::max<int64_t>(0, contentLength(transfer.easy));
        if (transfer.received == transfer.reportedReceived && expected == transfer.reportedExpected)
            continue;
        transfer.reportedReceived = transfer.received;
        transfer.reportedExpected = expected;
        // A copy, since the callback may cancel the transfer that holds it.
        if (const auto onProgress = transfer.callbacks.onProgress)
            onProgress(transfer.received, expected);
    }
}

void CurlNetwork::finish(CURL* easy, CURLcode result) {
    char* data = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &data);
    // Once out of the map, the transfer is beyond the reach of a cancelAll made by its own
    // callback.
    auto node = _transfers.extract(reinterpret_cast<Transfer*>(data)->id);
    curl_multi_remove_handle(_multi, easy);
    if (node.empty())
        return;
    std::unique_ptr<Transfer> transfer = std::move(node.mapped());
    std::optional<DownloadError> error = transfer->failure(result);
    if (!transfer->isDownload) {
        const engine::HttpReply reply{.succeeded = !error, .body = std::move(transfer->body)};
        const auto onReply = std::move(transfer->onReply);
        transfer.reset();
        if (onReply)
            onReply(reply);
        return;
    }
    // Only a transfer without error is committed, and a failing commit supplies the error itself,
    // so exactly one of the two callbacks below applies.
    if (!error)
        if (const int number = transfer->commit())
            error = fileError(transfer->path, number);
    const engine::DownloadCallbacks callbacks = std::move(transfer->callbacks);
    // The temporary file goes before anyone hears of the failure.
    transfer.reset();
    if (error && callbacks.onError)
        callbacks.onError(*error);
    else if (!error && callbacks.onSuccess)
        callbacks.onSuccess();
}

void CurlNetwork::cancelAll() {
    ++_cancels;
    _earlyFailures.clear();
    // Clearing the map destroys the transfers and with them their easy handles, so each is
    // detached first. The callbacks of cancelled requests do not run.
    for (const auto& [id, transfer] : _transfers)
        curl_multi_remove_handle(_multi, transfer->easy);
    _transfers.clear();
}

} // namespace backends
