// A screen template that lacks a child a view looks for: one error line naming the path, and the
// screen works without that widget.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "registry/resource_manager.h"
#include "save/save_test_support.h"
#include "screens/title_ui_view.h"
#include "test_support.h"

namespace {

class MissingChildTest : public MemorySaveTest {
 protected:
  void SetUp() override {
    MemorySaveTest::SetUp();
    ResourceManager::initialize();
  }
  void TearDown() override {
    ResourceManager::reset();
    MemorySaveTest::TearDown();
  }
  test::FixtureResources resources;  // Title_UIPrefab without its bonus badge
};

TEST_F(MissingChildTest, TheTitleWithoutItsBonusBadgeLogsThePathOnceAndStillWorks) {
  engine::World world;
  TitleUIView view(world);
  engine::LogCapture log;
  view.create();
  ASSERT_TRUE(view.root.exists());
  ASSERT_EQ(log.Count(engine::LogLevel::Error), 1) << log.Lines().front().message;
  EXPECT_NE(log.Lines().front().message.find("Canvas/Title/Image_Icon_BonusStage"),
            std::string::npos);
  view.setActiveBonus(true);  // nothing to show, nothing breaks
  int started = 0;
  view.setButtonStartAction([&] { ++started; });
  view.buttonStart->OnPointerClick();
  EXPECT_EQ(started, 1);
  view.setNumberStraightWins(5);
  view.setActiveFlagID(3);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  view.delete_();
}

}  // namespace
