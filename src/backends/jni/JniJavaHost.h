#pragma once

#include "engine/devices/JavaHost.h"

#include <jni.h>

#include <map>
#include <string>

namespace backends {

/// Static calls into a Java virtual machine. Strings cross as UTF-16, so every character arrives whole. A class or
/// method is looked up once and kept. A missing class or method, or an exception that the method throws, is logged
/// and cleared, and the call gives its zero value. One thread at a time calls it: the engine's, which is attached
/// to the machine when it is not yet. The first call of a class must come from a thread whose class loader sees
/// it, as the engine's thread does when Java started it.
class JniJavaHost : public engine::JavaHost {
public:
    /// The machine must outlive the host.
    explicit JniJavaHost(JavaVM* machine) : _machine(machine) {}
    ~JniJavaHost() override;
    JniJavaHost(const JniJavaHost&) = delete;
    JniJavaHost& operator=(const JniJavaHost&) = delete;

    engine::JavaValue callStatic(const engine::JavaCall& call) override;

private:
    /// The calling thread's environment; null when the thread cannot be attached.
    JNIEnv* environment();
    jclass findClass(JNIEnv* environment, const std::string& name);
    jmethodID findMethod(JNIEnv* environment, jclass type, const engine::JavaCall& call, const std::string& signature);
    engine::JavaValue invoke(JNIEnv* environment, jclass type, jmethodID method, const engine::JavaCall& call);

    JavaVM* _machine;
    /// Global references, by slash-separated name.
    std::map<std::string, jclass> _classes;
    /// By class, name and signature, as in "com/velmora/game/FunctionLibrary.alert(Ljava/lang/String;)V".
    std::map<std::string, jmethodID> _methods;
};

} // namespace backends
