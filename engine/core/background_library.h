#pragma once

#include <condition_variable>
#include <mutex>
#include <string>

namespace engine {

// A shared library opened on a thread of its own, so that the first frame never waits for the
// dynamic loader to map and relocate it and everything it pulls in (the sound mixer's codecs and
// the HTTP library's TLS stack come to some sixty libraries). It is opened privately
// (RTLD_LOCAL): its symbols never lengthen the lookups of the rest of the program. It is never
// closed; the process's end unmaps it. All of them load one after the other on one thread, in the
// order asked: two loads at once would only queue on the loader's lock, and so would the main
// thread's own thread starts.
class BackgroundLibrary {
public:
    explicit BackgroundLibrary(std::string soname);
    BackgroundLibrary(const BackgroundLibrary&) = delete;
    BackgroundLibrary& operator=(const BackgroundLibrary&) = delete;

    // Starts opening it, once; later calls do nothing. Without a thread to spare it opens here.
    void StartLoading();
    // Starts opening it if nobody has, then waits until it is open. Null when it cannot be opened
    // (the reason is in Error()).
    void* Wait();
    // Whether the opening has ended, either way; never waits.
    bool Done() const;
    // Whether a library is still being opened (a quit in the very first frames).
    static bool AnyLoading();
    // Ends the process at once with `code`, after flushing standard output and error: exit() would
    // first wait for a library still being opened. For a program's very end only.
    [[noreturn]] static void EndProcessNow(int code);
    // For tests: while held, Done() says no for every library (Wait() still waits for the real one),
    // so what runs before a library has loaded can be tried on purpose.
    static void HoldBackForTests(bool held);
    const std::string& Soname() const { return _soname; }
    // Once Wait() has given the library: its function `name` into `slot`; false, logged as the library
    // having no such function, when it has none (then `slot` is null).
    template <class F>
    bool Take(F& slot, const char* name) const {
        slot = reinterpret_cast<F>(Symbol(name));
        return slot != nullptr;
    }
    // Valid once Wait() or Done() has said the opening ended.
    const std::string& Error() const { return _error; }

private:
    void Load();
    void* Symbol(const char* name) const;

    const std::string _soname;
    mutable std::mutex _mutex;
    std::condition_variable _ended;
    bool _started = false;
    bool _done = false;
    void* _handle = nullptr;
    std::string _error;
};

}  // namespace engine
