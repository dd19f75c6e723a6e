/*
 * Gives each world one audio device and counts its replacements, by which sources recognise voices
 * of an old one. Of creates the system when needed, while Find only looks.
 */
#include "engine/audio/audio_system.h"

#include "engine/audio/recording_audio_device.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine {

AudioSystem::AudioSystem() : device_(std::make_unique<RecordingAudioDevice>()) {}

AudioSystem& AudioSystem::Of(World& world) {
  if (AudioSystem* system = world.GetSubsystem<AudioSystem>()) return *system;
  return *world.AddSubsystem(std::make_unique<AudioSystem>());
}

AudioSystem* AudioSystem::Find(const World& world) {
  return world.GetSubsystem<AudioSystem>();
}

void AudioSystem::InstallDevice(World& world, std::unique_ptr<AudioDevice> device) {
  // Ignoring null keeps device_ set at all times, as device() and PostFrame dereference it
  // unchecked.
  if (!device) return;
  AudioSystem& system = Of(world);
  system.device_ = std::move(device);
  ++system.generation_;
}

void AudioSystem::PostFrame(World& world, const FrameTime& time) {
  device_->Advance(time.deltaTime);
}

}  // namespace engine
