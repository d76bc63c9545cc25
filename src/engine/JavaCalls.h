#pragma once

#include "engine/Engine.h"
#include "engine/devices/JavaHost.h"

#include <cstdint>
#include <string>

namespace engine {

/// Calls a static method of the Java host. `Result` is void, bool, int32_t, int64_t or std::string; a missing
/// method or a Java exception gives its zero value.
template <class Result = void, class... Arguments>
Result callStaticMethod(const std::string& className, const std::string& method, Arguments... arguments) {
    JavaCall call{className, method, {JavaValue(arguments)...}, {}};
    if constexpr (std::is_void_v<Result>) {
        Engine::instance().devices().java.callStatic(call);
    } else {
        call.zero = Result{};
        const JavaValue value = Engine::instance().devices().java.callStatic(call);
        const Result* result = std::get_if<Result>(&value);
        return result ? *result : Result{};
    }
}

} // namespace engine
