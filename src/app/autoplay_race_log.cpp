/*
 * Turns the recorded races into the summary's text: one pass gathers the totals and a count per
 * place, a second writes one numbered line per race in the order they were added.
 */
#include "app/autoplay_race_log.h"

#include <cstdio>
#include <map>

namespace autoplay {

std::string RaceLog::ToText() const {
  int wins = 0, bonus = 0;
  int64_t points = 0;
  // Sorted by place, so 0, the unknown one, is listed first: places 2, 0, 2 give "places: unknown:
  // 1, 2: 2".
  std::map<int, int> places;
  for (const RaceRecord& r : races_) {
    wins += r.place == 1;
    bonus += r.bonus;
    points += r.points;
    ++places[r.place];
  }
  std::string text = "races: " + std::to_string(races_.size()) + " (wins " + std::to_string(wins) +
                     ", bonus " + std::to_string(bonus) + ")\n";
  text += "places:";
  const char* separator = " ";
  for (const auto& [place, count] : places) {
    text += separator;
    text += place > 0 ? std::to_string(place) : std::string("unknown");
    text += ": ";
    text += std::to_string(count);
    separator = ", ";
  }
  text += "\npoints: " + std::to_string(points) + "\n";
  for (size_t i = 0; i < races_.size(); ++i) {
    const RaceRecord& r = races_[i];
    // snprintf cuts a line past 159 characters, its newline included, so a longer format needs a
    // larger buffer.
    char line[160];
    std::snprintf(line, sizeof line,
                  "race %zu: stage %d%s, place %d of %d, time %.1f s, points %lld, reward %s, "
                  "slides %d\n",
                  i + 1, r.stage, r.bonus ? " bonus" : "", r.place, r.racers, r.time,
                  static_cast<long long>(r.points), r.reward ? "yes" : "no", r.slides);
    text += line;
  }
  return text;
}

}  // namespace autoplay
