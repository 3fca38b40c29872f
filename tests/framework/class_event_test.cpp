// Class-wide events: listeners that come and go while the event is being raised.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/class_event.h"

namespace {
using Event = VexFramework::ClassEvent<int>;

TEST(ClassEventTest, ListenersChangingDuringARaise) {
    Event event;
    event.Raise(1);  // nobody listens: nothing to check first
    std::vector<std::string> heard;
    Event::Token second = 0;
    Event::Token added = 0;
    const Event::Token first = event.Subscribe([&](int v) {
        heard.push_back("first " + std::to_string(v));
        event.Unsubscribe(second);  // skipped in this very raise
        if (!added) added = event.Subscribe([&](int w) { heard.push_back("added " + std::to_string(w)); });
    });
    second = event.Subscribe([&](int v) { heard.push_back("second " + std::to_string(v)); });
    event.Raise(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"first 1"})) << "the one added waits for the next raise";
    EXPECT_EQ(event.ListenerCount(), 2u);

    heard.clear();
    event.Raise(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"first 2", "added 2"}));

    heard.clear();
    const Event::Token self = event.Subscribe([&](int) { event.Unsubscribe(self); });
    event.Unsubscribe(first);
    event.Unsubscribe(first);  // twice is harmless
    event.Raise(3);
    event.Raise(4);
    EXPECT_EQ(heard, (std::vector<std::string>{"added 3", "added 4"})) << "a listener may leave from its own call";
    EXPECT_EQ(event.ListenerCount(), 1u);
}

}  // namespace
