// Events and weak references.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/world.h"

namespace {

using platform::Event;
using platform::ListenerKey;
using platform::Ref;

// Stands in for an object that subscribes a member function: its address is the owner given to
// Subscribe, Unsubscribe and UnsubscribeAll. It only borrows the journal, which must therefore
// outlive it. Each call appends name and value, so "a" raised with 1 writes "a:1".
struct Listener {
  std::vector<std::string>* journal;
  std::string name;
  void OnRaised(int v) { journal->push_back(name + ":" + std::to_string(v)); }
};

TEST(Events, ASubscriptionMadeTwiceIsCalledTwiceAndOneUnsubscribeRemovesOne) {
  std::vector<std::string> journal;
  Event<int> e;
  Listener a{&journal, "a"};
  e.Subscribe(&a, &Listener::OnRaised);
  e.Subscribe(&a, &Listener::OnRaised);
  e.Raise(1);
  e.Unsubscribe(&a, &Listener::OnRaised);
  e.Raise(2);
  e.Unsubscribe(&a, &Listener::OnRaised);
  e.Unsubscribe(&a, &Listener::OnRaised);  // not there any more: nothing happens
  e.Raise(3);
  // Raise(1) finds two subscriptions and writes "a:1" twice, Raise(2) finds the one left, and
  // Raise(3) finds none, so 3 never shows up.
  EXPECT_EQ(journal, (std::vector<std::string>{"a:1", "a:1", "a:2"}));
  EXPECT_FALSE(e.HasListeners());
}

TEST(Events, RaisingWalksACopySoListenersMayUnsubscribeThemselvesAndOthers) {
  std::vector<std::string> journal;
  Event<int> e;
  // The journal's address serves only as an owner identity here; the number tells apart several
  // listeners of that one owner.
  const ListenerKey first = ListenerKey::Of(&journal, 1);
  const ListenerKey second = ListenerKey::Of(&journal, 2);
  e.Subscribe(first, [&](int v) {
    journal.push_back("first:" + std::to_string(v));
    e.Unsubscribe(first);
    e.Unsubscribe(second);  // still called in this raise: the walk is over a copy
    // Added while the raise is under way, so it is not in the copy being walked: it misses 1 and
    // first hears 2.
    e.Subscribe(ListenerKey::Of(&journal, 3), [&](int w) { journal.push_back("third:" + std::to_string(w)); });
  });
  e.Subscribe(second, [&](int v) { journal.push_back("second:" + std::to_string(v)); });
  e.Raise(1);
  e.Raise(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"first:1", "second:1", "third:2"}));
}

TEST(Events, ASoleListenerMayUnsubscribeItselfWhileRunning) {
  Event<> e;
  int calls = 0;
  const ListenerKey key = ListenerKey::Of(&calls);
  e.Subscribe(key, [&] {
    ++calls;
    e.Unsubscribe(key);  // destroys the stored function while it runs: the raise holds a copy
  });
  e.Raise();
  e.Raise();
  EXPECT_EQ(calls, 1);
}

TEST(Events, ManyListenersAreAllCalledOnceEvenWhenTheFirstRemovesThemAll) {
  // More listeners than the copy keeps on the stack: the same rule holds.
  for (int count : {3, 8, 9, 20}) {
    Event<> e;
    int calls = 0;
    int owner = 0;
    // Subscribed first, so it runs before the others and empties the event under them. With count
    // 3 the total is still 1 + 2 = 3, because the walk goes on over its copy; the second raise
    // adds nothing.
    e.Subscribe(ListenerKey::Of(&owner, 0), [&] {
      ++calls;
      e.UnsubscribeAll(&owner);
    });
    for (int i = 1; i < count; ++i) e.Subscribe(ListenerKey::Of(&owner, i), [&calls] { ++calls; });
    e.Raise();
    e.Raise();
    EXPECT_EQ(calls, count) << count << " listeners";
    EXPECT_FALSE(e.HasListeners());
  }
}

TEST(Events, AnEmptyFunctionIsNotSubscribed) {
  Event<int> e;
  e.Subscribe(ListenerKey::Of(&e), Event<int>::Fn{});
  // Checked before any raise: the empty function must be turned away when subscribing, not skipped
  // when calling.
  EXPECT_FALSE(e.HasListeners());
  e.Raise(1);  // nothing to call, nothing thrown
}

TEST(Events, UnsubscribeAllRemovesEveryListenerOfOneOwner) {
  Event<int> e;
  std::vector<std::string> journal;
  Listener a{&journal, "a"};
  Listener b{&journal, "b"};
  e.Subscribe(&a, &Listener::OnRaised);
  e.Subscribe(&b, &Listener::OnRaised);
  // Same owner as the member function above but a key of its own, so UnsubscribeAll has to match
  // on the owner alone to remove both.
  e.Subscribe(ListenerKey::Of(&a, 7), [&](int) { journal.push_back("a-lambda"); });
  e.UnsubscribeAll(&a);
  e.Raise(5);
  EXPECT_EQ(journal, (std::vector<std::string>{"b:5"}));
}

struct Probe : platform::Component {};

TEST(Refs, ARefIsEmptyFromTheMomentItsNodeIsDestroyed) {
  platform::World world;
  platform::Node& n = world.CreateRoot("N");
  Probe& p = n.AddComponent<Probe>();
  Ref<platform::Node> nodeRef = n;
  Ref<Probe> probeRef = p;
  // Made from another Ref and of the base type, yet it must empty along with the one it came from.
  Ref<platform::Component> upcast = probeRef;
  n.Destroy();
  EXPECT_FALSE(nodeRef);
  EXPECT_FALSE(probeRef);
  EXPECT_FALSE(upcast);
  EXPECT_EQ(probeRef.Get(), nullptr);
  // The refs are already empty while the node still sits in the list, so a Ref's emptiness does
  // not wait for the node's removal.
  EXPECT_EQ(world.Roots().size(), 1u);  // the node itself waits for the end of the frame
  world.Step(0.016f, 0.016f);
  EXPECT_TRUE(world.Roots().empty());
  EXPECT_FALSE(nodeRef);
}

TEST(Refs, AChildsRefGoesWithItsDestroyedParent) {
  platform::World world;
  platform::Node& parent = world.CreateRoot("P");
  Ref<platform::Node> child = parent.CreateChild("C");
  Ref<platform::Node> grandchild = child->CreateChild("G");
  parent.Destroy();
  EXPECT_FALSE(child);
  EXPECT_FALSE(grandchild);
  // Destroying the child afterwards (its parent already went) is harmless.
  world.Step(0.016f, 0.016f);
  // Counts nodes at every depth, where the list of roots would show only the top one.
  EXPECT_EQ(world.LiveNodeCount(), 0);
}

TEST(Refs, DestroyingAChildAndThenItsParentInOneFrameFreesEachOnce) {
  platform::World world;
  platform::Node& parent = world.CreateRoot("P");
  platform::Node& child = parent.CreateChild("C");
  child.CreateChild("G");
  // The child goes first, so the parent's destruction meets a subtree already destroyed: C and G
  // are reachable both through C's own Destroy and through P's.
  child.Destroy();
  parent.Destroy();
  world.Step(0.016f, 0.016f);
  EXPECT_TRUE(world.Roots().empty());
}

}  // namespace
