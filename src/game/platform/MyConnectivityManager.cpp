/*
 * Wraps the host's connectivity flag in a fresh `CCCBool` payload and posts it to the engine's
 * observers, keeping no copy.
 */
#include "game/platform/MyConnectivityManager.h"

#include "game/data/NotificationPayloads.h"

#include "engine/Engine.h"

void MyConnectivityManager::onNetworkAvailableChanged(bool available) {
    const auto payload = engine::make<CCCBool>();
    payload->value = available;
    engine::Engine::instance().notifications().post(notifyNetworkAvailableChanged, payload);
}
