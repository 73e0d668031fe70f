// The VM's first call into the library: keep the VM for the host calls.
#include <jni.h>

#include "engine/platform/jni/JniVm.h"

namespace {
// Its class loader also sees the host's other classes, for threads whose own loader does not.
constexpr const char* kHostActivityClass = "com/vantrel/celloma/Celloma";
}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    engine::jni::keepVm(vm, env, kHostActivityClass);
    return JNI_VERSION_1_6;
}
