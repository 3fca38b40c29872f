// The Android bridge against a real JVM. Only AppLoader is on the class path; the app's classes
// (player, plug-in, activity) sit in a folder of their own that its loader reads, so FindClass from
// a native thread cannot see them, as on a device. The JVM runs with -Xcheck:jni, and every test
// ends with nothing printed by it: a JNI call with an exception pending, an unchecked exception or
// more live local references than a frame has room for all show up there.

#include "engine/app/android/android_bridge.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <jni.h>

#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/app/plugin_messages.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/static_state.h"

namespace engine {
namespace {

using namespace std::string_literals;
using Args = std::vector<PluginArg>;

constexpr char PLUGIN[] = "com.vex.plugin.FakePlugin";
constexpr char ACTIVITY[] = "com.vex.engine.FakeActivity";

JavaVM* theVm = nullptr;

std::mutex outputLock;
std::string jvmOutput;

jint JNICALL CaptureJvmOutput(FILE* /*stream*/, const char* format, va_list args) {
    char text[4096];
    const int written = std::vsnprintf(text, sizeof text, format, args);
    std::lock_guard guard(outputLock);
    jvmOutput += text;
    return written;
}

std::string TakeJvmOutput() {
    std::lock_guard guard(outputLock);
    return std::exchange(jvmOutput, {});
}

JNIEnv* MainEnv() {
    JNIEnv* env = nullptr;
    theVm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    return env;
}

// Fails the test on a pending Java exception (and clears it).
void ExpectNoException(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck()) return;
    env->ExceptionDescribe();
    env->ExceptionClear();
    ADD_FAILURE() << what << " threw";
}

// AppLoader's static method `method` with one String or boolean argument.
jobject CallAppLoader(JNIEnv* env, const char* method, const char* signature, jvalue argument) {
    jclass loader = env->FindClass("com/vex/testing/AppLoader");
    ExpectNoException(env, "FindClass AppLoader");
    jmethodID call = env->GetStaticMethodID(loader, method, signature);
    ExpectNoException(env, method);
    jobject result = nullptr;
    if (signature[std::string_view(signature).find(')') + 1] == 'V')
        env->CallStaticVoidMethodA(loader, call, &argument);
    else
        result = env->CallStaticObjectMethodA(loader, call, &argument);
    ExpectNoException(env, method);
    env->DeleteLocalRef(loader);
    return result;
}

// A class of the app, as a local reference.
jclass AppClass(JNIEnv* env, const char* dottedName) {
    jvalue name{};
    name.l = env->NewStringUTF(dottedName);
    auto loaded =
        static_cast<jclass>(CallAppLoader(env, "load", "(Ljava/lang/String;)Ljava/lang/Class;", name));
    env->DeleteLocalRef(name.l);
    return loaded;
}

void UseAppAsContextLoader(bool yes) {
    jvalue flag{};
    flag.z = yes ? JNI_TRUE : JNI_FALSE;
    CallAppLoader(MainEnv(), "useAppAsContextLoader", "(Z)V", flag);
}

// BridgeMaker's natives: they run inside a call into an app class, where FindClass uses the app's
// loader, as JNI_OnLoad does on a device.
jlong JNICALL MakeBridgeHere(JNIEnv* env, jclass, jstring playerClass) {
    const char* name = env->GetStringUTFChars(playerClass, nullptr);
    auto* bridge = new AndroidBridge(theVm, name);
    env->ReleaseStringUTFChars(playerClass, name);
    return static_cast<jlong>(reinterpret_cast<intptr_t>(bridge));
}

jint JNICALL OnLoadHere(JNIEnv*, jclass) {
    return AndroidBridge::OnLoad(theVm);
}

JNINativeMethod Native(const char* name, const char* signature, void* function) {
    return {const_cast<char*>(name), const_cast<char*>(signature), function};
}

class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        std::string classPath = "-Djava.class.path=" ANDROID_BRIDGE_LAUNCHER_CLASSES;
        std::string checks = "-Xcheck:jni", signals = "-Xrs", hook = "vfprintf";
        JavaVMOption options[] = {{classPath.data(), nullptr},
                                  {checks.data(), nullptr},
                                  {signals.data(), nullptr},
                                  {hook.data(), reinterpret_cast<void*>(&CaptureJvmOutput)}};
        JavaVMInitArgs init{};
        init.version = JNI_VERSION_1_8;
        init.nOptions = static_cast<jint>(std::size(options));
        init.options = options;
        init.ignoreUnrecognized = JNI_FALSE;
        JNIEnv* env = nullptr;
        ASSERT_EQ(JNI_CreateJavaVM(&theVm, reinterpret_cast<void**>(&env), &init), JNI_OK);

        jvalue folder{};
        folder.l = env->NewStringUTF(ANDROID_BRIDGE_APP_CLASSES);
        CallAppLoader(env, "open", "(Ljava/lang/String;)V", folder);
        env->DeleteLocalRef(folder.l);
        // The JVM would bind SendMessage by its exported name in the game's library; here the
        // natives live in the test binary, so they are registered.
        jclass player = AppClass(env, ANDROID_PLAYER_CLASS);
        const JNINativeMethod send[] = {
            Native("SendMessage", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                   reinterpret_cast<void*>(&Java_com_vex_engine_GamePlayer_SendMessage))};
        ASSERT_EQ(env->RegisterNatives(player, send, 1), JNI_OK);
        jclass maker = AppClass(env, "com.vex.engine.BridgeMaker");
        const JNINativeMethod make[] = {
            Native("make", "(Ljava/lang/String;)J", reinterpret_cast<void*>(&MakeBridgeHere)),
            Native("onLoad", "()I", reinterpret_cast<void*>(&OnLoadHere))};
        ASSERT_EQ(env->RegisterNatives(maker, make, 2), JNI_OK);
        env->DeleteLocalRef(player);
        env->DeleteLocalRef(maker);
        EXPECT_EQ(TakeJvmOutput(), "") << "while starting the JVM";
    }
};

// One JVM per process: a JVM cannot be made again after it is destroyed.
[[maybe_unused]] ::testing::Environment* const jvm = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

// A bridge made the way JNI_OnLoad makes it, inside a call into an app class.
std::unique_ptr<AndroidBridge> MakeBridge(const char* playerClass) {
    JNIEnv* env = MainEnv();
    jclass maker = AppClass(env, "com.vex.engine.BridgeMaker");
    jmethodID make = env->GetStaticMethodID(maker, "make", "(Ljava/lang/String;)J");
    jstring name = env->NewStringUTF(playerClass);
    const jlong address = env->CallStaticLongMethod(maker, make, name);
    ExpectNoException(env, "BridgeMaker.make");
    env->DeleteLocalRef(name);
    env->DeleteLocalRef(maker);
    return std::unique_ptr<AndroidBridge>(reinterpret_cast<AndroidBridge*>(static_cast<intptr_t>(address)));
}

// What a String method returned: "(null)" for null, "(failed: <error>)" when the call failed.
std::string Answer(PlatformPlugin& plugin, std::string_view className, std::string_view method,
                   const Args& args = {}) {
    std::optional<std::string> result;
    const PluginStatus status = plugin.CallStaticString(className, method, args, result);
    if (!status.Ok()) return "(failed: " + status.error + ")";
    return result.value_or("(null)");
}

class AdReceiver : public Component, public MessageReceiver {
public:
    ENGINE_COMPONENT(AdReceiver)
    bool ReceiveMessage(std::string_view method, std::string_view argument) override {
        received.push_back(std::string(method) + "(" + std::string(argument) + ")");
        return true;
    }
    std::vector<std::string> received;
};

class AndroidBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(theVm, nullptr) << "the JVM did not start";
        bridge = MakeBridge(ANDROID_PLAYER_CLASS);
        ASSERT_TRUE(bridge->HasClassLoader());
    }
    void TearDown() override {
        if (bridge) {
            EXPECT_TRUE(bridge->CallStatic(ANDROID_PLAYER_CLASS, "setActivity", Args{false}).Ok());
        }
        bridge.reset();
        EXPECT_EQ(TakeJvmOutput(), "") << "-Xcheck:jni found a misuse";
    }

    std::unique_ptr<AndroidBridge> bridge;
};

TEST_F(AndroidBridgeTest, ArgumentsArriveAsStringIntegerAndBoolean) {
    const struct {
        Args args;
        const char* seen;  // FakePlugin.describe: each argument's runtime class and value
    } cases[] = {
        {{}, ""},
        {{"hello"s}, "String:hello"},
        {{""s}, "String:"},
        {{-7}, "Integer:-7"},
        {{INT32_MAX}, "Integer:2147483647"},
        {{INT32_MIN}, "Integer:-2147483648"},
        {{true}, "Boolean:true"},
        {{false}, "Boolean:false"},
        {{"a b"s, 1000, false}, "String:a b Integer:1000 Boolean:false"},
        {{true, "x"s, 0, false}, "Boolean:true String:x Integer:0 Boolean:false"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seen);
        EXPECT_EQ(Answer(*bridge, PLUGIN, "describe", c.args), c.seen);
    }
    // Without a result and with a boolean one the arguments are made the same way.
    EXPECT_TRUE(bridge->CallStatic(PLUGIN, "record", Args{"tag"s, 3, true}).Ok());
    EXPECT_EQ(Answer(*bridge, PLUGIN, "takeLastCall"), "String:tag Integer:3 Boolean:true");
}

TEST_F(AndroidBridgeTest, StringAndBooleanResults) {
    std::optional<std::string> text = "stale";
    EXPECT_TRUE(bridge->CallStaticString(PLUGIN, "nothing", {}, text).Ok());
    EXPECT_EQ(text, std::nullopt) << "Java's null";
    EXPECT_TRUE(bridge->CallStaticString(PLUGIN, "echo", Args{"ok"s}, text).Ok());
    EXPECT_EQ(text, "ok");

    const struct {
        const char* method;
        Args args;
        bool expected;
    } cases[] = {{"isPositive", {5}, true},
                 {"isPositive", {-5}, false},
                 {"not", {false}, true},
                 {"not", {true}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method + std::to_string(c.expected));
        bool result = !c.expected;
        const PluginStatus status = bridge->CallStaticBool(PLUGIN, c.method, c.args, result);
        EXPECT_TRUE(status.Ok()) << status.error;
        EXPECT_EQ(result, c.expected);
    }
}

// A Java exception, a missing class or a missing method comes back as the throwable's text, the
// results keep their defaults, and the next call goes through (nothing is left pending).
TEST_F(AndroidBridgeTest, FailuresComeBackAsTheirJavaText) {
    enum class Kind { Void, String, Bool, Activity };
    const char* const missing = "com.vex.plugin.Missing";
    const struct {
        Kind kind;
        const char* className;  // nullptr: the activity
        const char* method;
        Args args;
        const char* error;  // how the text starts (the JVM words its own errors in its own way)
    } cases[] = {
        {Kind::Void, PLUGIN, "fail", {"boom"s}, "java.lang.IllegalStateException: boom"},
        {Kind::String, PLUGIN, "failString", {"不行 😀"s}, "java.lang.IllegalArgumentException: 不行 😀"},
        {Kind::Bool, PLUGIN, "failBool", {9}, "java.lang.UnsupportedOperationException: code 9"},
        {Kind::Void, missing, "show", {}, "java.lang.ClassNotFoundException: com.vex.plugin.Missing"},
        {Kind::Void, PLUGIN, "absent", {}, "java.lang.NoSuchMethodError"},
        {Kind::String, PLUGIN, "describe", {1, 2}, "java.lang.NoSuchMethodError"},  // no (Integer, Integer)
        {Kind::Bool, PLUGIN, "describe", {"x"s}, "java.lang.NoSuchMethodError"},    // it returns a String
        {Kind::Activity, nullptr, "absent", {}, "java.lang.NoSuchMethodError"},
        {Kind::Activity,
         nullptr,
         "showBanner",
         {"top"s},
         "java.lang.NoSuchMethodError"},  // (String, Integer)
    };
    ASSERT_TRUE(bridge->CallStatic(ANDROID_PLAYER_CLASS, "setActivity", Args{true}).Ok());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.className ? c.className : "activity") + "." + c.method);
        PluginStatus status;
        std::optional<std::string> text = "stale";
        bool flag = true;
        if (c.kind == Kind::Void) status = bridge->CallStatic(c.className, c.method, c.args);
        if (c.kind == Kind::String) status = bridge->CallStaticString(c.className, c.method, c.args, text);
        if (c.kind == Kind::Bool) status = bridge->CallStaticBool(c.className, c.method, c.args, flag);
        if (c.kind == Kind::Activity) status = bridge->CallActivityMethod(c.method, c.args);
        EXPECT_EQ(status.error.rfind(c.error, 0), 0u) << status.error;
        if (c.kind == Kind::String) {
            EXPECT_EQ(text, std::nullopt);
        }
        if (c.kind == Kind::Bool) {
            EXPECT_FALSE(flag);
        }
        EXPECT_EQ(Answer(*bridge, PLUGIN, "describe", {"after"s}), "String:after");
    }
}

// GamePlayer declares the field as a device does (an Activity), DesktopPlayer as an Object.
TEST_F(AndroidBridgeTest, ActivityMethodsReachTheRunningActivity) {
    for (const char* player : {ANDROID_PLAYER_CLASS, "com.vex.engine.DesktopPlayer"}) {
        SCOPED_TRACE(player);
        auto playerBridge = MakeBridge(player);
        ASSERT_TRUE(playerBridge->CallStatic(player, "setActivity", Args{false}).Ok());
        EXPECT_TRUE(playerBridge->CallActivityMethod("showBanner", Args{"top"s, 50}).Ok())
            << "no activity: nothing";
        ASSERT_TRUE(playerBridge->CallStatic(player, "setActivity", Args{true}).Ok());
        PluginStatus status = playerBridge->CallActivityMethod("showBanner", Args{"底部"s, 50});
        EXPECT_TRUE(status.Ok()) << status.error;
        status = playerBridge->CallActivityMethod("hideBanner", {});
        EXPECT_TRUE(status.Ok()) << status.error;
        EXPECT_EQ(Answer(*playerBridge, ACTIVITY, "takeCalls"), "showBanner(底部,50);hideBanner();");
        EXPECT_TRUE(playerBridge->CallStatic(player, "setActivity", Args{false}).Ok());
    }
}

TEST_F(AndroidBridgeTest, HashMapHoldsThePairsAsStrings) {
    JNIEnv* env = MainEnv();
    jclass plugin = AppClass(env, PLUGIN);
    jmethodID keep = env->GetStaticMethodID(plugin, "keepMap", "(Ljava/lang/Object;)V");
    ASSERT_NE(keep, nullptr);
    const struct {
        std::map<std::string, std::string> pairs;
        const char* seen;  // FakePlugin.describeKeptMap: the entries in order, then the map's class
    } cases[] = {
        {{}, "java.util.HashMap"},
        {{{"placement", "首页"}, {"amount", "10"}, {"", ""}, {"emoji", "🎉"}},
         "=\namount=10\nemoji=🎉\nplacement=首页\njava.util.HashMap"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seen);
        auto map = static_cast<jobject>(bridge->NewStringHashMap(c.pairs));
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(env->GetObjectRefType(map), JNILocalRefType);
        env->CallStaticVoidMethod(plugin, keep, map);
        ExpectNoException(env, "keepMap");
        env->DeleteLocalRef(map);
        EXPECT_EQ(Answer(*bridge, PLUGIN, "describeKeptMap"), c.seen);
    }
    env->DeleteLocalRef(plugin);
}

// JNI's own UTF-8 calls (NewStringUTF, GetStringUTFChars) speak modified UTF-8, which differs for NUL
// and for characters past U+FFFF.
TEST_F(AndroidBridgeTest, TextCrossesAsUtf8) {
    const struct {
        std::string text;
        const char* codePoints;  // what Java holds, in hex
    } cases[] = {
        {"plain", "70 6c 61 69 6e"},
        {"中文广告", "4e2d 6587 5e7f 544a"},
        {"赢 😀🎉", "8d62 20 1f600 1f389"},
        {"a\0b"s, "61 0 62"},
        {"é", "e9"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codePoints);
        EXPECT_EQ(Answer(*bridge, PLUGIN, "codePoints", {c.text}), c.codePoints);
        EXPECT_EQ(Answer(*bridge, PLUGIN, "echo", {c.text}), c.text);
    }
}

// On a device the local reference table is bounded and a leak aborts the app after a few hundred
// calls; -Xcheck:jni reports a frame holding more than its room.
TEST_F(AndroidBridgeTest, CallsInALoopLeaveNoLocalReferencesBehind) {
    JNIEnv* env = MainEnv();
    ASSERT_TRUE(bridge->CallStatic(ANDROID_PLAYER_CLASS, "setActivity", Args{true}).Ok());
    std::map<std::string, std::string> pairs;  // more than a frame's 16 references, were the wrappers kept
    for (int i = 0; i < 40; ++i) pairs["key " + std::to_string(i)] = "值 " + std::to_string(i);
    int failures = 0;
    for (int i = 0; i < 300; ++i) {
        std::optional<std::string> text;
        bool flag = false;
        failures += !bridge->CallStatic(PLUGIN, "record", Args{"大"s, i, true}).Ok();
        failures += !bridge->CallStaticString(PLUGIN, "echo", Args{"😀"s}, text).Ok();
        failures += !bridge->CallStaticString(PLUGIN, "nothing", {}, text).Ok();
        failures += !bridge->CallStaticBool(PLUGIN, "isPositive", Args{i}, flag).Ok();
        failures += !bridge->CallActivityMethod("hideBanner", {}).Ok();
        // These three are meant to fail.
        failures += bridge->CallStatic(PLUGIN, "fail", Args{"again"s}).Ok();
        failures += bridge->CallStatic("com.vex.plugin.Missing", "show", {}).Ok();
        failures += bridge->CallStatic(PLUGIN, "absent", {}).Ok();
        env->DeleteLocalRef(static_cast<jobject>(bridge->NewStringHashMap(pairs)));
    }
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(Answer(*bridge, ACTIVITY, "takeCalls").size(), 300 * "hideBanner();"s.size());
    EXPECT_EQ(TakeJvmOutput(), "");

    // The check sees references a caller leaves behind (in a frame of its own: a warning raises the
    // room of the frame it fires in).
    ASSERT_EQ(env->PushLocalFrame(16), JNI_OK);
    for (int i = 0; i < 100; ++i) env->NewStringUTF("leak");
    EXPECT_NE(TakeJvmOutput().find("JNI local refs"), std::string::npos);
    env->PopLocalFrame(nullptr);
}

// A thread the JVM has not seen is attached for its calls and detached when it ends.
TEST_F(AndroidBridgeTest, AThreadOfItsOwnIsAttachedAndLeftWhenItEnds) {
    PluginStatus remembered;
    std::string answer;
    std::thread worker([&] {
        remembered = bridge->CallStatic(PLUGIN, "rememberThread", {});
        answer = Answer(*bridge, PLUGIN, "describe", {7});
    });
    worker.join();
    EXPECT_TRUE(remembered.Ok()) << remembered.error;
    EXPECT_EQ(answer, "Integer:7");
    bool alive = true;
    ASSERT_TRUE(bridge->CallStaticBool(PLUGIN, "rememberedThreadAlive", {}, alive).Ok());
    EXPECT_FALSE(alive) << "the ended thread is still attached";
}

// The loader comes from the player class where it is visible; made on the native main thread,
// where FindClass sees only the class path, the bridge falls back on the thread's context loader.
TEST_F(AndroidBridgeTest, ClassesLoadThroughTheLoaderTakenAtConstruction) {
    {
        LogCapture log;
        AndroidBridge outside(theVm, ANDROID_PLAYER_CLASS);
        EXPECT_TRUE(log.Contains("no class loader of the player class"));
        EXPECT_EQ(Answer(outside, PLUGIN, "describe", {1}),
                  "(failed: java.lang.ClassNotFoundException: com.vex.plugin.FakePlugin)");
    }
    {
        UseAppAsContextLoader(true);
        AndroidBridge outside(theVm, ANDROID_PLAYER_CLASS);
        UseAppAsContextLoader(false);
        EXPECT_EQ(Answer(outside, PLUGIN, "describe", {2}), "Integer:2");
    }
    // JNI_OnLoad's path installs a bridge for the engine's player class.
    JNIEnv* env = MainEnv();
    jclass maker = AppClass(env, "com.vex.engine.BridgeMaker");
    const jint version = env->CallStaticIntMethod(maker, env->GetStaticMethodID(maker, "onLoad", "()I"));
    ExpectNoException(env, "BridgeMaker.onLoad");
    env->DeleteLocalRef(maker);
    EXPECT_EQ(version, JNI_VERSION_1_6);
    PlatformPlugin* installed = PlatformPlugin::Installed();
    ASSERT_NE(installed, nullptr);
    EXPECT_TRUE(installed->CallStatic(ANDROID_PLAYER_CLASS, "setActivity", Args{true}).Ok());
    EXPECT_TRUE(installed->CallActivityMethod("hideBanner", {}).Ok());
    EXPECT_EQ(Answer(*installed, ACTIVITY, "takeCalls"), "hideBanner();");
    // It outlives a run's reset (JNI_OnLoad comes once per process); a run's own plug-in goes before it.
    engine::StaticState::ResetAll();
    EXPECT_EQ(PlatformPlugin::Installed(), installed);
    PlatformPlugin::InstallForProcess(nullptr);
}

// The plug-in answers through GamePlayer.SendMessage; the game sees it at the next delivery.
TEST_F(AndroidBridgeTest, JavaMessagesReachTheirReceiverAtTheNextDelivery) {
    EXPECT_NE(dlsym(RTLD_DEFAULT, "Java_com_vex_engine_GamePlayer_SendMessage"), nullptr)
        << "the name the JVM binds the native method by";
    Engine e;
    auto* receiver = GameObject::Create("AdManager")->AddComponent<AdReceiver>();
    const Args answers[] = {{"AdManager"s, "OnRewarded"s, "奖励 😀"s}, {"Nobody"s, "OnClosed"s, ""s}};
    for (const Args& args : answers)
        EXPECT_TRUE(bridge->CallStatic(ANDROID_PLAYER_CLASS, "answer", args).Ok());
    EXPECT_TRUE(
        bridge->CallStatic(ANDROID_PLAYER_CLASS, "answerWithoutArgument", Args{"AdManager"s, "OnClosed"s})
            .Ok());
    EXPECT_TRUE(receiver->received.empty());
    LogCapture log;
    EXPECT_EQ(PluginMessages::Deliver(), 2);
    EXPECT_EQ(receiver->received, (std::vector<std::string>{"OnRewarded(奖励 😀)", "OnClosed()"}));
    EXPECT_TRUE(log.Contains("Nobody")) << "a message for no object is logged and dropped";
}

}  // namespace
}  // namespace engine
