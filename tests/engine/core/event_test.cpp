// Event<Args...>: handlers called in subscription order with the raise's arguments; a raise calls
// exactly the handlers present when it began; unsubscribing removes the last equal pair; handlers
// on destroyed components are skipped and dropped.

#include "tests/engine/core/CoreFixture.h"

namespace {

using Lines = std::vector<std::string>;

struct Listener {
    std::string name;
    Lines* out;
    void OnHit(int damage) { out->push_back(name + ".OnHit " + std::to_string(damage)); }
    void OnOther(int damage) { out->push_back(name + ".OnOther " + std::to_string(damage)); }
};

// A handler that changes the event it is called from.
struct Meddler {
    Event<int>* event;
    Listener* victim;
    Lines* out;
    void Unsubscribe(int)
    {
        out->push_back("unsubscribe");
        event->Unsubscribe(victim, &Listener::OnHit);
    }
    void Subscribe(int)
    {
        out->push_back("subscribe");
        event->Subscribe(victim, &Listener::OnHit);
    }
    void RaiseAgain(int depth)
    {
        out->push_back("raise at " + std::to_string(depth));
        if (depth > 0) event->Raise(depth - 1);
    }
};

struct ListenerComponent : Component {
    Lines* out = nullptr;
    void OnHit(int damage) { out->push_back(GetGameObject().Name() + " " + std::to_string(damage)); }
};

}  // namespace

TEST(EventTest, HandlersRunInSubscriptionOrderAndAPairTwiceRunsTwice)
{
    Lines out;
    Listener a{"a", &out}, b{"b", &out};
    Event<int> e;
    e.Raise(1);  // no handlers: nothing happens
    e.Subscribe(&a, &Listener::OnHit);
    e.Subscribe(&b, &Listener::OnHit);
    e.Subscribe(&a, &Listener::OnHit);
    e.Subscribe(&a, &Listener::OnOther);
    e.Raise(7);
    EXPECT_EQ(out, (Lines{"a.OnHit 7", "b.OnHit 7", "a.OnHit 7", "a.OnOther 7"}));
    EXPECT_EQ(e.Count(), 4u);
}

TEST(EventTest, UnsubscribeRemovesOnlyTheLastEqualPair)
{
    Lines out;
    Listener a{"a", &out}, b{"b", &out};
    Event<int> e;
    e.Subscribe(&a, &Listener::OnHit);
    e.Subscribe(&b, &Listener::OnHit);
    e.Subscribe(&a, &Listener::OnHit);
    e.Subscribe(&b, &Listener::OnOther);

    e.Unsubscribe(&a, &Listener::OnHit);
    e.Unsubscribe(&a, &Listener::OnOther);  // not subscribed: nothing happens
    e.Unsubscribe(&b, &Listener::OnHit);
    e.Raise(1);
    EXPECT_EQ(out, (Lines{"a.OnHit 1", "b.OnOther 1"})) << "the earlier a.OnHit stays, in its place";

    out.clear();
    e.Unsubscribe(&a, &Listener::OnHit);
    e.Unsubscribe(&a, &Listener::OnHit);  // nothing left to remove
    e.Raise(2);
    EXPECT_EQ(out, (Lines{"b.OnOther 2"}));
}

TEST(EventTest, ARaiseCallsExactlyTheHandlersPresentWhenItBegan)
{
    Lines out;
    Listener victim{"victim", &out};
    Event<int> e;
    Meddler m{&e, &victim, &out};

    // Removed during the raise: still called in that raise, gone from the next.
    e.Subscribe(&m, &Meddler::Unsubscribe);
    e.Subscribe(&victim, &Listener::OnHit);
    e.Raise(1);
    EXPECT_EQ(out, (Lines{"unsubscribe", "victim.OnHit 1"}));
    out.clear();
    e.Raise(2);
    EXPECT_EQ(out, (Lines{"unsubscribe"}));

    // Added during the raise: not called until the next raise.
    Event<int> f;
    m.event = &f;
    out.clear();
    f.Subscribe(&m, &Meddler::Subscribe);
    f.Raise(3);
    EXPECT_EQ(out, (Lines{"subscribe"}));
    out.clear();
    f.Unsubscribe(&m, &Meddler::Subscribe);
    f.Raise(4);
    EXPECT_EQ(out, (Lines{"victim.OnHit 4"}));
}

TEST(EventTest, ARaiseFromInsideAHandlerRunsCompletelyBeforeTheOuterOneGoesOn)
{
    Lines out;
    Listener a{"a", &out};
    Event<int> e;
    Meddler m{&e, &a, &out};
    e.Subscribe(&m, &Meddler::RaiseAgain);
    e.Subscribe(&a, &Listener::OnHit);
    e.Raise(2);
    EXPECT_EQ(out, (Lines{"raise at 2", "raise at 1", "raise at 0", "a.OnHit 0", "a.OnHit 1", "a.OnHit 2"}));
}

class EventComponentTest : public CoreFixture {};

TEST_F(EventComponentTest, HandlersOnDestroyedComponentsAreSkippedAndDropped)
{
    Lines out;
    Event<int> e;
    auto make = [&](const char* name) -> ListenerComponent& {
        auto& c = world.CreateObject(name).AddComponent<ListenerComponent>();
        c.out = &out;
        e.Subscribe(&c, &ListenerComponent::OnHit);
        return c;
    };
    ListenerComponent& first = make("first");
    ListenerComponent& second = make("second");
    make("third");
    Listener plain{"plain", &out};
    e.Subscribe(&plain, &Listener::OnHit);

    world.Destroy(first.GetGameObject());
    world.Destroy(second);
    e.Raise(1);
    EXPECT_EQ(out, (Lines{"first 1", "second 1", "third 1", "plain.OnHit 1"}))
        << "until the end of the frame they are still alive";

    Frame();
    // A component made now may take a freed handle slot (or address); the old handlers must not reach it.
    auto& reused = world.CreateObject("reused").AddComponent<ListenerComponent>();
    reused.out = &out;
    out.clear();
    e.Raise(2);
    EXPECT_EQ(out, (Lines{"third 2", "plain.OnHit 2"}));
    EXPECT_EQ(e.Count(), 2u);
}
