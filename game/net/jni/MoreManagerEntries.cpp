// The more-games catalogue's native methods (com.vantrel.util.MoreManager), each onto its C entry
// point; both answer 0.
#include <jni.h>

#include "game/net/EntryPoints.h"
#include "game/net/jni/JniArgs.h"

using jniargs::Text;

extern "C" {

JNIEXPORT jint JNICALL Java_com_vantrel_util_MoreManager_NativeMoreSet(JNIEnv* env, jobject, jstring osKey,
                                                                       jstring imageType, jstring country,
                                                                       jstring appId, jstring reserved,
                                                                       jint screen, jint skipFirst) {
    // The five temporaries stay alive until the call returns. Their construction order is
    // unspecified, which does no harm because no Text depends on another and each clears its own
    // out-of-memory exception.
    MoreManager_NativeMoreSet(Text(env, osKey).get(), Text(env, imageType).get(), Text(env, country).get(),
                              Text(env, appId).get(), Text(env, reserved).get(), screen, skipFirst);
    // A fixed value, so Java cannot read success or failure from it.
    return 0;
}

JNIEXPORT jint JNICALL Java_com_vantrel_util_MoreManager_NativeInstallPackage(JNIEnv* env, jobject,
                                                                              jstring appId) {
    MoreManager_NativeInstallPackage(Text(env, appId).get());
    return 0;
}
}
