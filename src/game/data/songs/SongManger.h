#pragma once

#include "game/core/Property.h"
#include "game/data/songs/SongModel.h"

#include "engine/Object.h"
#include "engine/Singletons.h"

#include <array>
#include <string>

class GCCsvHelper;

/// The song catalogue, read once at start from the song table of the region and language of the first start; the
/// song whose chart was loaded last; and the game's side of the engine's music and sound effects. A song's audio is
/// looked for first among the downloads in the writable folder, then in the packaged resources.
class SongManger : public engine::Object {
public:
    /// The catalogue holds at most this many rows; the rows after them are dropped.
    static constexpr int songRoom = 300;
    using SongList = std::array<engine::Ref<SongModel>, songRoom>;

    static SongManger* getInstance();

    ~SongManger() override = default;

    PROPERTY(int, SongCount)
    /// The song given to `loadSong` last; null after an id that is not in the catalogue.
    PROPERTY(SongModel*, Song)

public:
    /// Reads the catalogue. The first start of an installation decides the table, by the device's time zone and the
    /// game's language, and saves the choice; a missing table leaves the catalogue empty.
    void init();
    /// The catalogue in file order; the first `getSongCount()` entries are filled.
    const SongList& getSongList() const { return _songs; }
    /// The first row with that id, or null.
    SongModel* getSongByID(int songID) const;

    /// Makes the song current and loads its chart. False when the song has no notes to play: the id is not in the
    /// catalogue (no song is current then), or the chart cannot be played, which is logged. No run may start then.
    /// `fileType` is not used.
    bool loadSong(int songID, int fileType);

    /// Plays the current song's audio once, from `start` seconds in, at full volume. `fresh` goes to the music
    /// service; `speed` is not used. Nothing without a current song or its audio.
    void playMusic(float start, float speed, bool fresh);
    /// Plays the song's preview in a loop at half volume; nothing for an id that is not in the catalogue.
    void listenMusic(int songID);
    void preLoadMusic(int songID);
    /// True when the preview's (`listen`) or the song's audio is neither downloaded nor packaged, and for an id that
    /// is not in the catalogue.
    bool isNeedDownLoad(int songID, bool listen) const;
    /// Stops the music and keeps its data.
    void stopMusic();
    void setMusicVolume(float volume);

    /// Plays an effect once: not looping, at its own pitch, centred, at full gain. It does not look at the sound
    /// switch; the game plays its effects through `GameData::playEffect`, which does.
    void playEffect(const std::string& path);
    void preLoadEffect(const std::string& path);

private:
    friend SongManger* engine::single<SongManger>();

    SongManger() = default;
    void openCatalogue(GCCsvHelper& table);
    void readCatalogue(const GCCsvHelper& table);
    /// The downloaded copy's full path, else the packaged file's; empty when there is neither.
    std::string findAudio(const std::string& name) const;
    /// The audio's path, or empty after a warning that it is missing.
    std::string findAudioOrWarn(const std::string& name) const;

    SongList _songs;
};
