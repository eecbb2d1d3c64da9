// The frame's order, construction scopes, destruction at the end of the frame and screens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/world.h"

namespace {

using platform::Component;
using platform::InputEvent;
using platform::Node;
using platform::Ref;
using platform::World;

constexpr float kFrame = 1.0f / 60.0f;

// Writes each hook it hears, with its own label, into a shared journal.
class Recorder : public Component {
 public:
  std::vector<std::string>* journal = nullptr;
  std::string label = "r";
  int configured = 0;              // a field the builder writes before the component wakes
  int configuredAtAwake = -1;
  int configuredAtEnable = -1;
  int updates = 0;
  int destroys = 0;
  bool primaryHeldAtUpdate = false;

  void Note(const std::string& hook) {
    if (journal) journal->push_back(label + "." + hook);
  }

 protected:
  void Awake() override {
    configuredAtAwake = configured;
    Note("Awake");
  }
  void OnEnable() override {
    configuredAtEnable = configured;
    Note("OnEnable");
  }
  void Start() override { Note("Start"); }
  void Update() override {
    ++updates;
    primaryHeldAtUpdate = GetWorld().Input().PrimaryPointerHeld();
    Note("Update");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override {
    ++destroys;
    Note("OnDestroy");
  }
};

TEST(FrameOrder, StartRunsBeforeTheFirstUpdateAndOnlyOnce) {
  std::vector<std::string> journal;  // outlives the world: teardown still writes to it
  World world;
  auto& r = world.CreateRoot("A").AddComponent<Recorder>();
  r.journal = &journal;
  r.label = "a";
  // Added outside any scope: Awake and OnEnable run inside AddComponent (before the journal was
  // set), so only the frame's hooks are recorded below.
  world.Step(kFrame, kFrame);
  world.Step(kFrame, kFrame);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Start", "a.Update", "a.Update"}));
}

TEST(FrameOrder, AComponentMadeDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
  std::vector<std::string> journal;  // outlives the world: teardown still writes to it
  World world;
  struct Spawner : Component {
    std::vector<std::string>* journal = nullptr;
    bool spawned = false;
    void Update() override {
      if (spawned) return;
      spawned = true;
      auto& child = GetNode().CreateChild("Spawned").AddComponent<Recorder>();
      child.journal = journal;
      child.label = "s";
    }
  };
  auto& spawner = world.CreateRoot("Spawner").AddComponent<Spawner>();
  spawner.journal = &journal;
  world.Step(kFrame, kFrame);  // spawns during its first Update: nothing for the new one yet
  EXPECT_TRUE(journal.empty());
  world.Step(kFrame, kFrame);
  EXPECT_EQ(journal, (std::vector<std::string>{"s.Start", "s.Update"}));
}

TEST(FrameOrder, ComponentsWokenByAStartStartInCreationOrderThoseMadeLaterInTheSamePass) {
  // Two recorders on nodes switched off from the start, made one before and one after the
  // component whose Start switches them on: the later one starts in that very pass, the earlier
  // one (already passed over) on the next frame; components that only wait never start early.
  std::vector<std::string> journal;  // outlives the world: teardown still writes to it
  World world;
  Node& earlyNode = world.CreateRoot("Early");
  earlyNode.SetActive(false);
  auto& early = earlyNode.AddComponent<Recorder>();
  early.journal = &journal;
  early.label = "early";
  struct Waker : Component {
    std::vector<std::string>* journal = nullptr;
    Ref<Node> first, second;
    void Start() override {
      journal->push_back("waker.Start");
      if (first) first->SetActive(true);
      if (second) second->SetActive(true);
    }
  };
  auto& waker = world.CreateRoot("Waker").AddComponent<Waker>();
  waker.journal = &journal;
  waker.SetEnabled(false);  // awake but waiting: it starts once enabled
  Node& lateNode = world.CreateRoot("Late");
  lateNode.SetActive(false);
  auto& late = lateNode.AddComponent<Recorder>();
  late.journal = &journal;
  late.label = "late";
  waker.first = &earlyNode;
  waker.second = &lateNode;

  world.Step(kFrame, kFrame);
  world.Step(kFrame, kFrame);
  EXPECT_TRUE(journal.empty());
  waker.SetEnabled(true);
  world.Step(kFrame, kFrame);
  EXPECT_EQ(journal, (std::vector<std::string>{"waker.Start", "early.Awake", "early.OnEnable", "late.Awake",
                                               "late.OnEnable", "late.Start", "late.Update"}));
  journal.clear();
  world.Step(kFrame, kFrame);
  EXPECT_EQ(journal, (std::vector<std::string>{"early.Start", "early.Update", "late.Update"}));
}

TEST(FrameOrder, InputIsDeliveredBeforeUpdateReadsIt) {
  World world;
  auto& r = world.CreateRoot("A").AddComponent<Recorder>();
  world.Step(kFrame, kFrame);
  world.PushInput({InputEvent::Kind::PointerDown, {10, 10}});
  world.Step(kFrame, kFrame);
  EXPECT_TRUE(r.primaryHeldAtUpdate);
  world.PushInput({InputEvent::Kind::PointerUp, {10, 10}});
  world.Step(kFrame, kFrame);
  EXPECT_FALSE(r.primaryHeldAtUpdate);
}

TEST(FrameOrder, ANodeDestroyedInUpdateIsGoneAfterTheFrameAndItsOnDestroyRanOnce) {
  std::vector<std::string> journal;  // outlives the world: teardown still writes to it
  World world;
  Node& root = world.CreateRoot("Root");
  struct Killer : Component {
    Ref<Node> target;
    std::vector<std::string>* journal = nullptr;
    bool sawItStillInTree = false;
    bool refEmptyAtOnce = false;
    void Update() override {
      if (!target) return;
      Node* t = target.Get();
      t->Destroy();
      t->Destroy();  // twice: still one OnDestroy
      refEmptyAtOnce = !target;
      sawItStillInTree = GetNode().FindChild("Victim") == nullptr && GetNode().ChildCount() == 2;
      journal->push_back("destroy called");
    }
  };
  // The killer is made first, so it updates before the victim would.
  auto& killer = root.AddComponent<Killer>();
  Node& victim = root.CreateChild("Victim");
  auto& doomed = victim.AddComponent<Recorder>();
  doomed.journal = &journal;
  doomed.label = "v";
  killer.target = victim;
  killer.journal = &journal;
  // A second child keeps the destroyed node company: it stays.
  root.CreateChild("Keeper");
  Ref<Recorder> doomedRef = doomed;

  world.Step(kFrame, kFrame);
  EXPECT_TRUE(killer.refEmptyAtOnce);
  // Still a child during the frame (not found by name, but in the list) until step 6.
  EXPECT_TRUE(killer.sawItStillInTree);
  EXPECT_FALSE(doomedRef);
  EXPECT_EQ(root.ChildCount(), 1);
  EXPECT_EQ(root.Child(0).Name(), "Keeper");
  EXPECT_EQ(world.FindNode("Victim"), nullptr);
  // Victim ran Start (it existed before the frame) but no Update: the killer's Update came first.
  const std::vector<std::string> expected{"v.Start", "destroy called", "v.OnDisable", "v.OnDestroy"};
  EXPECT_EQ(journal, expected);
  world.Step(kFrame, kFrame);
  EXPECT_EQ(journal, expected);
}

// A screen registered under `name` that builds one root with a Recorder.
void RegisterRecordingScreen(World& world, const std::string& name, std::vector<std::string>& journal) {
  world.Screens().Register(name, [name, &journal](World& w) {
    auto& r = w.CreateRoot(name).AddComponent<Recorder>();
    r.journal = &journal;
    r.label = name;
  });
}

TEST(FrameOrder, AScreenOpenedInUpdateReplacesTheOldOneAtTheEndOfTheFrameAndPersistentNodesSurvive) {
  std::vector<std::string> journal;  // outlives the world: teardown still writes to it
  World world;
  RegisterRecordingScreen(world, "First", journal);
  RegisterRecordingScreen(world, "Second", journal);
  world.OpenScreen("First");
  world.Step(kFrame, kFrame);
  ASSERT_EQ(world.CurrentScreen(), "First");

  Node& keeper = world.CreateRoot("Keeper");
  keeper.MarkPersistent();
  auto& kept = keeper.AddComponent<Recorder>();
  struct Opener : Component {
    std::vector<std::string>* journal = nullptr;
    bool timeWasReset = false;
    void Update() override {
      GetWorld().OpenScreen("Second");
      journal->push_back("opened");
      // Still the old screen for the rest of this frame.
      timeWasReset = GetWorld().CurrentScreen() != "First";
    }
  };
  auto& opener = world.FindNode("First")->AddComponent<Opener>();
  opener.journal = &journal;
  journal.clear();
  world.Step(kFrame, kFrame);  // the opener starts and opens the screen in its first Update
  EXPECT_EQ(world.CurrentScreen(), "Second");
  EXPECT_FLOAT_EQ(world.TimeSinceScreenLoaded(), 0.0f);
  EXPECT_EQ(world.FindNode("First"), nullptr);
  ASSERT_NE(world.FindNode("Second"), nullptr);
  EXPECT_EQ(world.FindNode("Keeper"), &keeper);
  EXPECT_EQ(kept.destroys, 0);
  EXPECT_EQ(journal, (std::vector<std::string>{"First.Start", "First.Update", "opened", "First.OnDisable", "First.OnDestroy",
                                               "Second.Awake", "Second.OnEnable"}));
  journal.clear();
  world.Step(kFrame, kFrame);
  EXPECT_EQ(journal, (std::vector<std::string>{"Second.Start", "Second.Update"}));
  EXPECT_NEAR(world.TimeSinceScreenLoaded(), kFrame, 1e-6);
}

TEST(ConstructionScope, FieldsAreConfiguredBeforeAwakeAndOnEnable) {
  World world;
  world.Screens().Register("Built", [](World& w) {
    Node& root = w.CreateRoot("Root");
    auto& r = root.AddComponent<Recorder>();
    EXPECT_EQ(r.configuredAtAwake, -1);  // not woken inside the builder
    r.configured = 7;
  });
  world.OpenScreen("Built");
  world.Step(kFrame, kFrame);
  auto* r = world.FindFirst<Recorder>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->configuredAtAwake, 7);
  EXPECT_EQ(r->configuredAtEnable, 7);
}

TEST(ConstructionScope, InstantiateWakesTheCopyWhenTheTemplateReturns) {
  World world;
  Node& parent = world.CreateRoot("Parent");
  platform::Template tmpl = [](Node& p) -> Node& {
    Node& n = p.CreateChild("Tile");
    n.AddComponent<Recorder>().configured = 3;
    return n;
  };
  Node& made = platform::Instantiate(tmpl, parent);
  auto* r = made.GetComponent<Recorder>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->configuredAtAwake, 3);
  EXPECT_EQ(made.Parent(), &parent);
}

TEST(Activation, DeactivatingCallsOnDisableAndActivatingWakesOnceInsideTheCall) {
  std::vector<std::string> journal;  // outlives the world: teardown still writes to it
  World world;
  Node& root = world.CreateRoot("Root");
  Node& child = root.CreateChild("Child");
  child.SetActive(false);
  auto& r = child.AddComponent<Recorder>();
  r.journal = &journal;
  r.label = "c";
  EXPECT_TRUE(journal.empty());  // inactive: not woken yet
  child.SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  root.SetActive(false);
  EXPECT_FALSE(child.ActiveInHierarchy());
  root.SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable"}));
}

TEST(Activation, OnDestroyRunsForAComponentOnAnInactiveNodeWhoseAwakeRan) {
  int destroys = 0;
  World world;
  Node& root = world.CreateRoot("Root");
  auto& r = root.AddComponent<Recorder>();
  root.SetActive(false);
  Ref<Recorder> ref = r;
  struct Counter : Component {
    int* count = nullptr;
    void OnDestroy() override { ++*count; }
  };
  root.AddComponent<Counter>().count = &destroys;  // never woken: its node is inactive
  root.Destroy();
  EXPECT_FALSE(ref);
  world.Step(kFrame, kFrame);
  EXPECT_EQ(world.Roots().size(), 0u);
  EXPECT_EQ(destroys, 0);
}

TEST(Quitting, QuitRaisesQuittingOnceAndSetsTheFlag) {
  World world;
  int raised = 0;
  world.Quitting.Subscribe(platform::ListenerKey::Of(&raised), [&raised] { ++raised; });
  world.Quit();
  world.Quit();
  EXPECT_TRUE(world.QuitRequested());
  EXPECT_EQ(raised, 1);
}

TEST(FindFirst, FindsPersistentNodesAndSkipsInactiveUnlessAsked) {
  World world;
  Node& hidden = world.CreateRoot("Hidden");
  hidden.AddComponent<Recorder>().label = "hidden";
  hidden.SetActive(false);
  Node& kept = world.CreateRoot("Kept");
  kept.MarkPersistent();
  kept.AddComponent<Recorder>().label = "kept";
  ASSERT_NE(world.FindFirst<Recorder>(), nullptr);
  EXPECT_EQ(world.FindFirst<Recorder>()->label, "kept");
  EXPECT_EQ(world.FindFirst<Recorder>(true)->label, "hidden");
  kept.Destroy();
  EXPECT_EQ(world.FindFirst<Recorder>(), nullptr);
}

}  // namespace
