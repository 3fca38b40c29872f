#pragma once
// The platform plug-in on a device: static methods of Java classes called through JNI, and the
// native end of the player class's SendMessage, which posts the Java side's answers to the game.
//
// Built against the JNI header alone, so every build compiles it; a desktop JVM runs its test.
// Classes are loaded through the class loader of the player class, found when the bridge is made:
// on Android a thread attached from native code sees only the system classes through FindClass,
// so make the bridge in JNI_OnLoad (OnLoad), where the app's own loader is the current one.

#include <jni.h>

#include <map>
#include <string>
#include <string_view>

#include "engine/app/platform_plugin.h"

namespace engine {

// The engine's Java player class; its static field "currentActivity" holds the running activity.
inline constexpr char ANDROID_PLAYER_CLASS[] = "com.vex.engine.GamePlayer";

class AndroidBridge : public PlatformPlugin {
public:
    // `playerClass` by its dotted name. Call on a thread that can see the app's classes.
    AndroidBridge(JavaVM* vm, std::string_view playerClass);
    ~AndroidBridge() override;
    AndroidBridge(const AndroidBridge&) = delete;
    AndroidBridge& operator=(const AndroidBridge&) = delete;

    // For JNI_OnLoad: installs a bridge for ANDROID_PLAYER_CLASS. Returns the JNI version the
    // library needs, JNI_ERR when the calling thread has no JNI environment.
    static jint OnLoad(JavaVM* vm);

    PluginStatus CallStatic(std::string_view className, std::string_view method, PluginArgs args) override;
    PluginStatus CallStaticString(std::string_view className, std::string_view method, PluginArgs args,
                                  std::optional<std::string>& result) override;
    PluginStatus CallStaticBool(std::string_view className, std::string_view method, PluginArgs args,
                                bool& result) override;
    PluginStatus CallActivityMethod(std::string_view method, PluginArgs args) override;
    // A local reference of the calling thread; the caller deletes it. nullptr when Java failed.
    JavaObject NewStringHashMap(const std::map<std::string, std::string>& pairs) override;

    // Whether a class loader was found; without one every call fails.
    bool HasClassLoader() const { return _classLoader != nullptr; }

private:
    // The method's return type as a JNI signature letter: 'V', 'Z', or 'S' for a String.
    PluginStatus CallStaticAs(char returns, std::string_view className, std::string_view method,
                              PluginArgs args, std::optional<std::string>* text, bool* flag);
    // A local reference to the class, nullptr with the Java exception pending.
    jclass LoadClass(JNIEnv* env, std::string_view dottedName);

    JavaVM* _vm;
    std::string _playerClass;
    jobject _classLoader = nullptr;  // a global reference
    jmethodID _loadClass = nullptr;
};

}  // namespace engine

// The native end of `public static native void SendMessage(String objectName, String method,
// String argument)` of the player class: posts the message (nulls read as "") for the next frame.
extern "C" JNIEXPORT void JNICALL Java_com_vex_engine_GamePlayer_SendMessage(JNIEnv* env, jclass playerClass,
                                                                             jstring objectName,
                                                                             jstring method,
                                                                             jstring argument);
