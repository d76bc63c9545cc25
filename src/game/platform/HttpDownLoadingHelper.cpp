/*
 * Downloads songs, one task per name, and reports progress and outcome as notifications.
 * DownloadMusicToSandBox checks the name and the host, lists the name, builds the address and
 * starts the task. Each task carries the song's name as its identifier, which lets one helper tell
 * simultaneous downloads apart. A name is listed before its task starts and leaves the list on
 * success or error; while it is there, another call for it starts nothing.
 */
#include "game/platform/HttpDownLoadingHelper.h"

#include "game/platform/HostSettings.h"

#include "engine/Downloader.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/devices/Network.h"

#include <algorithm>
#include <cerrno>

namespace {

// Used for both the address and the local folder, so a song has the same relative path in both.
// The slash at the end separates the folder from the file name.
constexpr char folderName[] = "mp3/";
constexpr char extension[] = ".mp3";

/// A name goes into a path and an address, so one that could point outside the song folder is refused.
bool isSafeFileName(const std::string& name) {
    // The length 3 keeps the null character in the set; without it the string would end after the
    // backslash. Two dots are refused anywhere, so "a..b" fails while "a.b" passes.
    return !name.empty() && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos &&
           name.find("..") == std::string::npos;
}

// Slashes at the end are dropped because the caller adds its own. A host made only of slashes
// becomes empty and counts as not given.
std::string songHost() {
    std::string host = HostSettings::current().songHost;
    while (!host.empty() && host.back() == '/')
        host.pop_back();
    return host;
}

} // namespace

HttpDownLoadingHelper* HttpDownLoadingHelper::getInstance() {
    return engine::single<HttpDownLoadingHelper>();
}

void HttpDownLoadingHelper::DownloadMusicToSandBox(std::string name) {
    if (!isSafeFileName(name)) {
        engine::log::error("A song file named \"" + name + "\" is not fetched: the name could leave the song folder");
        postState(name, engine::DownloadError::File, EINVAL);
        return;
    }
    const std::string host = songHost();
    // Like a refused name, a missing host is reported before the name is listed, so a later call
    // can try again.
    if (host.empty()) {
        engine::log::error("Song " + name + " cannot be fetched: the host gave no song host");
        postState(name, engine::DownloadError::Transfer, 0);
        return;
    }
    if (addDownLoadList(name))
        return;
    // Only the address is percent-encoded; the local file keeps the plain name. A space in the
    // name becomes "%20" in the address and stays a space on disk.
    _url = host + "/" + folderName + engine::percentEncoded(name) + extension;
    onDownloadSend(name);
}

bool HttpDownLoadingHelper::addDownLoadList(const std::string& name) {
    if (std::ranges::any_of(_downloadList, [&](const DownloadItem& item) { return item.name == name; }))
        return true;
    _downloadList.push_back({name, false});
    return false;
}

void HttpDownLoadingHelper::removeDownLoadList(const std::string& name) {
    const auto found = std::ranges::find(_downloadList, name, &DownloadItem::name);
    if (found != _downloadList.end())
        _downloadList.erase(found);
}

bool HttpDownLoadingHelper::isDownLoading(const std::string& name) const {
    return std::ranges::any_of(_downloadList, [&](const DownloadItem& item) { return item.name == name; });
}

void HttpDownLoadingHelper::onDownloadSend(const std::string& name) {
    // The downloader keeps itself alive until its task ends; the helper may be gone by then, when the game shut
    // down.
    const engine::Ref<engine::Downloader> downloader = engine::Downloader::create();
    const engine::WeakRef<HttpDownLoadingHelper> self(this);
    downloader->onFileTaskSuccess = [self](const engine::Downloader::Task& task) {
        if (HttpDownLoadingHelper* helper = self.get())
            helper->onSuccess(task.identifier);
    };
    downloader->onTaskProgress = [self](const engine::Downloader::Task& task, int64_t, int64_t totalReceived,
                                        int64_t totalExpected) {
        if (HttpDownLoadingHelper* helper = self.get())
            helper->onProgress(task.identifier, totalReceived, totalExpected);
    };
    downloader->onTaskError = [self](const engine::Downloader::Task& task, int errorCode, int innerCode,
                                     const std::string&) {
        if (HttpDownLoadingHelper* helper = self.get()) {
            // Off the list before the post, so that a listener can ask for the same song again
            // from within the notification. onSuccess keeps this order too.
            helper->removeDownLoadList(task.identifier);
            helper->postState(task.identifier, errorCode, innerCode);
        }
    };
    const engine::Files& files = engine::Engine::instance().files();
    const std::string folder = files.writablePath() + folderName;
    // The folder has to exist before the task writes into it.
    files.createFolder(folder);
    // The last argument comes back as task.identifier in the three callbacks above, so it must be
    // the name that was put on the list.
    downloader->createDownloadFileTask(_url, folder + name + extension, name);
}

void HttpDownLoadingHelper::postState(const std::string& name, int32_t resultCode, int32_t innerCode) {
    const auto state = engine::make<CCDownLoadState>();
    state->fileName = name;
    state->resultCode = resultCode;
    state->innerCode = innerCode;
    engine::Engine::instance().notifications().post(notifyDownloadMusicState, state);
}

void HttpDownLoadingHelper::onSuccess(const std::string& name) {
    removeDownLoadList(name);
    // Both codes get the success value, since listeners take nothing else for success.
    postState(name, CCDownLoadState::success, CCDownLoadState::success);
}

void HttpDownLoadingHelper::onProgress(const std::string& name, int64_t totalReceived, int64_t totalExpected) {
    const auto progress = engine::make<CCDownLoadProgress>();
    progress->fileName = name;
    // With no known size, an expected total below 1, the division is skipped and percent stays 0.
    // Otherwise 512 of 2048 bytes gives 25, and anything beyond the expected total is held at 100.
    if (totalExpected >= 1)
        progress->percent =
            std::min(100.0f, static_cast<float>(totalReceived) / static_cast<float>(totalExpected) * 100.0f);
    engine::Engine::instance().notifications().post(notifyDownloadMusicProgress, progress);
}
