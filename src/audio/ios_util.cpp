/*
 * Hands the sound id to the platform's vibrator, or does nothing without one.
 */
#include "audio/ios_util.h"

#include "engine/platform/platform.h"

void IOSUtil::PlaySystemSound(int soundId) {
  if (engine::Vibrator* vibrator = engine::Platform::Get().vibrator.get()) {
    vibrator->PlaySystemSound(soundId);
  }
}
