#include "notice.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vexa {
namespace {

// Handlers that end subscriptions (their own or another's) or add new ones while the notice is
// told: the others are still called once each, the cancelled ones never again, the new ones from
// the next telling on.
TEST(Notice, HandlersMayCancelAndSubscribeWhileTold) {
    Notice<int> notice;
    std::vector<std::string> heard;
    Subscription first;
    Subscription second;
    Subscription third;
    Subscription added;
    first = notice.Subscribe([&](int n) {
        heard.push_back("first " + std::to_string(n));
        first.Cancel(); // itself, while it runs
        added = notice.Subscribe([&](int m) { heard.push_back("added " + std::to_string(m)); });
    });
    second = notice.Subscribe([&](int n) {
        heard.push_back("second " + std::to_string(n));
        third.Cancel(); // one not yet called
    });
    third = notice.Subscribe([&](int n) { heard.push_back("third " + std::to_string(n)); });

    notice(1);
    notice(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"first 1", "second 1", "second 2", "added 2"}));
}

// A subscription ends with its object, may outlive its notice, and may be moved.
TEST(Notice, SubscriptionsEndWithTheirObjects) {
    int calls = 0;
    auto notice = std::make_unique<Notice<>>();
    {
        const Subscription scoped = notice->Subscribe([&] { ++calls; });
        (*notice)();
    }
    (*notice)();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(notice->Empty());

    Subscription moved;
    {
        Subscription original = notice->Subscribe([&] { ++calls; });
        moved = std::move(original);
    }
    (*notice)();
    EXPECT_EQ(calls, 2);
    notice.reset();
    moved.Cancel(); // the notice is gone: nothing to do
}

// A handler may destroy the object that owns the notice.
TEST(Notice, AHandlerMayEndTheNoticesOwner) {
    struct Owner {
        Notice<> gone;
    };
    auto owner = std::make_unique<Owner>();
    int calls = 0;
    const Subscription first = owner->gone.Subscribe([&] {
        ++calls;
        owner.reset();
    });
    const Subscription second = owner->gone.Subscribe([&] { ++calls; });
    owner->gone();
    EXPECT_EQ(calls, 2);
}

} // namespace
} // namespace vexa
