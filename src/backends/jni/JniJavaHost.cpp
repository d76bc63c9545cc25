/*
 * Carries a call from the engine to a static Java method and brings its result back as a
 * JavaValue. callStatic obtains the thread's environment, opens a frame for local references,
 * resolves class and method through two caches, and leaves the conversion and the call to invoke.
 * The zero value in the JavaCall does double duty: its type selects the JNI function to use, and
 * it is the answer whenever a step fails. Pending exceptions are cleared before further JNI work,
 * since most JNI functions may not be called while one is pending.
 */
#include "backends/jni/JniJavaHost.h"

#include "engine/Log.h"
#include "engine/Utf16.h"

#include <vector>

namespace backends {
namespace {

/// Detaches, when the thread ends, a thread that the host attached.
struct Attachment {
    // Set by environment only when it attached the thread itself; a thread that Java had already
    // attached keeps null here and is not detached.
    JavaVM* machine = nullptr;

    ~Attachment() {
        if (machine)
            machine->DetachCurrentThread();
    }
};

thread_local Attachment attachment;

/// Local references made during one call go with its frame.
class LocalFrame {
public:
    LocalFrame(JNIEnv* environment, jint capacity) : _environment(environment) {
        // A failed push leaves an OutOfMemoryError pending, which callStatic clears when it finds
        // pushed() false.
        _pushed = environment->PushLocalFrame(capacity) == JNI_OK;
    }
    ~LocalFrame() {
        // Popping a frame that was not pushed would release the caller's references, hence the
        // flag.
        if (_pushed)
            _environment->PopLocalFrame(nullptr);
    }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;

    bool pushed() const { return _pushed; }

private:
    JNIEnv* _environment;
    bool _pushed = false;
};

// A null string gives an empty one. The length counts UTF-16 units, so a character outside the
// basic plane counts as two, and GetStringRegion copies them, which leaves nothing to release.
std::string fromJava(JNIEnv* environment, jstring text) {
    if (!text)
        return {};
    const jsize length = environment->GetStringLength(text);
    std::u16string units(static_cast<size_t>(length), u'\0');
    environment->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    return engine::toUtf8(units);
}

// NewString takes UTF-16 as it is, whereas NewStringUTF would expect Java's modified UTF-8. On
// failure the result is null with an exception pending, which invoke checks for.
jstring toJava(JNIEnv* environment, const std::string& text) {
    const std::u16string units = engine::toUtf16(text);
    return environment->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

/// What `Throwable.toString` says, with nothing pending afterwards.
std::string describe(JNIEnv* environment, jthrowable thrown) {
    // Both the lookup of toString and the call itself can throw, so each is checked; the new
    // exception is then dropped in favour of a fixed text.
    const jclass type = environment->GetObjectClass(thrown);
    const jmethodID toString = environment->GetMethodID(type, "toString", "()Ljava/lang/String;");
    if (!environment->ExceptionCheck()) {
        const auto text = static_cast<jstring>(environment->CallObjectMethod(thrown, toString));
        if (!environment->ExceptionCheck())
            return fromJava(environment, text);
    }
    environment->ExceptionClear();
    return "an exception that cannot be described";
}

/// Logs and clears a pending exception; false when there was none.
bool clearedException(JNIEnv* environment, const std::string& what) {
    const jthrowable thrown = environment->ExceptionOccurred();
    if (!thrown)
        return false;
    // Cleared before describe runs, because describe calls into Java itself. The local reference
    // in thrown stays valid.
    environment->ExceptionClear();
    engine::log::error(what + ": " + describe(environment, thrown));
    return true;
}

std::string qualifiedName(const engine::JavaCall& call) {
    return call.className + "." + call.method;
}

} // namespace

JniJavaHost::~JniJavaHost() {
    JNIEnv* env = environment();
    if (!env)
        return;
    // Only the classes are global references. Method ids need no release.
    for (const auto& [name, type] : _classes)
        env->DeleteGlobalRef(type);
}

JNIEnv* JniJavaHost::environment() {
    void* found = nullptr;
    const jint status = _machine->GetEnv(&found, JNI_VERSION_1_6);
    if (status == JNI_OK)
        return static_cast<JNIEnv*>(found);
    JNIEnv* attached = nullptr;
    // Only a detached thread is worth attaching; any other status, such as an unsupported version,
    // is an error.
    if (status != JNI_EDETACHED || _machine->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) != 0) {
        engine::log::error("This thread cannot reach the Java host");
        return nullptr;
    }
    attachment.machine = _machine;
    return attached;
}

engine::JavaValue JniJavaHost::callStatic(const engine::JavaCall& call) {
    JNIEnv* env = environment();
    if (!env)
        return call.zero;
    // Each string argument takes one local reference. The extra room is for the others, such as a
    // class being looked up, a returned string or a thrown exception.
    const LocalFrame frame(env, static_cast<jint>(call.arguments.size()) + 8);
    if (!frame.pushed()) {
        clearedException(env, "No room for the call of " + qualifiedName(call));
        return call.zero;
    }
    const std::string signature = call.signature();
    const jclass type = findClass(env, call.className);
    const jmethodID method = type ? findMethod(env, type, call, signature) : nullptr;
    return method ? invoke(env, type, method, call) : call.zero;
}

jclass JniJavaHost::findClass(JNIEnv* env, const std::string& name) {
    // Only successful lookups are cached, so a missing class is searched for, and logged, again on
    // the next call.
    if (const auto found = _classes.find(name); found != _classes.end())
        return found->second;
    const jclass local = env->FindClass(name.c_str());
    if (clearedException(env, "The Java class " + name + " is missing") || !local)
        return nullptr;
    // The local reference ends with the frame of callStatic, so the cache needs a global one.
    const auto global = static_cast<jclass>(env->NewGlobalRef(local));
    if (global)
        _classes.emplace(name, global);
    return global;
}

jmethodID JniJavaHost::findMethod(JNIEnv* env, jclass type, const engine::JavaCall& call,
                                  const std::string& signature) {
    // The signature is part of the key so that overloads of one name stay apart. A cached id
    // remains valid because the global reference in _classes keeps its class loaded.
    const std::string key = qualifiedName(call) + signature;
    if (const auto found = _methods.find(key); found != _methods.end())
        return found->second;
    const jmethodID method = env->GetStaticMethodID(type, call.method.c_str(), signature.c_str());
    if (clearedException(env, "The Java method " + key + " is missing") || !method)
        return nullptr;
    _methods.emplace(key, method);
    return method;
}

engine::JavaValue JniJavaHost::invoke(JNIEnv* env, jclass type, jmethodID method, const engine::JavaCall& call) {
    std::vector<jvalue> arguments(call.arguments.size());
    for (size_t i = 0; i < call.arguments.size(); ++i) {
        const engine::JavaValue& argument = call.arguments[i];
        // A jvalue is a union without a tag, so the member filled here must match the type that
        // the signature gives this argument.
        if (const bool* flag = std::get_if<bool>(&argument)) {
            arguments[i].z = *flag ? JNI_TRUE : JNI_FALSE;
        } else if (const int32_t* number = std::get_if<int32_t>(&argument)) {
            arguments[i].i = *number;
        } else if (const int64_t* wide = std::get_if<int64_t>(&argument)) {
            arguments[i].j = *wide;
        } else if (const std::string* text = std::get_if<std::string>(&argument)) {
            arguments[i].l = toJava(env, *text);
            // Strings already made for earlier arguments go with the caller's frame.
            if (clearedException(env, "No string for " + qualifiedName(call)))
                return call.zero;
        } else {
            engine::log::error("A call of " + qualifiedName(call) + " has an argument without a value");
            return call.zero;
        }
    }

    engine::JavaValue result = call.zero;
    const jvalue* values = arguments.data();
    if (std::holds_alternative<std::monostate>(call.zero)) {
        env->CallStaticVoidMethodA(type, method, values);
    } else if (std::holds_alternative<bool>(call.zero)) {
        result = env->CallStaticBooleanMethodA(type, method, values) != JNI_FALSE;
    } else if (std::holds_alternative<int32_t>(call.zero)) {
        result = int32_t{env->CallStaticIntMethodA(type, method, values)};
    } else if (std::holds_alternative<int64_t>(call.zero)) {
        // The braces turn jlong, whichever integer type the platform uses for it, into the
        // variant's int64_t.
        result = int64_t{env->CallStaticLongMethodA(type, method, values)};
    } else {
        const auto text = static_cast<jstring>(env->CallStaticObjectMethodA(type, method, values));
        // After a throw the returned reference means nothing, and reading it would be a JNI call
        // with an exception pending.
        if (!env->ExceptionCheck())
            result = fromJava(env, text);
    }
    // This covers all the branches above; whatever they stored in result is discarded if the
    // method threw.
    if (clearedException(env, "The Java method " + qualifiedName(call) + " failed"))
        return call.zero;
    return result;
}

} // namespace backends
