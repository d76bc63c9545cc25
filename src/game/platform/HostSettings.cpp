/*
 * Hands out the one process-wide settings object, built on first use.
 */
#include "game/platform/HostSettings.h"

HostSettings& HostSettings::current() {
    static HostSettings settings;
    return settings;
}
