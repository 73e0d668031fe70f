/*
 * Holds the process-wide Java VM pointer and class loader and builds the JNI helpers on them.
 * keepVm has to run first: until it stores the VM, currentEnv returns null. Class lookup tries
 * FindClass and then the kept loader, and text going to Java is converted to UTF-16 here instead
 * of being handed over as bytes. The helpers clear the exceptions their own JNI calls raise, so
 * callers see a failure as a null or empty result.
 */
#include "engine/platform/jni/JniVm.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace engine::jni {

namespace {

constexpr jint kVersion = JNI_VERSION_1_6;
constexpr char32_t kReplacement = 0xFFFD;

std::atomic<JavaVM*> g_vm{nullptr};
std::atomic<jobject> g_loader{nullptr};  // global reference, kept for the process

// Detaches, when the thread ends, a thread that currentEnv attached.
struct AttachedThread {
    // Set only by currentEnv, so a thread that Java or other code attached is not detached here.
    bool attached = false;
    ~AttachedThread() {
        if (JavaVM* v = g_vm.load(); attached && v) v->DetachCurrentThread();
    }
};
thread_local AttachedThread t_attached;

// Calls getClassLoader on the class object itself. The result is a local reference the caller
// deletes, or null when the lookup fails or the class has no loader object.
jobject loaderOf(JNIEnv* env, jclass cls) {
    jclass classClass = env->FindClass("java/lang/Class");
    if (!classClass) return clearException(env), nullptr;
    jmethodID getLoader = env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
    jobject loader = getLoader ? env->CallObjectMethod(cls, getLoader) : nullptr;
    clearException(env);
    env->DeleteLocalRef(classClass);
    return loader;
}

jclass loadThroughLoader(JNIEnv* env, const char* path) {
    jobject loader = g_loader.load();
    if (!loader) return nullptr;
    // ClassLoader.loadClass takes dotted names where FindClass takes slashes: java/lang/String
    // becomes java.lang.String.
    std::string dotted = path;
    for (char& c : dotted)
        if (c == '/') c = '.';
    jclass loaderClass = env->GetObjectClass(loader);
    jmethodID loadClass = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    env->DeleteLocalRef(loaderClass);
    if (!loadClass) return clearException(env), nullptr;
    jstring name = env->NewStringUTF(dotted.c_str());
    if (!name) return clearException(env), nullptr;
    auto cls = static_cast<jclass>(env->CallObjectMethod(loader, loadClass, name));
    env->DeleteLocalRef(name);
    if (clearException(env)) {
        if (cls) env->DeleteLocalRef(cls);
        return nullptr;
    }
    return cls;
}

// Appends one code point as UTF-16; a lone surrogate half stays one unit.
void appendUtf16(std::vector<jchar>& out, char32_t c) {
    if (c < 0x10000) {
        out.push_back(jchar(c));
        return;
    }
    // U+1F600 leaves 0xF600 here; its top bits 0x3D give D83D and its low ten bits 0x200 give
    // DE00.
    c -= 0x10000;
    out.push_back(jchar(0xD800 + (c >> 10)));
    out.push_back(jchar(0xDC00 + (c & 0x3FF)));
}

std::vector<jchar> utf16(const std::string& s) {
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};  // shortest form per length
    std::vector<jchar> out;
    // Enough for any input, since no byte yields more than one unit: four bytes make at most two.
    out.reserve(s.size());
    size_t i = 0, n = s.size();
    while (i < n) {
        auto lead = uint8_t(s[i]);
        int extra = lead < 0x80             ? 0
                    : (lead & 0xE0) == 0xC0 ? 1
                    : (lead & 0xF0) == 0xE0 ? 2
                    : (lead & 0xF8) == 0xF0 ? 3
                                            : -1;
        // A sequence cut off by the end of the text fails here, before the loop could read past
        // it.
        bool ok = extra >= 0 && i + size_t(extra) < n;
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three
        // following bytes.
        char32_t c = extra > 0 ? char32_t(lead & (0x3F >> extra)) : lead;
        for (int k = 1; ok && k <= extra; ++k) {
            auto next = uint8_t(s[i + size_t(k)]);
            ok = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // Modified UTF-8 (what Java hands out) also writes U+0000 as C0 80 and each half of a
        // surrogate pair as three bytes; both are taken so that Java's own texts come back unchanged.
        bool modifiedZero = extra == 1 && c == 0;
        // Testing ok first keeps an extra of -1 from indexing kSmallest. The minimum rejects
        // overlong forms, such as C1 81 for the letter A.
        ok = ok && (c >= kSmallest[extra] || modifiedZero) && c <= 0x10FFFF;
        if (!ok) {
            out.push_back(jchar(kReplacement));
            // Skips one byte only, so valid text after a broken sequence survives: E2 82 41 gives
            // two replacements and then A.
            ++i;
            continue;
        }
        appendUtf16(out, c);
        i += size_t(extra) + 1;
    }
    return out;
}

}  // namespace

void keepVm(JavaVM* v, JNIEnv* env, const char* anchorClass) {
    g_vm.store(v);
    // The VM is stored on each call, but the loader only once, so a repeated call does not replace
    // the global reference.
    if (!env || !anchorClass || g_loader.load()) return;
    jclass anchor = env->FindClass(anchorClass);
    if (!anchor) {
        clearException(env);
        return;
    }
    if (jobject loader = loaderOf(env, anchor)) {
        // The local reference ends with the current native call; the global one can be used later
        // and from other threads.
        g_loader.store(env->NewGlobalRef(loader));
        env->DeleteLocalRef(loader);
    }
    env->DeleteLocalRef(anchor);
}

JavaVM* vm() {
    return g_vm.load();
}

JNIEnv* currentEnv() {
    JavaVM* v = g_vm.load();
    if (!v) return nullptr;
    void* env = nullptr;
    jint got = v->GetEnv(&env, kVersion);
    if (got == JNI_OK) return static_cast<JNIEnv*>(env);
    // Only a detached thread can be helped by attaching; other errors, such as an unsupported
    // version, end here.
    if (got != JNI_EDETACHED) return nullptr;
    JNIEnv* attached = nullptr;
    if (v->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&attached), nullptr) != JNI_OK)
        return nullptr;
    // Makes the thread's AttachedThread detach it at exit; threads found already attached return
    // earlier and leave the flag alone.
    t_attached.attached = true;
    return attached;
}

bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

jclass findClass(JNIEnv* env, const char* path) {
    if (jclass cls = env->FindClass(path)) return cls;
    // The failed FindClass left an exception pending, which must go before the loader's JNI calls.
    clearException(env);
    return loadThroughLoader(env, path);
}

jstring newString(JNIEnv* env, const std::string& utf8) {
    std::vector<jchar> chars = utf16(utf8);
    jstring s = env->NewString(chars.data(), jsize(chars.size()));
    if (!s) clearException(env);
    return s;
}

std::optional<std::string> readString(JNIEnv* env, jstring s) {
    if (!s) return std::nullopt;
    const char* chars = env->GetStringUTFChars(s, nullptr);
    if (!chars) {
        clearException(env);
        return std::string();
    }
    // Copied before the release below ends the buffer's life. The bytes stay modified UTF-8, so
    // U+0000 arrives as C0 80.
    std::string out(chars, size_t(env->GetStringUTFLength(s)));
    env->ReleaseStringUTFChars(s, chars);
    return out;
}

}  // namespace engine::jni
