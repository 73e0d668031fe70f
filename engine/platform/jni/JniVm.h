// The Java VM the library was loaded into, and what every call into it needs: the calling thread's
// environment, class lookup by path, Java strings both ways, and clearing a pending exception.
#pragma once

#include <jni.h>

#include <optional>
#include <string>

namespace engine::jni {

// Kept by JNI_OnLoad, with the class loader of the host's classes when `anchorClass` is found.
void keepVm(JavaVM* vm, JNIEnv* env, const char* anchorClass);
JavaVM* vm();

// The calling thread's environment, attaching the thread when it is not, as a daemon so that it never
// holds up the VM's exit (it is detached again when it ends). Null without a VM or when the thread
// cannot be attached.
JNIEnv* currentEnv();

// Clears a pending exception; true when there was one.
bool clearException(JNIEnv* env);

// A local reference to the class at `path` ("com/vantrel/celloma/NetworkJNI"), through FindClass and,
// on threads whose loader does not see the host's classes, the host's class loader. Null (nothing
// pending) when neither finds it.
jclass findClass(JNIEnv* env, const char* path);

// A new local Java string with the text's characters: UTF-8 or modified UTF-8 (so that a text read
// from Java goes back unchanged); bytes that are neither are read as U+FFFD. Null (nothing pending)
// when the VM cannot make it.
jstring newString(JNIEnv* env, const std::string& utf8);

// The string's modified UTF-8 characters, or nothing for a null string; the reference is left alone.
std::optional<std::string> readString(JNIEnv* env, jstring s);

}  // namespace engine::jni
