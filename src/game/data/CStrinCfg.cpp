/*
 * Looks up the game's texts by key in one shared table that is filled from an XML file.
 * `getLocalString` is the entry for callers: it loads the table if no load was tried yet, then
 * falls back to the key itself. After a change of `m_strFile`, `loadString` has to be called
 * directly, because the lazy load runs only before the first one.
 */
#include "game/data/CStrinCfg.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <tinyxml2.h>

std::string CStrinCfg::m_strFile = "language/chinese/strMap.xml";

CStrinCfg* CStrinCfg::getInstance() {
    return engine::single<CStrinCfg>();
}

void CStrinCfg::loadString() {
    // Set before the read, so that a failed load counts too and the file is not read again at
    // every lookup.
    _hasLoaded = true;
    const std::optional<std::string> text = engine::Engine::instance().files().read(m_strFile);
    if (!text) {
        engine::log::warning("No string table " + m_strFile);
        return;
    }
    tinyxml2::XMLDocument document;
    const tinyxml2::XMLElement* table = nullptr;
    // `table` stays null both for text that does not parse and for another root element, so one
    // check covers the two.
    if (document.Parse(text->data(), text->size()) == tinyxml2::XML_SUCCESS)
        table = document.FirstChildElement("string");
    if (!table) {
        engine::log::warning("The string table " + m_strFile + " is not a <string> document");
        return;
    }
    for (const tinyxml2::XMLElement* item = table->FirstChildElement("item"); item;
         item = item->NextSiblingElement("item")) {
        const char* key = item->Attribute("key");
        const char* value = item->Attribute("value");
        // A key that occurs twice in the file keeps its last value.
        if (key && value)
            _strings[key] = value;
        else
            engine::log::warning(engine::format("An item of %s without a key or a value is skipped, line %d",
                                                m_strFile.c_str(), item->GetLineNum()));
    }
}

const char* CStrinCfg::findString(const char* key) const {
    const auto found = _strings.find(std::string_view(key));
    return found == _strings.end() ? nullptr : found->second.c_str();
}

const char* getLocalString(const char* key) {
    if (!key)
        return "";
    CStrinCfg* strings = CStrinCfg::getInstance();
    if (!strings->hasLoaded())
        strings->loadString();
    if (const char* text = strings->findString(key))
        return text;
    // The caller gets its own pointer back here, which lives only as long as the string it passed.
    engine::log::warnOnce(engine::format("No text for the key %s", key));
    return key;
}
