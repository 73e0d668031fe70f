/*
 * Turns a host call described by strings into a static Java method call through JNI. The signature
 * text is parsed first and then drives both the conversion of the arguments and the choice of the
 * JNI call, so the values passed match the types Java expects. Every failure along the way ends in
 * a default HostValue with no Java exception left pending. Local references made during a call are
 * deleted before it returns.
 */
#include "engine/platform/jni/JniHostCalls.h"

#include <optional>
#include <vector>

#include "engine/platform/jni/JniVm.h"

namespace engine::jni {

namespace {

constexpr const char* kStringType = "Ljava/lang/String;";

enum class Type { Void, Int, Long, Bool, Double, String };

// A parsed method signature: the argument types in order, none of them Void, and the result type.
struct Signature {
    std::vector<Type> args;
    Type result = Type::Void;
};

// One type at `pos`, which moves past it; nothing for a type the bridge does not carry.
std::optional<Type> readType(const std::string& sig, size_t& pos) {
    if (pos >= sig.size()) return std::nullopt;
    switch (sig[pos]) {
        case 'V':
            return ++pos, Type::Void;
        case 'I':
            return ++pos, Type::Int;
        case 'J':
            return ++pos, Type::Long;
        case 'Z':
            return ++pos, Type::Bool;
        case 'D':
            return ++pos, Type::Double;
        case 'L':
            // Compares the whole class name at this position, so another object type such as
            // Ljava/lang/Object; is refused instead of being passed as a string.
            if (sig.compare(pos, std::string::traits_type::length(kStringType), kStringType) != 0)
                return std::nullopt;
            pos += std::string::traits_type::length(kStringType);
            return Type::String;
        default:
            return std::nullopt;
    }
}

// Reads the types between the brackets, then exactly one result type that must end the text. For
// (ILjava/lang/String;)Z the int moves pos from 1 to 2, the 18 characters of the string type move
// it to 20, the bracket to 21 and Z to 22, the size.
std::optional<Signature> parse(const std::string& sig) {
    if (sig.empty() || sig[0] != '(') return std::nullopt;
    Signature out;
    size_t pos = 1;
    while (pos < sig.size() && sig[pos] != ')') {
        auto t = readType(sig, pos);
        if (!t || *t == Type::Void) return std::nullopt;
        out.args.push_back(*t);
    }
    if (pos >= sig.size()) return std::nullopt;
    ++pos;
    auto r = readType(sig, pos);
    if (!r || pos != sig.size()) return std::nullopt;
    out.result = *r;
    return out;
}

// The call's arguments as Java values; strings become local references listed in `made`.
std::optional<std::vector<jvalue>> convert(JNIEnv* env, const Signature& sig, const HostArgs& args,
                                           std::vector<jobject>& made) {
    // JNI cannot check the number of arguments behind the array it is given, so a mismatch has to
    // stop here.
    if (args.size() != sig.args.size()) return std::nullopt;
    std::vector<jvalue> out(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        const HostValue& a = args[i];
        // Int and Long both take the int64_t alternative; a bool or double is not converted to
        // either.
        const int64_t* n = std::get_if<int64_t>(&a);
        switch (sig.args[i]) {
            case Type::Int:
                if (!n) return std::nullopt;
                out[i].i = jint(*n);
                break;
            case Type::Long:
                if (!n) return std::nullopt;
                out[i].j = jlong(*n);
                break;
            case Type::Bool:
                if (auto* b = std::get_if<bool>(&a))
                    out[i].z = *b ? JNI_TRUE : JNI_FALSE;
                else
                    return std::nullopt;
                break;
            case Type::Double:
                if (auto* d = std::get_if<double>(&a))
                    out[i].d = *d;
                else
                    return std::nullopt;
                break;
            case Type::String: {
                auto* s = std::get_if<std::string>(&a);
                if (!s) return std::nullopt;
                jstring js = newString(env, *s);
                if (!js) return std::nullopt;
                // Listed at once, so that the caller can delete it even when a later argument does
                // not fit.
                made.push_back(js);
                out[i].l = js;
                break;
            }
            case Type::Void:
                return std::nullopt;
        }
    }
    return out;
}

// The JNI function must match the method's declared result type. An exception thrown by the method
// is left pending for callStaticJava to clear, and the value returned in that case is discarded
// there.
HostValue invoke(JNIEnv* env, jclass cls, jmethodID m, Type result, const jvalue* args) {
    switch (result) {
        case Type::Void:
            env->CallStaticVoidMethodA(cls, m, args);
            return {};
        case Type::Int:
            return int64_t(env->CallStaticIntMethodA(cls, m, args));
        case Type::Long:
            return int64_t(env->CallStaticLongMethodA(cls, m, args));
        case Type::Bool:
            return env->CallStaticBooleanMethodA(cls, m, args) == JNI_TRUE;
        case Type::Double:
            return env->CallStaticDoubleMethodA(cls, m, args);
        case Type::String: {
            auto s = static_cast<jstring>(env->CallStaticObjectMethodA(cls, m, args));
            // Checked before readString, whose JNI calls must not run while an exception is
            // pending.
            if (!s || env->ExceptionCheck()) {
                if (s) env->DeleteLocalRef(s);
                return {};
            }
            auto text = readString(env, s);
            env->DeleteLocalRef(s);
            return text ? HostValue(*text) : HostValue();
        }
    }
    return {};
}

}  // namespace

void installHostCalls(HostCalls& host) {
    host.setBridge(callStaticJava);
}

HostValue callStaticJava(const std::string& classPath, const std::string& name, const std::string& signature,
                         const HostArgs& args) {
    // Parsed before Java is involved, so an unsupported signature neither attaches the thread nor
    // looks up a class.
    auto sig = parse(signature);
    if (!sig) return {};
    JNIEnv* env = currentEnv();
    if (!env) return {};
    jclass cls = findClass(env, classPath.c_str());
    if (!cls) return {};
    HostValue result;
    if (jmethodID m = env->GetStaticMethodID(cls, name.c_str(), signature.c_str())) {
        std::vector<jobject> made;
        if (auto values = convert(env, *sig, args, made)) {
            result = invoke(env, cls, m, sig->result, values->data());
            if (clearException(env)) result = {};
        }
        // Deleted by hand because a natively attached thread has no return to Java that would free
        // its local references; they would pile up until it detaches.
        for (jobject o : made) env->DeleteLocalRef(o);
    } else {
        // A failed method lookup leaves a Java error pending, which would upset the thread's next
        // JNI call.
        clearException(env);
    }
    env->DeleteLocalRef(cls);
    return result;
}

}  // namespace engine::jni
