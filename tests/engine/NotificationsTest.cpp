/*
 * Checks the delivery of named notifications from post to the observers registered under an owner.
 * A post runs its observers before it returns, so the tests count calls or read what was heard
 * right after it.
 */
#include "EngineFixture.h"

namespace {

struct Payload : engine::Object {
    int value = 0;
};

class NotificationsTest : public support::EngineFixture {
protected:
    NotificationsTest() { startEngine(); }

    engine::Notifications& centre() { return engine::Engine::instance().notifications(); }
};

TEST_F(NotificationsTest, NestedPostsReachTheirObservers) {
    const auto owner = engine::make<engine::Object>();
    std::vector<std::string> heard;
    centre().observe(owner, "outer", [&](engine::Object* payload) {
        // The cast holds because the posts to this name carry a Payload.
        heard.push_back("outer " + std::to_string(static_cast<Payload*>(payload)->value));
        auto inner = engine::make<Payload>();
        inner->value = 2;
        centre().post("inner", inner);
        heard.push_back("outer again");
    });
    centre().observe(owner, "inner", [&](engine::Object* payload) {
        heard.push_back("inner " + std::to_string(static_cast<Payload*>(payload)->value));
    });
    auto payload = engine::make<Payload>();
    payload->value = 1;
    centre().post("outer", payload);
    // The inner post runs to its end inside the outer callback, so its entry stands between the
    // two outer ones.
    EXPECT_EQ(heard, (std::vector<std::string>{"outer 1", "inner 2", "outer again"}));
    EXPECT_EQ(payload->referenceCount(), 1);
}

TEST_F(NotificationsTest, ObserversChangedDuringAPost) {
    const auto first = engine::make<engine::Object>();
    auto second = engine::make<engine::Object>();
    int firstRuns = 0, secondRuns = 0, lateRuns = 0;
    centre().observe(first, "news", [&](engine::Object*) {
        ++firstRuns;
        second.reset(); // its owner goes: it must not be called
        centre().observe(first, "news", [&](engine::Object*) { ++lateRuns; });
    });
    centre().observe(second, "news", [&](engine::Object*) { ++secondRuns; });
    // In this post only the first callback runs: it releases the second owner and adds an observer
    // that has to wait for the next post.
    centre().post("news");
    EXPECT_EQ(firstRuns, 1);
    EXPECT_EQ(secondRuns, 0);
    EXPECT_EQ(lateRuns, 0);
    centre().post("news");
    EXPECT_EQ(lateRuns, 1);
}

TEST_F(NotificationsTest, ForgetStopsDelivery) {
    const auto owner = engine::make<engine::Object>();
    int runs = 0;
    centre().observe(owner, "a", [&](engine::Object*) { ++runs; });
    centre().observe(owner, "b", [&](engine::Object*) { ++runs; });
    centre().forget(owner, "a");
    centre().post("a");
    centre().post("b");
    centre().forgetAll(owner);
    centre().post("b");
    // Only the post of "b" between forget and forgetAll arrives: forget drops one name, forgetAll
    // the rest.
    EXPECT_EQ(runs, 1);
}

} // namespace
