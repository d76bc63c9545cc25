#pragma once

#include "game/data/GameData.h"
#include "game/data/songs/SongManger.h"
#include "game/data/songs/SongRecordModel.h"
#include "game/platform/HttpDownLoadingHelper.h"

/// The steps that the scenes which fetch a song before its run share.
namespace songFetch {

/// Starts the downloads that `song` lacks: its preview first if that is missing too, then the song, whose state
/// notification tells when it is there. False, and nothing started, without a song or when it needs no download.
inline bool startIfMissing(const SongRecordModel* song) {
    SongManger& songs = *SongManger::getInstance();
    if (!song || !songs.isNeedDownLoad(song->getSongID(), false))
        return false;
    HttpDownLoadingHelper& downloads = *HttpDownLoadingHelper::getInstance();
    if (songs.isNeedDownLoad(song->getSongID(), true))
        downloads.DownloadMusicToSandBox(song->getListenFile());
    downloads.DownloadMusicToSandBox(song->getSongFile());
    return true;
}

/// Loads the chart of the song to be played, in `song`'s file type; false when it cannot be read.
inline bool loadChart(const SongRecordModel* song) {
    const int fileType = song ? song->getFileType() : 0;
    return SongManger::getInstance()->loadSong(GameData::getInstance()->getPlaySongID(), fileType);
}

} // namespace songFetch
