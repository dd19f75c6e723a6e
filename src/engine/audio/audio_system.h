#pragma once
// The world's audio: holds the device every AudioSource plays on (the silent recording device
// until the host installs another) and moves it on once per frame.
#include <cstdint>
#include <memory>

#include "engine/audio/audio_device.h"
#include "engine/core/subsystem.h"

namespace engine {

class World;

class AudioSystem : public Subsystem {
 public:
  AudioSystem();
  // The world's audio system, created on first use.
  static AudioSystem& Of(World& world);
  FramePlace place() const override { return FramePlace::kAudio; }
  // Null when the world has none (teardown paths, which must not create one).
  static AudioSystem* Find(const World& world);
  // Replaces the device (the host installs the sound card in windowed runs). Voices of the old
  // device end with it.
  static void InstallDevice(World& world, std::unique_ptr<AudioDevice> device);

  AudioDevice& device() { return *device_; }
  // Changes whenever the device is replaced, so that sources can drop voices of an old one.
  uint32_t generation() const { return generation_; }

  void PostFrame(World& world, const FrameTime& time) override;

 private:
  std::unique_ptr<AudioDevice> device_;
  uint32_t generation_ = 1;
};

}  // namespace engine
