/*
 * Fills the song catalogue from one CSV table, loads the chart of a chosen song, and turns song
 * names into audio paths for the engine. The init step picks and reads the table, and the methods
 * that take an id then search the resulting array, so it has to run before them. Loading a song
 * makes it current, which playing its music depends on; the preview, preload and download check go
 * by id and leave the current song alone. Music paths pass through one lookup, while effect paths
 * go to the engine as given.
 */
#include "game/data/songs/SongManger.h"

#include "game/data/CsvNumber.h"
#include "game/data/GCCsvHelper.h"
#include "game/data/GameData.h"
#include "game/data/MultiLanguageManager.h"
#include "game/data/songs/ChartLoader.h"
#include "game/platform/FunctionLibrary.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <cctype>
#include <charconv>

namespace {

constexpr char usTable[] = "data/song_list_us.csv";
/// Followed by the language's name and ".csv".
constexpr char languageTablePrefix[] = "data/song_list_";
constexpr char defaultTable[] = "data/song_list.csv";
/// What the first start saves as its language when it chose the table of the USA.
constexpr char usLanguage[] = "us";
// Rows 0 to 2 are passed over, so the first song is read from row 3.
constexpr unsigned headerRows = 3;

engine::Files& files() {
    return engine::Engine::instance().files();
}

engine::Audio& audio() {
    return engine::Engine::instance().audio();
}

/// A table cell read as a decimal number the usual way: optional leading blanks and a sign, then the number up to
/// the first other character; 0 when it does not start with one. The same in every locale.
float csvDecimal(const char* cell) {
    while (std::isspace(static_cast<unsigned char>(*cell)))
        ++cell;
    // The sign is taken off here because from_chars accepts no plus. " -1.5x" skips the blank,
    // notes the minus, parses 1.5 and returns -1.5.
    const bool negative = *cell == '-';
    if (*cell == '-' || *cell == '+')
        ++cell;
    // After the sign only a digit or a point may follow, which keeps out "inf", "nan" and a second
    // sign.
    if (!std::isdigit(static_cast<unsigned char>(*cell)) && *cell != '.')
        return 0;
    // from_chars leaves this 0 untouched when it cannot parse, as for a lone point, or when the
    // number is out of range.
    float value = 0;
    const char* end = cell + std::char_traits<char>::length(cell);
    std::from_chars(cell, end, value, std::chars_format::general);
    return negative ? -value : value;
}

// A language without a table of its own gets the default one.
void openLanguageTable(GCCsvHelper& table, const std::string& language) {
    const std::string path = languageTablePrefix + language + ".csv";
    if (!table.openAndResolveFile(path.c_str()))
        table.openAndResolveFile(defaultTable);
}

// Cells are found by position alone, so a column inserted into the table shifts the fields after
// it and these numbers must move with it.
void readRow(SongModel& song, const GCCsvHelper& table, unsigned row) {
    const auto cell = [&](unsigned column) { return table.getData(row, column); };
    song.setSongID(csvNumber(cell(0)));
    song.setListID(csvNumber(cell(1)));
    song.setSongName(cell(2));
    song.setAuthor(cell(3));
    song.setCoverID(csvNumber(cell(4)));
    song.setSongType(csvNumber(cell(5)));
    song.setRewardCount(csvNumber(cell(6)));
    song.setUnlockType(csvNumber(cell(7)));
    song.setUnlockNum(csvNumber(cell(8)));
    song.setHardState(csvNumber(cell(9)));
    song.setSongTag(csvNumber(cell(10)));
    song.setSongNote(cell(11));
    song.setSongFile(cell(12));
    song.setListenFile(cell(13));
    song.setListenBPM(csvDecimal(cell(14)));
    song.setElseSpeed(csvDecimal(cell(15)));
    song.setFileType(csvNumber(cell(16)));
    // Only a filled cell that reads as something other than 0 starts the chart on the second side.
    if (*cell(17) != '\0')
        song.setNormalBlockStart(csvNumber(cell(17)) == 0);
    song.setTrySongTime(csvNumber(cell(18)));
    song.setActivityTag(cell(19));
}

} // namespace

SongManger* SongManger::getInstance() {
    return engine::single<SongManger>();
}

void SongManger::init() {
    GCCsvHelper table;
    openCatalogue(table);
    readCatalogue(table);
}

// The region and the language of the first start stay the catalogue's, whatever the game's language becomes.
void SongManger::openCatalogue(GCCsvHelper& table) {
    GameData& data = *GameData::getInstance();
    // Despite its name, this flag tells that an earlier start has already chosen: the end of this
    // method sets it for devices outside the USA too. The time zone is the second, separate flag.
    if (data.getIsFirstTimeZoneInUSA()) {
        if (data.getIsTimeZoneInUSA())
            table.openAndResolveFile(usTable);
        else
            openLanguageTable(table, data.getFirstLanguage());
        return;
    }
    const bool inUSA = FunctionLibrary::getInstance()->isTimeZoneInUSA();
    if (inUSA) {
        table.openAndResolveFile(usTable);
        data.setFirstLanguage(usLanguage);
    } else {
        const std::string language = MultiLanguageManager::getInstance()->getCurLanguageString();
        openLanguageTable(table, language);
        data.setFirstLanguage(language);
    }
    // Later starts read both flags and the language, so they reopen the same table without asking
    // the device again.
    data.setIsFirstTimeZoneInUSA(true);
    data.setIsTimeZoneInUSA(inUSA);
}

void SongManger::readCatalogue(const GCCsvHelper& table) {
    // The current song is a plain pointer, so it is cleared before the array lets go of the models
    // it could point to.
    setSong(nullptr);
    _songs = {};
    int count = 0;
    for (unsigned row = headerRows; row < table.getRowCount(); ++row) {
        // A row without an id is skipped without using an entry, so the entries stay packed: songs
        // in rows 3 and 5 with row 4 blank become entries 0 and 1.
        if (*table.getData(row, 0) == '\0')
            continue;
        // Tested after the blank check, so blank rows behind a full catalogue cause no warning.
        if (count == songRoom) {
            engine::log::warning(engine::format("The song table holds more than %d rows: row %u and those after it "
                                                "are dropped",
                                                songRoom, row));
            break;
        }
        engine::Ref<SongModel> song = engine::make<SongModel>();
        readRow(*song, table, row);
        _songs[count++] = song;
    }
    // Entries below this count are filled and those above are null. The searches dereference
    // entries without a test and rely on it.
    setSongCount(count);
}

SongModel* SongManger::getSongByID(int songID) const {
    for (int index = 0; index < getSongCount(); ++index)
        if (_songs[index]->getSongID() == songID)
            return _songs[index];
    return nullptr;
}

bool SongManger::loadSong(int songID, int /*fileType*/) {
    SongModel* song = getSongByID(songID);
    // Set before the test, so that an unknown id also clears the previous song. A song whose chart
    // fails stays current, but without notes.
    setSong(song);
    if (!song)
        return false;
    const std::string path = "song/" + song->getSongNote() + ".mc";
    // A loader serves one load, so each call makes its own.
    ChartLoader chart(*song);
    if (chart.load(files().read(path)))
        return true;
    engine::log::error(engine::format("Cannot load the chart %s: %s", path.c_str(), chart.fault().c_str()));
    return false;
}

std::string SongManger::findAudio(const std::string& name) const {
    // The same relative path serves both places. It is joined to the writable path without a
    // separator, so that path must end with one.
    const std::string relative = "mp3/" + name + ".mp3";
    const std::string downloaded = files().writablePath() + relative;
    // An empty copy, such as an empty answer of the song host, is no song: the packaged one plays, or the song is
    // fetched again.
    return files().hasContents(downloaded) ? downloaded : files().fullPath(relative);
}

std::string SongManger::findAudioOrWarn(const std::string& name) const {
    std::string path = findAudio(name);
    if (path.empty())
        engine::log::warnOnce("Missing sound mp3/" + name + ".mp3");
    return path;
}

void SongManger::playMusic(float start, float /*speed*/, bool fresh) {
    if (!getSong())
        return;
    const std::string path = findAudioOrWarn(getSong()->getSongFile());
    if (path.empty())
        return;
    audio().playBackgroundMusic(path, false, start, fresh);
    // The preview and setMusicVolume may have left another volume, so each start sets its own.
    audio().setBackgroundMusicVolume(1.0f);
}

void SongManger::listenMusic(int songID) {
    const SongModel* song = getSongByID(songID);
    if (!song)
        return;
    const std::string path = findAudioOrWarn(song->getListenFile());
    if (path.empty())
        return;
    audio().playBackgroundMusic(path, true, 0, false);
    audio().setBackgroundMusicVolume(0.5f);
}

void SongManger::preLoadMusic(int songID) {
    if (const SongModel* song = getSongByID(songID))
        if (const std::string path = findAudioOrWarn(song->getSongFile()); !path.empty())
            audio().preloadBackgroundMusic(path);
}

bool SongManger::isNeedDownLoad(int songID, bool listen) const {
    const SongModel* song = getSongByID(songID);
    // Uses the silent lookup, since a missing file is an ordinary answer here and deserves no
    // warning.
    return !song || findAudio(listen ? song->getListenFile() : song->getSongFile()).empty();
}

void SongManger::stopMusic() {
    audio().stopBackgroundMusic(false);
}

void SongManger::setMusicVolume(float volume) {
    audio().setBackgroundMusicVolume(volume);
}

void SongManger::playEffect(const std::string& path) {
    // After the path come looping, pitch, pan and gain.
    audio().playEffect(path, false, 1.0f, 0.0f, 1.0f);
}

void SongManger::preLoadEffect(const std::string& path) {
    audio().preloadEffect(path);
}
