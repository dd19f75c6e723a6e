/*
 * Gives UI tests a fresh World on the game's assets with a 640 x 1136 screen, and restores the
 * previous resource root afterwards.
 */
#include "engine/ui/ui_fixture.h"

#include "engine/core/world.h"

namespace test {

UiFixture::UiFixture() = default;
UiFixture::~UiFixture() = default;

void UiFixture::SetUp() {
  previousRoot_ = engine::Resources::Root();
  engine::Resources::SetRoot(SLIDERUN_ASSETS_DIR);
  world = std::make_unique<engine::World>();
  ui = &engine::UiSystem::Of(*world);
  ui->SetScreenSize(640, 1136);
}

void UiFixture::TearDown() {
  world.reset();
  engine::Resources::SetRoot(previousRoot_);
}

// Events are queued before the frame runs, so they are waiting when it starts.
void UiFixture::Frame(std::vector<engine::PointerEvent> events) {
  for (const auto& e : events) engine::PointerInput::Of(*world).Queue(e);
  world->RunFrame(engine::Time::kHeadlessDeltaTime);
}

}  // namespace test
