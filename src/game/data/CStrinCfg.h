#pragma once

#include "engine/Singletons.h"

#include <map>
#include <string>

/// The loaded texts, by key. Loading a table adds its keys and overwrites those it shares with the tables loaded
/// before; nothing is ever removed, so a key that a language lacks keeps an earlier language's text.
class CStrinCfg {
public:
    /// The table that the next load reads, for the whole process.
    static std::string m_strFile;

    /// Made on first use, empty and not yet loaded.
    static CStrinCfg* getInstance();
    static void setStringFile(const std::string& path) { m_strFile = path; }

    /// Reads `m_strFile`; a missing or unreadable table leaves the texts as they were.
    void loadString();
    bool hasLoaded() const { return _hasLoaded; }
    /// The key's text, valid until that key is loaded again; null when no table held the key.
    const char* findString(const char* key) const;

private:
    friend CStrinCfg* engine::single<CStrinCfg>();

    CStrinCfg() = default;

    std::map<std::string, std::string, std::less<>> _strings;
    bool _hasLoaded = false;
};

/// The key's text in the current language, loading the table on first use. A key that no table holds is its own
/// text, with one warning. The text is shown as it is, never used as a format.
const char* getLocalString(const char* key);
