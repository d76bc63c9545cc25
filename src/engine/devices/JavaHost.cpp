/*
 * Derives a Java call's JNI signature from the types that its variants currently hold.
 */
#include "engine/devices/JavaHost.h"

namespace engine {

std::string JavaCall::signature() const {
    // Ordered like the alternatives of `JavaValue`, because `index()` picks the code: an int32_t
    // argument and an empty result give "(I)V".
    constexpr const char* codes[] = {"V", "Z", "I", "J", "Ljava/lang/String;"};
    std::string text = "(";
    for (const JavaValue& argument : arguments)
        text += codes[argument.index()];
    return text + ")" + codes[zero.index()];
}

} // namespace engine
