#pragma once

#include "engine/Log.h"

#include <string>

/// The picture of a song's cover, which is also what an avatar shows.
inline std::string coverUrl(int coverID) {
    return engine::format("cover/%d.png", coverID);
}
