#pragma once
// What the bot's races came to: per race the course, the field, the time, the place and the
// points paid in at the result, for the run's summary.
#include <cstdint>
#include <string>
#include <vector>

namespace autoplay {

struct RaceRecord {
  int stage = 0;
  bool bonus = false;
  int racers = 1;       // the player and the computer racers in the field
  double time = 0;      // seconds of game time from the start signal to the goal
  int place = 0;        // the player's, 1-based; 0 when it was not known
  int64_t points = 0;   // what the result's title button paid into the balance
  bool reward = false;  // the reward was taken at the result
  int slides = 0;       // full charges the bot released
};

class RaceLog {
 public:
  void Add(RaceRecord record) { races_.push_back(record); }
  const std::vector<RaceRecord>& races() const { return races_; }
  // The summary's races section: totals, the places, then one line per race.
  std::string ToText() const;

 private:
  std::vector<RaceRecord> races_;
};

}  // namespace autoplay
