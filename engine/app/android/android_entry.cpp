// The library's JNI entry on a device. Kept out of engine_android (target engine_android_entry) so a
// test that starts its own JVM links the bridge without a JNI_OnLoad of its own.

#include <jni.h>

#include "engine/app/android/android_bridge.h"

// System.loadLibrary runs this on a Java thread, where FindClass sees the app's classes: the bridge
// takes the player class's loader here.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    return engine::AndroidBridge::OnLoad(vm);
}
