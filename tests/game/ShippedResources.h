#pragma once

#include "game/core/DataDecode.h"

#include "EngineFixture.h"

/// The engine on the built resources, reading them as the game does, scrambled kinds included.
class ShippedResources : public support::EngineFixture {
protected:
    ShippedResources() {
        devices->resourceFolders = {VELMORA_RESOURCES};
        startEngine();
        engine::Files& files = engine::Engine::instance().files();
        files.setDataDecodeFun(vok_DataDecodeFun);
        for (const char* extension : {"png", "jpg", "csv", "mc"})
            files.setEnableDataCrypto(extension, VELMORA_SCRAMBLE_KEY);
    }
};
