// A Java call's arguments as the C entry points take them, for the length of one call.
#pragma once

#include <jni.h>

#include <cstdint>
#include <vector>

#include "engine/platform/jni/JniVm.h"

namespace jniargs {

// A string's modified UTF-8 characters, null for a null string; released at the end of the call.
class Text {
public:
    Text(JNIEnv* env, jstring s) : env_(env), s_(s) {
        if (!s_) return;
        chars_ = env_->GetStringUTFChars(s_, nullptr);
        if (!chars_) engine::jni::clearException(env_);  // out of memory: read as absent
    }
    ~Text() {
        if (chars_) env_->ReleaseStringUTFChars(s_, chars_);
    }
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;
    const char* get() const { return chars_; }

private:
    JNIEnv* env_;
    jstring s_;
    const char* chars_ = nullptr;
};

// A byte array's bytes, with its real length; empty for a null array.
class Bytes {
public:
    Bytes(JNIEnv* env, jbyteArray a) {
        if (!a) return;
        bytes_.resize(size_t(env->GetArrayLength(a)));
        if (!bytes_.empty()) env->GetByteArrayRegion(a, 0, jsize(bytes_.size()), bytes_.data());
        if (engine::jni::clearException(env)) bytes_.clear();
    }
    const int8_t* data() const {
        return bytes_.empty() ? nullptr : reinterpret_cast<const int8_t*>(bytes_.data());
    }
    int length() const { return int(bytes_.size()); }

private:
    std::vector<jbyte> bytes_;
};

}  // namespace jniargs
