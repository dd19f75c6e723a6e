#pragma once
// The game-analytics reporter: level-started and level-finished events. The desktop appends
// them as JSON lines to a file in the data folder; headless runs and tests record them.
#include <string>
#include <vector>

namespace engine {

class AnalyticsReporter {
 public:
  virtual ~AnalyticsReporter() = default;
  virtual void LevelStarted(const std::string& level) = 0;
  virtual void LevelFinished(const std::string& level, bool completed, float score) = 0;
};

class RecordingAnalytics : public AnalyticsReporter {
 public:
  struct Event {
    bool finished = false;  // false: a level start
    std::string level;
    bool completed = false;
    float score = 0;
  };
  void LevelStarted(const std::string& level) override { events.push_back({false, level}); }
  void LevelFinished(const std::string& level, bool completed, float score) override {
    events.push_back({true, level, completed, score});
  }
  std::vector<Event> events;
};

// Appends {"event": "level_start"|"level_finish", "level": ..., "completed": ..., "score": ...}
// lines to `path`; a file that cannot be opened is logged once and the events are dropped.
class FileAnalytics : public AnalyticsReporter {
 public:
  explicit FileAnalytics(std::string path) : path_(std::move(path)) {}
  void LevelStarted(const std::string& level) override;
  void LevelFinished(const std::string& level, bool completed, float score) override;
  const std::string& path() const { return path_; }

 private:
  void Append(const std::string& line);
  std::string path_;
  bool failed_ = false;
};

}  // namespace engine
