#pragma once

#include "game/core/Property.h"

#include "engine/Object.h"
#include "engine/Singletons.h"

#include <string>

/// The game's side of the host's general functions: vibration, short messages, web pages, device facts, deleting
/// the stored data, and the network and ad-exclusion queries. Each operation is one static call of the Java class;
/// a method that the host lacks is logged and gives false, 0 or "".
class FunctionLibrary : public engine::Object {
    PROPERTY(std::string, JavaClassName)

public:
    static FunctionLibrary* getInstance();

    void doShake(int strength);
    /// Shows the text as a short message and returns at once.
    void doAlert(std::string text);
    /// Opens the page in the device's browser.
    void openWebUrl(std::string url);
    /// The device's audio output delay in milliseconds.
    int getDeviceModelDelayTime();
    /// The delay in milliseconds that the device starts with.
    int getDeviceModelStartTime();
    std::string getThinkingDeviceId();
    /// Asks the host to delete the stored key-value data.
    void deleteUserDefault();
    bool isNetworkConnect();
    /// A device that gets no banner and no interstitial.
    bool isExcludedDevice();
    bool isTimeZoneInUSA();

private:
    friend FunctionLibrary* engine::single<FunctionLibrary>();

    FunctionLibrary();
};
