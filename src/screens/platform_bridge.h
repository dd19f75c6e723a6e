#pragma once
// The screens' platform calls: URL opening and the analytics reporter, each also written to the
// trace ("url", "analytics") so headless runs show what a phone would have done.
#include <string>

namespace screens {

void OpenURL(const std::string& url);
void ReportLevelStart(const std::string& level);
// `level` may be empty (the title screen's finished event has no name).
void ReportLevelFinish(const std::string& level, bool completed, float score);

}  // namespace screens
