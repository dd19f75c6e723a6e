/*
 * Turns each level event into one JSON object and appends it as a line, reopening the file every
 * time so that no handle is kept between events.
 */
#include "engine/platform/analytics.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace engine {

void FileAnalytics::LevelStarted(const std::string& level) {
  nlohmann::ordered_json line = {{"event", "level_start"}, {"level", level}};
  // The replace handler swaps invalid UTF-8 in a level name for a replacement character; the
  // default one would throw.
  Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void FileAnalytics::LevelFinished(const std::string& level, bool completed, float score) {
  nlohmann::ordered_json line = {
      {"event", "level_finish"}, {"level", level}, {"completed", completed}, {"score", score}};
  Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void FileAnalytics::Append(const std::string& line) {
  // The data folder may not exist before the first save.
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), error);
  std::ofstream out(path_, std::ios::app | std::ios::binary);
  if (out) out << line << '\n';
  // Covers failed opens and failed writes. Later events still try the file but log nothing more.
  if (!out && !failed_) {
    failed_ = true;
    Log::Error("cannot write analytics to " + path_);
  }
}

}  // namespace engine
