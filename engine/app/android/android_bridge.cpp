/*
 * Lets the game call Java through JNI and lets Java send messages back. A call gets the JNIEnv of
 * the calling thread, opens a local reference frame, loads the target class through the stored
 * class loader, builds a method signature from the argument types, passes the arguments as Java
 * objects and turns a pending exception into a failed status. The loader and its loadClass method
 * are found once, in the constructor, and shared by the later calls, so construction has to happen
 * on a thread that sees the app's classes. In the other direction the native SendMessage converts
 * its strings to UTF-8 and only queues them.
 */
#include "engine/app/android/android_bridge.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "engine/app/plugin_messages.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// A thread the bridge attached leaves the VM when it ends (ART aborts on a thread that exits
// attached, and HotSpot would keep it as a live Java thread).
struct ThreadAttachment {
    // Stays null on a thread the bridge did not attach, so the destructor leaves Java's own
    // threads attached.
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment attachment;

// Gives the JNIEnv of the calling thread, attaching the thread first when the VM does not know it.
// A JNIEnv is valid only on its own thread, so callers ask here on each call and keep nothing. The
// result is nullptr for a null VM, an unsupported JNI version or a failed attach.
JNIEnv* EnvOf(JavaVM* vm) {
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    const jint got = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (got == JNI_OK) return env;
    if (got != JNI_EDETACHED) return nullptr;
#ifdef __ANDROID__  // NOTE: the NDK's jni.h takes JNIEnv** here, the JDK's void**.
    JNIEnv** out = &env;
#else
    void** out = reinterpret_cast<void**>(&env);
#endif
    if (vm->AttachCurrentThread(out, nullptr) != JNI_OK) return nullptr;
    // Set only after an attach made here succeeded. Setting it for a thread that was attached
    // already would detach a thread that Java or other code still uses.
    attachment.vm = vm;
    return env;
}

// U+0001..U+007F only: the one range where modified UTF-8 (what NewStringUTF and
// GetStringUTFRegion speak) and UTF-8 are the same bytes. NUL and four-byte sequences differ.
bool IsPlainAscii(std::string_view text) {
    // NOTE: char is unsigned on ARM, so the bytes are compared as unsigned.
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // "A" (0x41) passes; "é" is the bytes 0xC3 0xA9, both above 0x7F, and fails. An empty text
        // passes, as all_of is true for an empty range.
        return byte >= 0x01 && byte <= 0x7F;
    });
}

// A new java.lang.String of UTF-8 `text`; nullptr with the Java exception pending.
jstring NewJavaString(JNIEnv* env, std::string_view text) {
    // The copy supplies the closing NUL that NewStringUTF reads up to; a string_view does not
    // promise one.
    if (IsPlainAscii(text)) return env->NewStringUTF(std::string(text).c_str());
    // Other text goes over as raw bytes, and Java's String(byte[], "UTF-8") constructor decodes
    // them. That path takes an embedded NUL and four-byte sequences, which NewStringUTF would read
    // differently.
    const auto size = static_cast<jsize>(text.size());
    jbyteArray bytes = env->NewByteArray(size);
    if (!bytes) return nullptr;
    env->SetByteArrayRegion(bytes, 0, size, reinterpret_cast<const jbyte*>(text.data()));
    jstring result = nullptr;
    jclass stringClass = env->FindClass("java/lang/String");
    if (stringClass) {
        jmethodID make = env->GetMethodID(stringClass, "<init>", "([BLjava/lang/String;)V");
        jstring charset = make ? env->NewStringUTF("UTF-8") : nullptr;
        if (charset) {
            result = static_cast<jstring>(env->NewObject(stringClass, make, bytes, charset));
            // A constructor that threw leaves its exception pending for the caller. The
            // DeleteLocalRef calls that follow are among the few JNI functions allowed in that
            // state.
            if (env->ExceptionCheck()) result = nullptr;
            env->DeleteLocalRef(charset);
        }
        env->DeleteLocalRef(stringClass);
    }
    // The temporaries are released here and not left to the frame, because NewStringHashMap calls
    // this in a loop inside a frame of fixed size.
    env->DeleteLocalRef(bytes);
    return result;
}

// The UTF-8 bytes of a java.lang.String, "" for null. On failure the Java exception is pending.
std::string ToUtf8(JNIEnv* env, jstring text) {
    if (!text) return {};
    const jsize length = env->GetStringLength(text);
    // GetStringUTFLength counts bytes of modified UTF-8, where NUL takes two bytes and characters
    // from U+0080 up take two or three. "aé" has 2 chars but 3 bytes, so it goes through getBytes
    // below.
    if (env->GetStringUTFLength(text) == length) {
        // One byte per char: every char is plain ASCII. The buffer has room for the NUL that
        // some VMs write after the region.
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        env->GetStringUTFRegion(text, 0, length, buffer.data());
        return std::string(buffer.data(), static_cast<size_t>(length));
    }
    std::string result;
    jclass stringClass = env->GetObjectClass(text);
    jmethodID getBytes = env->GetMethodID(stringClass, "getBytes", "(Ljava/lang/String;)[B");
    jstring charset = getBytes ? env->NewStringUTF("UTF-8") : nullptr;
    if (charset) {
        auto bytes = static_cast<jbyteArray>(env->CallObjectMethod(text, getBytes, charset));
        // The exception is tested before the array is touched: after a throw the returned value
        // means nothing, and the array calls may not run with an exception pending.
        if (!env->ExceptionCheck() && bytes) {
            result.resize(static_cast<size_t>(env->GetArrayLength(bytes)));
            env->GetByteArrayRegion(bytes, 0, static_cast<jsize>(result.size()),
                                    reinterpret_cast<jbyte*>(result.data()));
        }
        if (bytes) env->DeleteLocalRef(bytes);
        env->DeleteLocalRef(charset);
    }
    env->DeleteLocalRef(stringClass);
    return result;
}

// Clears the pending Java exception and gives its Throwable.toString(); "" when none was pending.
std::string TakeException(JNIEnv* env) {
    jthrowable thrown = env->ExceptionOccurred();
    if (!thrown) return {};
    // Has to come before the lookups below, since FindClass and GetMethodID may not be called
    // while an exception is pending. The local reference in `thrown` stays valid after the clear.
    env->ExceptionClear();
    std::string text;
    jclass throwableClass = env->FindClass("java/lang/Throwable");
    if (throwableClass) {
        jmethodID toString = env->GetMethodID(throwableClass, "toString", "()Ljava/lang/String;");
        if (toString) {
            // The method ID comes from Throwable, but the call is virtual, so an exception class
            // with its own toString gives its own text.
            auto description = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
            if (!env->ExceptionCheck() && description) text = ToUtf8(env, description);
            if (description) env->DeleteLocalRef(description);
        }
        env->DeleteLocalRef(throwableClass);
    }
    // What describing it raised is dropped with it.
    if (env->ExceptionCheck()) env->ExceptionClear();
    env->DeleteLocalRef(thrown);
    // Never empty once an exception was pending. Failure and the constructor depend on that to
    // tell "nothing was thrown" from "thrown without a text".
    return text.empty() ? "a Java exception (no description)" : text;
}

// A failed call: the pending exception's text, else `otherwise`.
PluginStatus Failure(JNIEnv* env, std::string otherwise) {
    // Also clears the exception, so the JNI calls that follow a failure, such as PopLocalFrame and
    // those of the next plug-in call, start without one pending.
    std::string text = TakeException(env);
    return PluginStatus::Failed(text.empty() ? std::move(otherwise) : std::move(text));
}

// Integer.valueOf(int) or Boolean.valueOf(boolean); nullptr with the exception pending.
jobject Box(JNIEnv* env, const char* className, const char* valueOf, jvalue value) {
    // `valueOf` holds the JNI signature of the method, not its name; the name is fixed in the
    // lookup below. The signature has to match the member of `value` that the caller filled in.
    jclass boxClass = env->FindClass(className);
    if (!boxClass) return nullptr;
    jobject boxed = nullptr;
    jmethodID make = env->GetStaticMethodID(boxClass, "valueOf", valueOf);
    // The A variant takes an array of jvalue, and the address of the one value serves as an array
    // of length one.
    if (make) boxed = env->CallStaticObjectMethodA(boxClass, make, &value);
    env->DeleteLocalRef(boxClass);
    return boxed;
}

// The arguments as local references of the current frame; false with the exception pending.
bool ToJava(JNIEnv* env, PluginArgs args, std::vector<jvalue>& values) {
    values.reserve(args.size());
    for (const PluginArg& arg : args) {
        jvalue value{};
        if (const auto* text = std::get_if<std::string>(&arg)) {
            value.l = NewJavaString(env, *text);
        } else if (const auto* number = std::get_if<int32_t>(&arg)) {
            // jvalue is a union, so the primitive is put in a jvalue of its own and `value`
            // receives only the boxed object.
            jvalue raw{};
            raw.i = *number;
            value.l = Box(env, "java/lang/Integer", "(I)Ljava/lang/Integer;", raw);
        } else {
            jvalue raw{};
            raw.z = std::get<bool>(arg) ? JNI_TRUE : JNI_FALSE;
            value.l = Box(env, "java/lang/Boolean", "(Z)Ljava/lang/Boolean;", raw);
        }
        // Stops at the first argument that fails. References made for earlier arguments are not
        // deleted here; they go when the caller pops its frame.
        if (!value.l || env->ExceptionCheck()) return false;
        values.push_back(value);
    }
    return true;
}

// "(Ljava/lang/String;Ljava/lang/Integer;)V" and the like; `returns` is a JNI type.
std::string Signature(PluginArgs args, std::string_view returns) {
    // Arguments appear as boxed classes, and JNI matches signatures exactly: a Java method
    // declared with int or boolean is not found, one with Integer or Boolean is. A string and a
    // bool with `returns` "Z" give "(Ljava/lang/String;Ljava/lang/Boolean;)Z".
    std::string signature = "(";
    for (const PluginArg& arg : args) {
        if (std::holds_alternative<std::string>(arg))
            signature += "Ljava/lang/String;";
        else if (std::holds_alternative<int32_t>(arg))
            signature += "Ljava/lang/Integer;";
        else
            signature += "Ljava/lang/Boolean;";
    }
    signature += ')';
    signature += returns;
    return signature;
}

// Room for the arguments, the class, the result and the conversions' short-lived references.
jint FrameSize(PluginArgs args) {
    // Each argument keeps one reference until the frame is popped, so three arguments ask for 19
    // places. A new step that holds more references at once draws on the same 16.
    return static_cast<jint>(args.size()) + 16;
}

// Includes the signature because a wrong argument type makes a lookup fail just as a wrong name
// does.
std::string Described(std::string_view className, std::string_view method, const std::string& signature) {
    return std::string(className) + "." + std::string(method) + signature;
}

}  // namespace

// Tries three loaders in turn: the player class's own, the thread's context loader, then the
// system loader. Failure does not throw; it leaves _classLoader null, which HasClassLoader reports
// and the call methods turn into a failed status.
AndroidBridge::AndroidBridge(JavaVM* vm, std::string_view playerClass) : _vm(vm), _playerClass(playerClass) {
    JNIEnv* env = EnvOf(vm);
    if (!env || env->PushLocalFrame(16) != JNI_OK) {
        // A failed PushLocalFrame leaves an OutOfMemoryError pending, which must not reach the
        // code that made the bridge.
        if (env) TakeException(env);
        Log::Error("Android bridge: no JNI environment; every plug-in call fails");
        return;
    }
    std::string slashed = _playerClass;
    // FindClass wants "com/vex/engine/GamePlayer", while loadClass wants the dotted form, so only
    // this copy is changed and _playerClass keeps its dots.
    std::replace(slashed.begin(), slashed.end(), '.', '/');
    jobject loader = nullptr;
    if (jclass player = env->FindClass(slashed.c_str())) {
        // The class of a jclass object is java.lang.Class, where getClassLoader is declared.
        jclass classClass = env->GetObjectClass(player);
        jmethodID getClassLoader =
            env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
        if (getClassLoader) loader = env->CallObjectMethod(player, getClassLoader);
        if (env->ExceptionCheck()) loader = nullptr;
    }
    if (!loader) {
        // Besides giving the reason for the log, this clears what the failed lookup threw, so the
        // JNI calls of the second attempt are allowed. The text is empty when getClassLoader
        // simply returned null.
        const std::string why = TakeException(env);
        Log::Warning("Android bridge: no class loader of the player class " + _playerClass +
                     (why.empty() ? std::string() : " (" + why + ")") +
                     "; plug-in classes load through the thread's class loader");
        jclass threadClass = env->FindClass("java/lang/Thread");
        jmethodID current = threadClass
                                ? env->GetStaticMethodID(threadClass, "currentThread", "()Ljava/lang/Thread;")
                                : nullptr;
        jobject thread = current ? env->CallStaticObjectMethod(threadClass, current) : nullptr;
        if (env->ExceptionCheck()) thread = nullptr;
        // Each step runs only if the one before gave a value, so a failed lookup skips the rest
        // without further JNI calls on a pending exception.
        jmethodID contextLoader =
            thread ? env->GetMethodID(threadClass, "getContextClassLoader", "()Ljava/lang/ClassLoader;")
                   : nullptr;
        if (contextLoader) loader = env->CallObjectMethod(thread, contextLoader);
        if (env->ExceptionCheck()) loader = nullptr;
        // Drops whatever the second attempt threw; otherwise the FindClass below would run with an
        // exception pending.
        TakeException(env);
    }
    // ClassLoader is a system class, so FindClass finds it even on a thread that cannot see the
    // app's classes.
    if (jclass loaderClass = env->FindClass("java/lang/ClassLoader")) {
        if (!loader) {
            jmethodID system =
                env->GetStaticMethodID(loaderClass, "getSystemClassLoader", "()Ljava/lang/ClassLoader;");
            if (system) loader = env->CallStaticObjectMethod(loaderClass, system);
        }
        if (loader && !env->ExceptionCheck())
            _loadClass = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
        // The local reference ends with this frame and counts only on this thread; the global one
        // can be used from other threads and later calls. The method ID needs no reference of its
        // own. A non-null _loadClass implies a non-null loader, by the test above.
        if (_loadClass) _classLoader = env->NewGlobalRef(loader);
    }
    // TakeException stands in the initialiser, so it runs and clears a pending exception even when
    // a loader was found; only the log line depends on _classLoader.
    if (const std::string problem = TakeException(env); !_classLoader)
        Log::Error("Android bridge: no class loader (" + problem + "); every plug-in call fails");
    env->PopLocalFrame(nullptr);
}

AndroidBridge::~AndroidBridge() {
    if (!_classLoader) return;
    // Deleting a global reference needs a JNIEnv too, so destroying the bridge may attach the
    // current thread.
    if (JNIEnv* env = EnvOf(_vm)) env->DeleteGlobalRef(_classLoader);
}

jint AndroidBridge::OnLoad(JavaVM* vm) {
    JNIEnv* env = nullptr;
    // Uses GetEnv and not EnvOf on purpose of the result: a thread unknown to the VM is refused,
    // not attached, since an attached native thread would not see the player class. JNI_ERR makes
    // System.loadLibrary fail. A bridge that finds no loader is still installed, and its calls
    // then report the failure.
    if (!vm || vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    // The bridge holds the loader only this thread can give it, so it stays for the whole process.
    PlatformPlugin::InstallForProcess(std::make_unique<AndroidBridge>(vm, ANDROID_PLAYER_CLASS));
    return JNI_VERSION_1_6;
}

jclass AndroidBridge::LoadClass(JNIEnv* env, std::string_view dottedName) {
    std::string name(dottedName);
    // Accepts both spellings: "com/vex/Foo" becomes "com.vex.Foo", and a dotted name passes
    // unchanged.
    std::replace(name.begin(), name.end(), '/', '.');
    jstring javaName = NewJavaString(env, name);
    if (!javaName) return nullptr;
    // Needs a non-null _classLoader, which the callers test first. The class reference belongs to
    // the caller's local frame.
    auto loaded = static_cast<jclass>(env->CallObjectMethod(_classLoader, _loadClass, javaName));
    if (env->ExceptionCheck()) loaded = nullptr;
    env->DeleteLocalRef(javaName);
    return loaded;
}

PluginStatus AndroidBridge::CallStatic(std::string_view className, std::string_view method, PluginArgs args) {
    return CallStaticAs('V', className, method, args, nullptr, nullptr);
}

PluginStatus AndroidBridge::CallStaticString(std::string_view className, std::string_view method,
                                             PluginArgs args, std::optional<std::string>& result) {
    // Cleared before anything can fail. After a success, an empty `result` means the Java method
    // returned null.
    result.reset();
    return CallStaticAs('S', className, method, args, &result, nullptr);
}

PluginStatus AndroidBridge::CallStaticBool(std::string_view className, std::string_view method,
                                           PluginArgs args, bool& result) {
    result = false;
    return CallStaticAs('Z', className, method, args, nullptr, &result);
}

// The shared path of the three static calls. `text` has to be set for 'S' and `flag` for 'Z', as
// they are written without a null test on those branches.
PluginStatus AndroidBridge::CallStaticAs(char returns, std::string_view className, std::string_view method,
                                         PluginArgs args, std::optional<std::string>* text, bool* flag) {
    JNIEnv* env = EnvOf(_vm);
    if (!env) return PluginStatus::Failed("no JNI environment on this thread");
    if (!_classLoader) return PluginStatus::Failed("the Android bridge has no class loader");
    if (env->PushLocalFrame(FrameSize(args)) != JNI_OK) return Failure(env, "no room for local references");
    // 'S' is this class's own mark for a String, since JNI uses that letter for short; 'V' and 'Z'
    // already are JNI letters and go in as they are.
    const std::string signature =
        Signature(args, returns == 'S' ? "Ljava/lang/String;" : std::string(1, returns));
    // The steps sit in a lambda so that an early return still reaches the one PopLocalFrame below.
    // The status carries its text as a std::string, so it outlives the frame.
    PluginStatus status = [&] {
        jclass target = LoadClass(env, className);
        if (!target) return Failure(env, "no class " + std::string(className));
        // Looking up a static method also initialises the class, so an exception from a static
        // initialiser shows up here as the failure text.
        jmethodID call = env->GetStaticMethodID(target, std::string(method).c_str(), signature.c_str());
        if (!call) return Failure(env, "no method " + Described(className, method, signature));
        std::vector<jvalue> values;
        if (!ToJava(env, args, values))
            return Failure(env, "arguments for " + Described(className, method, signature));
        if (returns == 'V') {
            env->CallStaticVoidMethodA(target, call, values.data());
        } else if (returns == 'Z') {
            const jboolean answer = env->CallStaticBooleanMethodA(target, call, values.data());
            if (!env->ExceptionCheck()) *flag = answer == JNI_TRUE;
        } else {
            auto answer = static_cast<jstring>(env->CallStaticObjectMethodA(target, call, values.data()));
            // A null answer is a success that leaves `text` empty, different from an empty Java
            // string, which gives "".
            if (!env->ExceptionCheck() && answer) {
                std::string converted = ToUtf8(env, answer);
                if (!env->ExceptionCheck()) *text = std::move(converted);
            }
        }
        if (!env->ExceptionCheck()) return PluginStatus{};
        if (text) text->reset();
        if (flag) *flag = false;
        // The fallback text may be empty because an exception is known to be pending, and
        // TakeException always has words for one.
        return Failure(env, "");
    }();
    env->PopLocalFrame(nullptr);
    return status;
}

PluginStatus AndroidBridge::CallActivityMethod(std::string_view method, PluginArgs args) {
    JNIEnv* env = EnvOf(_vm);
    if (!env) return PluginStatus::Failed("no JNI environment on this thread");
    if (!_classLoader) return PluginStatus::Failed("the Android bridge has no class loader");
    if (env->PushLocalFrame(FrameSize(args)) != JNI_OK) return Failure(env, "no room for local references");
    const std::string signature = Signature(args, "V");
    PluginStatus status = [&] {
        jclass player = LoadClass(env, _playerClass);
        if (!player) return Failure(env, "no class " + _playerClass);
        // The field is an Activity on a device; a player class without the Android classes
        // (a desktop JVM) declares it as an Object.
        jfieldID field = env->GetStaticFieldID(player, "currentActivity", "Landroid/app/Activity;");
        if (!field) {
            // The failed lookup left a NoSuchFieldError pending, which has to go before the second
            // lookup may run.
            env->ExceptionClear();
            field = env->GetStaticFieldID(player, "currentActivity", "Ljava/lang/Object;");
        }
        if (!field) return Failure(env, "no field " + _playerClass + ".currentActivity");
        jobject activity = env->GetStaticObjectField(player, field);
        // With no activity at present the call is dropped and counts as a success, so an OK status
        // does not prove that the method ran.
        if (!activity) return PluginStatus{};
        // The method is looked up on the activity's actual class, so methods of a subclass are
        // found along with inherited ones. The field is read anew on each call, so a replaced
        // activity is picked up.
        jclass activityClass = env->GetObjectClass(activity);
        jmethodID call = env->GetMethodID(activityClass, std::string(method).c_str(), signature.c_str());
        if (!call) return Failure(env, "no method " + Described("the activity", method, signature));
        std::vector<jvalue> values;
        if (!ToJava(env, args, values))
            return Failure(env, "arguments for " + Described("the activity", method, signature));
        // Runs on the calling thread; nothing here moves the call to Android's UI thread.
        env->CallVoidMethodA(activity, call, values.data());
        return env->ExceptionCheck() ? Failure(env, "") : PluginStatus{};
    }();
    env->PopLocalFrame(nullptr);
    return status;
}

JavaObject AndroidBridge::NewStringHashMap(const std::map<std::string, std::string>& pairs) {
    JNIEnv* env = EnvOf(_vm);
    // The fixed 16 places suffice for a map of any size, because the loop deletes the references
    // of each pair before the next one.
    if (!env || env->PushLocalFrame(16) != JNI_OK) {
        if (env) Log::Warning("Android bridge: no HashMap: " + TakeException(env));
        return nullptr;
    }
    jobject map = [&]() -> jobject {
        jclass mapClass = env->FindClass("java/util/HashMap");
        if (!mapClass) return nullptr;
        jmethodID make = env->GetMethodID(mapClass, "<init>", "()V");
        jmethodID put = make ? env->GetMethodID(mapClass, "put",
                                                "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;")
                             : nullptr;
        jobject made = put ? env->NewObject(mapClass, make) : nullptr;
        if (!made || env->ExceptionCheck()) return nullptr;
        for (const auto& [key, value] : pairs) {
            jstring javaKey = NewJavaString(env, key);
            jstring javaValue = javaKey ? NewJavaString(env, value) : nullptr;
            if (javaValue) {
                jobject previous = env->CallObjectMethod(made, put, javaKey, javaValue);
                // put returns the value it replaced, if there was one, as a new local reference.
                if (previous) env->DeleteLocalRef(previous);
                env->DeleteLocalRef(javaValue);
            }
            if (javaKey) env->DeleteLocalRef(javaKey);
            // One test covers both conversions and put. It comes after the deletes, which are
            // allowed with an exception pending.
            if (env->ExceptionCheck()) return nullptr;
        }
        return made;
    }();
    if (!map) Log::Warning("Android bridge: no HashMap: " + TakeException(env));
    // Popping with `map` gives a new local reference to it in the caller's frame, while the other
    // references of this frame are freed. A null map comes back as nullptr.
    return env->PopLocalFrame(map);
}

}  // namespace engine

// The JVM finds this function by its name, which spells out the package, class and method, so
// renaming the Java side means renaming it here and in ANDROID_PLAYER_CLASS. It runs on whichever
// Java thread calls it; the game receives the message later, when Runtime's input hook calls
// PluginMessages::Deliver.
extern "C" JNIEXPORT void JNICALL Java_com_vex_engine_GamePlayer_SendMessage(JNIEnv* env, jclass,
                                                                             jstring objectName,
                                                                             jstring method,
                                                                             jstring argument) {
    // A conversion that fails leaves its exception for the Java caller.
    std::string name = engine::ToUtf8(env, objectName);
    // Tested after each string, since the next conversion may not make JNI calls with an exception
    // pending. Nothing is posted unless all three succeed.
    if (env->ExceptionCheck()) return;
    std::string methodName = engine::ToUtf8(env, method);
    if (env->ExceptionCheck()) return;
    std::string text = engine::ToUtf8(env, argument);
    if (env->ExceptionCheck()) return;
    engine::PluginMessages::Post(std::move(name), std::move(methodName), std::move(text));
}
