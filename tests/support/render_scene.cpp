/*
 * Gives a test render scene its own fresh World, destroyed along with the scene.
 */
#include "engine/render/render_scene.h"

#include "engine/core/world.h"

namespace test {

RenderScene::RenderScene() : ownedWorld_(std::make_unique<engine::World>()), world_(*ownedWorld_) {}

RenderScene::~RenderScene() = default;

}  // namespace test
