// The host activity's native methods (com.vantrel.celloma.Celloma), each onto its C entry point.
#include <jni.h>

#include "game/net/EntryPoints.h"
#include "game/net/jni/JniArgs.h"

using jniargs::Bytes;
using jniargs::Text;

extern "C" {

// The VM finds this function by its exported name, which spells out the package, class and method,
// so renaming only the Java or only the native side breaks the call.
JNIEXPORT void JNICALL Java_com_vantrel_celloma_Celloma_setCountryLang(JNIEnv* env, jobject, jstring country,
                                                                       jint language) {
    // The temporary Text lives until the end of this statement, so the characters stay valid for
    // the whole call and are released right after it; a null string arrives as a null pointer.
    Celloma_setCountryLang(Text(env, country).get(), language);
}

JNIEXPORT void JNICALL Java_com_vantrel_celloma_Celloma_setAppVersion(JNIEnv* env, jobject, jstring code,
                                                                      jstring name) {
    Celloma_setAppVersion(Text(env, code).get(), Text(env, name).get());
}

JNIEXPORT void JNICALL Java_com_vantrel_celloma_Celloma_setUuid(JNIEnv* env, jobject, jstring id) {
    Celloma_setUuid(Text(env, id).get());
}

JNIEXPORT void JNICALL Java_com_vantrel_celloma_Celloma_setChargePrice(JNIEnv* env, jobject,
                                                                       jstring priceList) {
    Celloma_setChargePrice(Text(env, priceList).get());
}

JNIEXPORT void JNICALL Java_com_vantrel_celloma_Celloma_setGooPlayMessage(JNIEnv* env, jobject,
                                                                          jbyteArray message) {
    // Copies the array once into a named object, so that the pointer and the length passed on
    // describe the same bytes.
    Bytes b(env, message);
    // The bytes carry no terminator, so the length has to travel with them; a null or empty array
    // becomes a null pointer and 0.
    Celloma_setGooPlayMessage(b.data(), b.length());
}

JNIEXPORT void JNICALL Java_com_vantrel_celloma_Celloma_setGooPlayOppName(JNIEnv* env, jobject,
                                                                          jbyteArray name) {
    Bytes b(env, name);
    Celloma_setGooPlayOppName(b.data(), b.length());
}

JNIEXPORT void JNICALL Java_com_vantrel_celloma_Celloma_setGooPlayOppInfo(JNIEnv* env, jobject,
                                                                          jbyteArray nation, jint wins,
                                                                          jint losses, jint stage1,
                                                                          jint stage2, jint stage3) {
    Bytes b(env, nation);
    // The five numbers go through unchanged and in the Java order; as they share one type, two
    // swapped by mistake would still compile.
    Celloma_setGooPlayOppInfo(b.data(), b.length(), wins, losses, stage1, stage2, stage3);
}

JNIEXPORT void JNICALL Java_com_vantrel_celloma_Celloma_setReward(JNIEnv* env, jobject, jbyteArray message,
                                                                  jint gold) {
    Bytes b(env, message);
    // The copy in b is freed when this function returns, so the pointer is good only during the
    // call.
    Celloma_setReward(b.data(), b.length(), gold);
}

JNIEXPORT void JNICALL Java_com_vantrel_celloma_Celloma_setLoadSnapshot(JNIEnv* env, jobject,
                                                                        jstring snapshot) {
    Celloma_setLoadSnapshot(Text(env, snapshot).get());
}
}
