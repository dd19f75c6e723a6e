/*
 * Traces the request before looking for a vibrator, so a platform without one still reports it.
 */
#include "audio/android_util.h"

#include <nlohmann/json.hpp>

#include "engine/core/trace.h"
#include "engine/platform/platform.h"

void AndroidUtil::Vibrate(int64_t milliseconds) {
  engine::Trace::Event("vibrate", {{"ms", milliseconds}});
  if (engine::Vibrator* vibrator = engine::Platform::Get().vibrator.get()) {
    vibrator->Vibrate(milliseconds);
  }
}
