/*
 * Passes URL and analytics calls to the platform, writing the trace event before looking for the
 * service. The trace therefore reads the same when a service is null and the call itself is
 * skipped.
 */
#include "screens/platform_bridge.h"

#include <nlohmann/json.hpp>

#include "engine/core/trace.h"
#include "engine/platform/platform.h"

namespace screens {

void OpenURL(const std::string& url) {
  // Checked before the trace, so a refused URL leaves no "url" event.
  if (!engine::UrlOpener::Allowed(url)) return;  // its one line says why; nothing opens
  engine::Trace::Event("url", {{"url", url}});
  if (auto& urls = engine::Platform::Get().urls) urls->Open(url);
}

void ReportLevelStart(const std::string& level) {
  engine::Trace::Event("analytics", {{"event", "level_start"}, {"level", level}});
  if (auto& analytics = engine::Platform::Get().analytics) analytics->LevelStarted(level);
}

void ReportLevelFinish(const std::string& level, bool completed, float score) {
  engine::Trace::Event(
      "analytics",
      {{"event", "level_finish"}, {"level", level}, {"completed", completed}, {"score", score}});
  if (auto& analytics = engine::Platform::Get().analytics)
    analytics->LevelFinished(level, completed, score);
}

}  // namespace screens
