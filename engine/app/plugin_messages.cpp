/*
 * Carries messages from posting threads to components through one shared inbox. Post appends under
 * the lock; Deliver takes the whole queue out and calls the receivers with the lock released. The
 * target is looked up by name at delivery, so an object created after the post can still get it.
 */
#include "engine/app/plugin_messages.h"

#include <mutex>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/static_state.h"

namespace engine {
namespace {

struct Message {
    std::string objectName, method, argument;
};

struct Inbox {
    std::mutex lock;
    std::vector<Message> queued;
    // Used outside the lock, so only one thread may deliver.
    std::vector<Message> delivering;  // kept for its capacity
};

Inbox& TheInbox() {
    static Inbox inbox;
    return inbox;
}

// Messages of a run that has ended never reach the next one.
const StaticState::AtStart<PluginMessages> reset([] {
    std::lock_guard guard(TheInbox().lock);
    TheInbox().queued.clear();
});

bool DeliverOne(const Message& message) {
    GameObject* object = GameObject::Find(message.objectName);
    if (!object) {
        Log::Warning("plug-in message " + message.method + " for '" + message.objectName + "': no such object");
        return false;
    }
    for (const auto& component : object->Components()) {
        auto* receiver = dynamic_cast<MessageReceiver*>(component.get());
        if (receiver && receiver->ReceiveMessage(message.method, message.argument)) return true;
    }
    Log::Warning("plug-in message " + message.method + " for '" + message.objectName + "': nothing takes it");
    return false;
}

}  // namespace

void PluginMessages::Post(std::string objectName, std::string method, std::string argument) {
    Inbox& inbox = TheInbox();
    std::lock_guard guard(inbox.lock);
    inbox.queued.push_back({std::move(objectName), std::move(method), std::move(argument)});
}

int PluginMessages::Deliver() {
    Inbox& inbox = TheInbox();
    {
        std::lock_guard guard(inbox.lock);
        if (inbox.queued.empty()) return 0;
        // `delivering` was cleared by the last delivery, so the swap leaves `queued` empty.
        // Receivers must run unlocked, since one that posts would otherwise lock a mutex its own
        // thread holds. If one of three receivers posts a fourth message, this call returns at
        // most 3.
        inbox.delivering.swap(inbox.queued);
    }
    int delivered = 0;
    for (const Message& message : inbox.delivering) delivered += DeliverOne(message) ? 1 : 0;
    inbox.delivering.clear();
    return delivered;
}

}  // namespace engine
