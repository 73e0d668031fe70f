// The engine's host calls inside a Java host: each call the desktop methods do not answer goes to
// the static Java method of that class path, name and signature. Arguments and results are ints
// (I, J), booleans (Z), doubles (D) and java.lang.String; a method whose signature uses anything else,
// arguments that do not fit it, a missing class or method, or a Java exception drop the call.
#pragma once

#include <string>

#include "engine/services/HostCalls.h"

namespace engine::jni {

// Sends the host's calls without a registered method to Java.
void installHostCalls(HostCalls& host);

// One call, on the calling thread (attached to the VM when it is not).
HostValue callStaticJava(const std::string& classPath, const std::string& name, const std::string& signature,
                         const HostArgs& args);

}  // namespace engine::jni
