/*
 * Turns each general host function into one static call of the Java class named in the
 * constructor. JNI looks a static method up by name and signature, so the method name, the
 * argument types and the result type given here have to agree with the Java declaration.
 */
#include "game/platform/FunctionLibrary.h"

#include "engine/JavaCalls.h"

FunctionLibrary* FunctionLibrary::getInstance() {
    return engine::single<FunctionLibrary>();
}

FunctionLibrary::FunctionLibrary() {
    _JavaClassName = "com/velmora/game/FunctionLibrary";
}

void FunctionLibrary::doShake(int strength) {
    // The braces make the value exactly as wide as a Java int and let the compiler refuse a
    // narrowing conversion.
    engine::callStaticMethod(_JavaClassName, "doShake", int32_t{strength});
}

void FunctionLibrary::doAlert(std::string text) {
    // The text is this method's own parameter, so it can be moved on.
    engine::callStaticMethod(_JavaClassName, "alert", std::move(text));
}

void FunctionLibrary::openWebUrl(std::string url) {
    engine::callStaticMethod(_JavaClassName, "openWebUrl", std::move(url));
}

int FunctionLibrary::getDeviceModelDelayTime() {
    return engine::callStaticMethod<int32_t>(_JavaClassName, "getDeviceModelDelayTime");
}

int FunctionLibrary::getDeviceModelStartTime() {
    return engine::callStaticMethod<int32_t>(_JavaClassName, "getDeviceModelStartTime");
}

std::string FunctionLibrary::getThinkingDeviceId() {
    return engine::callStaticMethod<std::string>(_JavaClassName, "getThinkingDeviceId");
}

void FunctionLibrary::deleteUserDefault() {
    engine::callStaticMethod(_JavaClassName, "deleteUserDefault");
}

bool FunctionLibrary::isNetworkConnect() {
    return engine::callStaticMethod<bool>(_JavaClassName, "isNetworkConnect");
}

bool FunctionLibrary::isExcludedDevice() {
    return engine::callStaticMethod<bool>(_JavaClassName, "isExcludedDevice");
}

bool FunctionLibrary::isTimeZoneInUSA() {
    return engine::callStaticMethod<bool>(_JavaClassName, "isTimeZoneInUSA");
}
