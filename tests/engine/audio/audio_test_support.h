#pragma once
// Shared by the audio tests: the fixture sound tree as resource root, and the world's recording
// device.
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/audio/recording_audio_device.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"

namespace audio_test {

// Points Resources at tests/fixtures while alive.
class FixtureRoot {
 public:
  FixtureRoot() : saved_(engine::Resources::Root()) {
    engine::Resources::SetRoot(SLIDERUN_FIXTURES_DIR);
  }
  ~FixtureRoot() { engine::Resources::SetRoot(saved_); }

 private:
  std::string saved_;
};

inline engine::RecordingAudioDevice& Recorder(engine::World& world) {
  return dynamic_cast<engine::RecordingAudioDevice&>(engine::AudioSystem::Of(world).device());
}

}  // namespace audio_test
