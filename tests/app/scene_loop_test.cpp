/*
 * Checks the rules that carry the game from one scene to the next and into the title state. A
 * requested scene waits in the loop until the next update, which ends the running scene and starts
 * the new one. The template cache is tested for reading each path once, found or not. The last two
 * tests belong together: the state model ignores a state it already holds, so the controller has
 * to pass through None to make a scene start enter the title again.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/game_scene_model.h"
#include "app/ingame_controller.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "registry/ingame_model.h"
#include "registry/model_manager.h"
#include "registry/resource_manager.h"
#include "test_support.h"

namespace {

// A scene that only writes its calls into a list owned by the test. It holds the list by
// reference, so the tests declare the journal before the loop that owns the scenes.
class JournalScene : public GameSceneBase {
 public:
  JournalScene(std::string name, std::vector<std::string>& journal)
      : name_(std::move(name)), journal_(journal) {}
  void start() override { journal_.push_back(name_ + ".start"); }
  void update() override { journal_.push_back(name_ + ".update"); }
  void end() override { journal_.push_back(name_ + ".end"); }

 private:
  std::string name_;
  std::vector<std::string>& journal_;
};

TEST(GameSceneModel, FirstUpdateOnlyStartsTheNextScene) {
  std::vector<std::string> journal;
  GameSceneModel loop;
  loop.changeGameScene(std::make_unique<JournalScene>("a", journal));
  // The first update has no running scene to update; it starts "a" and returns without updating
  // it. That is left to the second update, after which no scene is pending.
  loop.update();
  EXPECT_EQ(journal, std::vector<std::string>{"a.start"});
  loop.update();
  EXPECT_EQ(journal.back(), "a.update");
  EXPECT_EQ(loop.nextScene(), nullptr);
}

TEST(GameSceneModel, OnlyTheLastRequestedSceneStarts) {
  std::vector<std::string> journal;
  GameSceneModel loop;
  loop.changeGameScene(std::make_unique<JournalScene>("a", journal));
  loop.update();
  journal.clear();
  loop.changeGameScene(std::make_unique<JournalScene>("b", journal));
  // The second request replaces the first before any update has seen it, so "b" is dropped without
  // a call.
  loop.changeGameScene(std::make_unique<JournalScene>("c", journal));
  loop.update();
  // The old scene updates, ends, then the new one starts; "b" never starts nor ends.
  EXPECT_EQ(journal, (std::vector<std::string>{"a.update", "a.end", "c.start"}));
}

TEST(PreLoadResourceManager, RemembersMissingTemplates) {
  test::FixtureResources resources;
  engine::LogCapture log;
  PreLoadResourceManager cache;
  // The counter covers the whole process, so only the difference is meaningful.
  const int loadsBefore = engine::Resources::fileLoads();
  EXPECT_NE(cache.Load("Prefab/Test/Leaf"), nullptr);
  EXPECT_EQ(cache.Load("Prefab/Test/Leaf"), cache.Load("Prefab/Test/Leaf"));
  EXPECT_EQ(engine::Resources::fileLoads() - loadsBefore, 1);
  EXPECT_EQ(cache.Load("Prefab/Test/Nothing"), nullptr);
  EXPECT_EQ(cache.Load("Prefab/Test/Nothing"), nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << "a missing path is tried once";
  // The missing path takes up an entry too, which is how the second request for it avoids another
  // read and another error line.
  EXPECT_EQ(cache.size(), 2u);
}

TEST(IngameModel, RepeatedStateCallsBackOnce) {
  IngameModel model;
  std::vector<IngameModel::State> seen;
  model.DelegateChangeStete = [&](IngameModel::State s) { seen.push_back(s); };
  model.SetIngameState(IngameModel::State::None);  // already None
  model.SetIngameState(IngameModel::State::Playing);
  model.SetIngameState(IngameModel::State::Playing);
  EXPECT_EQ(seen, std::vector<IngameModel::State>{IngameModel::State::Playing});
  EXPECT_EQ(model.IngameState(), IngameModel::State::Playing);
}

TEST(IngameController, SceneStartEntersTitleThroughNone) {
  ModelManager::reset();
  engine::TraceCapture trace;
  IngameModel& ingame = ModelManager::IngameModel();
  ingame.SetIngameState(IngameModel::State::Title);  // left in Title by an earlier run
  engine::World world;
  IngameController controller(world);
  controller.createView();
  const auto states = trace.OfType("state");
  // The three events are the Title set above, then None and Title from createView. Without the
  // step through None, the second Title would be a repeat and the callback would not fire.
  ASSERT_EQ(states.size(), 3u);
  EXPECT_EQ(states[1]["state"], "None");
  EXPECT_EQ(states[2]["state"], "Title");
  controller.deleteView();
  // The model outlives the controller, so deleteView has to take its callback out of it.
  EXPECT_FALSE(ingame.DelegateChangeStete);
  ModelManager::reset();
}

}  // namespace
