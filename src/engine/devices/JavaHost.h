#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace engine {

/// void, boolean, int, long or String (as UTF-8).
using JavaValue = std::variant<std::monostate, bool, int32_t, int64_t, std::string>;

struct JavaCall {
    /// Slash-separated, as in "com/velmora/game/DeviceLibrary".
    std::string className;
    std::string method;
    std::vector<JavaValue> arguments;
    /// The zero value of the result's type.
    JavaValue zero;

    /// The JNI signature that the arguments and the result imply, as in "(I)V".
    std::string signature() const;
};

class JavaHost {
public:
    virtual ~JavaHost() = default;

    /// Calls a static method. The result has the type of `call.zero`, and is that value when the method is missing
    /// or throws, which is logged.
    virtual JavaValue callStatic(const JavaCall& call) = 0;
};

} // namespace engine
