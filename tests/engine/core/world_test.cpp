#include "engine/core/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "test_support.h"

namespace {

using engine::SceneObject;
using engine::World;

// Records every hook it receives into a shared journal as "label:Hook".
class Probe : public engine::Component {
 public:
  static inline std::vector<std::string>* journal = nullptr;
  std::string label = "probe";
  std::function<void(Probe&)> onUpdate;

  void Configure(const nlohmann::json& s) override { label = s.value("label", label); }
  void Note(const char* hook) {
    if (journal) journal->push_back(label + ":" + hook);
  }
  void Awake() override { Note("Awake"); }
  void Start() override { Note("Start"); }
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

// Components with some of the per-frame hooks, noting them in Probe's journal.
class Noter : public engine::Component {
 public:
  std::string label;
  void Note(const char* hook) {
    if (Probe::journal) Probe::journal->push_back(label + ":" + hook);
  }
};
class UpdateOnly : public Noter {
 public:
  void Update() override { Note("Update"); }
};
class LateOnly : public Noter {
 public:
  void LateUpdate() override { Note("LateUpdate"); }
};
class LateAndFixed : public LateOnly {  // LateUpdate from its base
 public:
  void FixedUpdate() override { Note("FixedUpdate"); }
};

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ComponentRegistry::Register<Probe>("Probe");
    Probe::journal = &journal;
  }
  void TearDown() override { Probe::journal = nullptr; }
  std::vector<std::string> journal;
  test::FixtureResources resources;
};

TEST_F(WorldTest, HooksRunInFrameOrder) {
  World world;
  Probe* a = world.CreateObject("A")->AddComponent<Probe>();
  a->label = "a";
  journal.clear();
  world.RunFrame(engine::Time::kHeadlessDeltaTime);  // 1/30 s: one fixed step of 0.02 s
  EXPECT_EQ(journal,
            (std::vector<std::string>{"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
  journal.clear();
  world.RunFrame(engine::Time::kHeadlessDeltaTime);  // the accumulator now holds two steps
  EXPECT_EQ(journal, (std::vector<std::string>{"a:FixedUpdate", "a:FixedUpdate", "a:Update",
                                               "a:LateUpdate"}));
}

TEST_F(WorldTest, FixedStepsAverageFiftyPerSecond) {
  World world;
  int steps = 0;
  world.CreateObject("A")->AddComponent<Probe>();
  Probe::journal = nullptr;
  class Counter : public engine::Component {
   public:
    int* steps;
    void FixedUpdate() override { ++*steps; }
  };
  world.CreateObject("B")->AddComponent<Counter>()->steps = &steps;
  test::RunFrames(world, 300);  // ten seconds
  EXPECT_EQ(steps, 500);
}

TEST_F(WorldTest, InactiveObjectsSleepUntilActivated) {
  World world;
  SceneObject* parent = world.CreateObject("Parent");
  SceneObject* child = world.CreateObject("Child", parent);
  parent->SetActive(false);
  child->AddComponent<Probe>()->label = "c";
  test::RunFrames(world, 1);
  EXPECT_TRUE(journal.empty()) << "no hooks while the parent is inactive";
  parent->SetActive(true);
  test::RunFrames(world, 1);
  EXPECT_EQ(journal.front(), "c:Awake");
  EXPECT_EQ(journal[1], "c:OnEnable");
  journal.clear();
  parent->SetActive(false);
  EXPECT_EQ(journal, std::vector<std::string>{"c:OnDisable"});
}

TEST_F(WorldTest, DestructionIsDeferredAndHandlesGoStale) {
  World world;
  SceneObject* victim = world.CreateObject("Victim");
  Probe* probe = victim->AddComponent<Probe>();
  probe->label = "v";
  const engine::ObjectHandle handle = victim->handle();
  // Destroyed from inside the Update loop: iteration must survive it.
  Probe* killer = world.CreateObject("Killer")->AddComponent<Probe>();
  killer->label = "k";
  killer->onUpdate = [&](Probe&) { world.Destroy(victim); };
  test::RunFrames(world, 1);
  EXPECT_EQ(world.Resolve(handle), nullptr);
  EXPECT_EQ(world.Find("Victim"), nullptr);
  EXPECT_NE(std::find(journal.begin(), journal.end(), "v:OnDestroy"), journal.end());

  // The freed slot is reused, but the old handle still resolves to nothing.
  SceneObject* next = world.CreateObject("Next");
  EXPECT_EQ(next->handle().index, handle.index);
  EXPECT_EQ(world.Resolve(handle), nullptr);
  EXPECT_EQ(world.Resolve(next->handle()), next);
}

TEST_F(WorldTest, ComponentsAddedDuringUpdateStartNextFrame) {
  World world;
  Probe* spawner = world.CreateObject("Spawner")->AddComponent<Probe>();
  spawner->label = "s";
  spawner->onUpdate = [&](Probe& self) {
    Probe* p = self.gameObject().AddComponent<Probe>();
    p->label = "new";
    self.onUpdate = nullptr;
  };
  test::RunFrames(world, 1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "new:Update"), 0);
  test::RunFrames(world, 1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "new:Start"), 1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "new:Update"), 1);
}

// Each pass visits the components whose class has its hook, in creation order, however they
// were made (a type the world cannot see keeps every hook), and keeps that order after many
// components have gone.
TEST_F(WorldTest, EachPassRunsTheComponentsWithItsHookInCreationOrder) {
  engine::ComponentRegistry::Register("OpaqueUpdater",
                                      [] { return std::make_unique<UpdateOnly>(); });
  World world;
  SceneObject* o = world.CreateObject("O");
  o->AddComponent<UpdateOnly>()->label = "u1";
  o->AddComponent<LateOnly>()->label = "l1";
  static_cast<Probe*>(o->Attach(engine::ComponentRegistry::Create("Probe"), "Probe"))->label = "p";
  o->AddComponent<LateAndFixed>()->label = "lf";
  static_cast<Noter*>(o->Attach(engine::ComponentRegistry::Create("OpaqueUpdater"), "Opaque"))
      ->label = "u2";
  const std::vector<std::string> oneStep = {"p:FixedUpdate", "lf:FixedUpdate", "u1:Update",
                                            "p:Update",      "u2:Update",      "l1:LateUpdate",
                                            "p:LateUpdate",  "lf:LateUpdate"};
  journal.clear();
  world.RunFrame(engine::Time::kHeadlessDeltaTime);  // one fixed step (then 2, 2, 1, 2, 2, 1)
  std::erase_if(journal, [](const std::string& e) { return e == "p:Start"; });
  EXPECT_EQ(journal, oneStep);

  SceneObject* crowd = world.CreateObject("Crowd");
  for (int i = 0; i < 100; ++i) crowd->AddComponent<LateAndFixed>()->label = "crowd";
  test::RunFrames(world, 1);
  world.Destroy(crowd);
  test::RunFrames(world, 4);  // the lists close up at the end of the first of these
  journal.clear();
  test::RunFrames(world, 1);
  EXPECT_EQ(journal, oneStep);
}

// The frame looks for components to start only after something could have made one ready: each
// way of becoming ready, after frames where nothing happened, starts it at the next frame.
TEST_F(WorldTest, AComponentStartsAtTheFrameAfterItBecameReady) {
  World world;
  SceneObject* hidden = world.CreateObject("Hidden");
  hidden->SetActive(false);
  SceneObject* shelf = world.CreateObject("Shelf");
  shelf->SetActive(false);
  SceneObject* lifted = world.CreateObject("Lifted", shelf);
  Probe* shown = hidden->AddComponent<Probe>();
  shown->label = "shown";
  Probe* enabled = world.CreateObject("Off")->AddComponent<Probe>();
  enabled->label = "enabled";
  enabled->SetEnabled(false);
  Probe* moved = lifted->AddComponent<Probe>();
  moved->label = "moved";
  const std::function<void()> readyings[] = {
      [&] { hidden->SetActive(true); },
      [&] { enabled->SetEnabled(true); },
      [&] { lifted->SetParent(nullptr); },
  };
  const char* starts[] = {"shown:Start", "enabled:Start", "moved:Start"};
  for (size_t i = 0; i < std::size(readyings); ++i) {
    test::RunFrames(world, 3);
    journal.clear();
    readyings[i]();
    test::RunFrames(world, 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), starts[i]), 1) << starts[i];
  }
}

TEST_F(WorldTest, FindsChildrenBySlashPaths) {
  World world;
  SceneObject* canvas = world.CreateObject("Canvas");
  SceneObject* title = world.CreateObject("Title", canvas);
  SceneObject* button = world.CreateObject("Button_Start", title);
  EXPECT_EQ(world.Find("Canvas/Title/Button_Start"), button);
  EXPECT_EQ(canvas->Find("Title/Button_Start"), button);
  EXPECT_EQ(canvas->Find("Title"), title);
  EXPECT_EQ(canvas->Find("Title/Nothing"), nullptr);
  EXPECT_EQ(world.Find("Nope/Title"), nullptr);
  EXPECT_EQ(button->Path(), "Canvas/Title/Button_Start");
}

TEST_F(WorldTest, WorldTransformsFollowParents) {
  World world;
  SceneObject* parent = world.CreateObject("P");
  parent->transform().SetLocalPosition({10, 0, 0});
  parent->transform().SetLocalRotation(engine::Yaw(90));
  SceneObject* child = world.CreateObject("C", parent);
  child->transform().SetLocalPosition({0, 0, 1});
  // +Z turned 90 degrees about up is +X.
  EXPECT_TRUE(engine::Approximately(child->transform().position(), {11, 0, 0}));
  // Reparenting to the root keeps the world placement.
  child->SetParent(nullptr, true);
  EXPECT_TRUE(engine::Approximately(child->transform().position(), {11, 0, 0}));
  EXPECT_EQ(child->parent(), nullptr);
  child->transform().SetPosition({1, 2, 3});
  EXPECT_TRUE(engine::Approximately(child->transform().localPosition(), {1, 2, 3}));
}

// The hierarchy version changes whenever the object or any parent changed, and only then.
TEST_F(WorldTest, HierarchyVersionSeesEveryChangeAlongTheChain) {
  World world;
  SceneObject* a = world.CreateObject("A");
  SceneObject* b = world.CreateObject("B");
  SceneObject* child = world.CreateObject("C", a);
  SceneObject* grandchild = world.CreateObject("G", child);
  a->transform().SetLocalPosition({1, 0, 0});
  a->transform().SetLocalPosition({2, 0, 0});
  b->transform().SetLocalPosition({5, 0, 0});

  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const std::vector<Change> changes = {
      {"parent moves",
       [&] {
         a->transform().SetLocalPosition({3, 0, 0});
       }},
      {"object turns",
       [&] {
         child->transform().SetLocalEulerAngles({0, 45, 0});
       }},
      {"object scales",
       [&] {
         child->transform().SetLocalScale({2, 2, 2});
       }},
      // The new parent's chain is older than the old one's: a sum of counts could come out equal.
      {"reparented in place", [&] { child->SetParent(b, false); }},
      {"reparented keeping the world placement", [&] { child->SetParent(a, true); }},
      {"grandchild moves",
       [&] {
         grandchild->transform().SetLocalPosition({0, 1, 0});
       }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    const uint64_t before = grandchild->transform().hierarchyVersion();
    EXPECT_EQ(grandchild->transform().hierarchyVersion(), before) << "reading changes nothing";
    change.apply();
    EXPECT_GT(grandchild->transform().hierarchyVersion(), before);
  }
  const uint64_t settled = child->transform().hierarchyVersion();
  grandchild->transform().SetLocalPosition({0, 2, 0});
  b->transform().SetLocalPosition({6, 0, 0});
  EXPECT_EQ(child->transform().hierarchyVersion(), settled) << "a child's or a stranger's move";
}

TEST_F(WorldTest, TemplatesNestAndOverride) {
  World world;
  engine::LogCapture log;
  SceneObject* tree = world.Instantiate("Prefab/Test/Tree");
  ASSERT_NE(tree, nullptr);
  SceneObject* leaf01 = tree->Find("Branch/Leaf01");
  ASSERT_NE(leaf01, nullptr) << "the nested root takes the referencing node's name";
  EXPECT_FALSE(leaf01->activeSelf());
  EXPECT_EQ(leaf01->layer(), 3) << "fields the node does not give come from the nested root";
  EXPECT_NE(leaf01->Find("Tip"), nullptr);
  EXPECT_NE(tree->Find("Leaf/Tip"), nullptr);
  // Leaf at local (1,0,0) under a root turned 90 degrees and moved to x=10.
  EXPECT_TRUE(engine::Approximately(tree->Find("Leaf")->transform().position(), {10, 0, -1}));
  // Whole tree built before any Awake: root and branch probes woke, in tree order.
  EXPECT_EQ(journal[0], "root:Awake");
  EXPECT_EQ(journal[2], "branch:Awake");
  // Bad fields are reported with the template's path and skipped.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"Prefab/Test/Tree\": layer"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "unknown component type \"NoSuchThing\""));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "without a \"type\""));
  EXPECT_NE(tree->Find("Broken"), nullptr);
}

TEST_F(WorldTest, BadTemplatesYieldNothing) {
  World world;
  engine::LogCapture log;
  EXPECT_EQ(world.Instantiate("Prefab/Test/Missing"), nullptr);
  EXPECT_EQ(world.Instantiate("Prefab/Test/Malformed"), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Prefab/Test/Malformed"));
  // A template that includes itself loses that inclusion, naming the cycle.
  engine::SceneObject* loop = world.Instantiate("Prefab/Test/Loop");
  ASSERT_NE(loop, nullptr);
  EXPECT_TRUE(loop->children().empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "includes itself: Prefab/Test/Loop -> Prefab/Test/Loop"));
}

// A component removed during another's Update finishes the frame's hooks unvisited, leaves at
// the end of the frame with OnDisable and OnDestroy, and its object keeps the rest; removing it
// again, or destroying the object in the same frame, sends nothing twice.
TEST_F(WorldTest, RemovedComponentsLeaveAtTheEndOfTheFrameOnce) {
  World world;
  SceneObject* object = world.CreateObject("O");
  Probe* remover = object->AddComponent<Probe>();
  remover->label = "remover";
  Probe* removed = object->AddComponent<Probe>();
  removed->label = "removed";
  test::RunFrames(world, 1);
  remover->onUpdate = [&](Probe&) {
    object->RemoveComponent(removed);
    object->RemoveComponent(removed);  // twice: nothing more
    remover->onUpdate = nullptr;
  };
  journal.clear();
  world.RunFrame(engine::Time::kHeadlessDeltaTime);
  const std::vector<std::string> expected{
      "remover:FixedUpdate", "removed:FixedUpdate", "remover:FixedUpdate", "removed:FixedUpdate",
      "remover:Update",      "remover:LateUpdate",  "removed:OnDisable",   "removed:OnDestroy"};
  EXPECT_EQ(journal, expected);
  ASSERT_EQ(object->components().size(), 1u);
  EXPECT_EQ(object->GetComponent<Probe>(), remover);

  // Removed, then its object destroyed in the same frame: one OnDestroy each.
  Probe* last = object->AddComponent<Probe>();
  last->label = "last";
  test::RunFrames(world, 1);
  journal.clear();
  object->RemoveComponent(last);
  world.Destroy(object);
  test::RunFrames(world, 1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "last:OnDestroy"), 1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "remover:OnDestroy"), 1);
  EXPECT_EQ(world.objectCount(), 0u);
}

}  // namespace
