#pragma once

#include "engine/Object.h"
#include "engine/Singletons.h"

#include <cstdint>
#include <string>
#include <vector>

/// Posted on every progress report of a song download, with a `CCDownLoadProgress`.
inline constexpr char notifyDownloadMusicProgress[] = "download_music_progress";
/// Posted once when a song download ends, with a `CCDownLoadState`.
inline constexpr char notifyDownloadMusicState[] = "download_music_state";

/// How a download ended. Success is exactly `success` in both codes; otherwise they are the file downloader's.
class CCDownLoadState : public engine::Object {
public:
    static constexpr int32_t success = -666;

    std::string fileName;
    int32_t resultCode = 0;
    int32_t innerCode = 0;
};

class CCDownLoadProgress : public engine::Object {
public:
    std::string fileName;
    /// 0 to 100.
    float percent = 0;
};

/// A song file whose download is in flight.
struct DownloadItem {
    std::string name;
    bool flag = false;
};

/// Fetches song audio from the song host into the writable folder's "mp3/", where the game looks first, one file
/// download a file. A file that is in flight is not asked for again; its notifications serve every caller. The
/// outcome comes only by notification, with the file's name.
class HttpDownLoadingHelper : public engine::Object {
public:
    static HttpDownLoadingHelper* getInstance();

    /// `name` is the file's name without its extension. A name that could leave the folder, or no song host, fails
    /// at once, before this returns.
    void DownloadMusicToSandBox(std::string name);
    /// True when `name` is already listed, and then nothing is added.
    bool addDownLoadList(const std::string& name);
    /// Removes the first item of that name, if any.
    void removeDownLoadList(const std::string& name);
    /// True while the file of that name is in flight.
    bool isDownLoading(const std::string& name) const;
    void onDownloadSend(const std::string& name);

private:
    friend HttpDownLoadingHelper* engine::single<HttpDownLoadingHelper>();

    HttpDownLoadingHelper() = default;
    void postState(const std::string& name, int32_t resultCode, int32_t innerCode);
    void onSuccess(const std::string& name);
    void onProgress(const std::string& name, int64_t totalReceived, int64_t totalExpected);

    /// The address of the latest request.
    std::string _url;
    std::vector<DownloadItem> _downloadList;
};
