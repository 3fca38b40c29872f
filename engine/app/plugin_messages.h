#pragma once
// Messages from the platform's plug-in to the game: a scene object addressed by its name, a method
// name and one string. They may be posted from any thread (the Java side calls in on its own
// threads); the runtime delivers them on the main thread at the start of the next frame, in the
// order posted, to the first component of the named object that takes the method.

#include <string>
#include <string_view>

namespace engine {

// A component that takes plug-in messages: true when it knows the method.
class MessageReceiver {
public:
    virtual bool ReceiveMessage(std::string_view method, std::string_view argument) = 0;

protected:
    ~MessageReceiver() = default;
};

class PluginMessages {
public:
    // Any thread.
    static void Post(std::string objectName, std::string method, std::string argument);
    // Main thread: delivers every message posted so far (what a receiver posts waits for the next
    // delivery). A message for an object that is not there, or that no component takes, is logged
    // and dropped. Returns how many were delivered.
    static int Deliver();
};

}  // namespace engine
