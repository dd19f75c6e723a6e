// The save file: one JSON object with every field of the record, in field order. A save the
// game could not take as it stood is never lost: it is moved aside before it is written over.
#include <algorithm>
#include <ctime>

#include "data/json_fields.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/platform/platform.h"
#include "save/user_data_model.h"

namespace {

constexpr const char* kSaveFolder = "DataBase";
constexpr const char* kSaveFile = "save.json";
// The new save is written here first, so a failed write never touches the previous save.
constexpr const char* kTempSuffix = ".tmp";

// Both lines name the save file: a player's log may hold lines of several data folders.
void LogParseFailure(const std::string& message) {
  const std::string path = UserDataModel::SaveFilePath();
  engine::Log::Error("ERROR json parse UserDataParam: " + path);
  engine::Log::Error(message.find(path) == std::string::npos ? path + ": " + message : message);
}

// Reads "version" alone, so that a file of another format is recognised before its other
// fields are checked against this one. False when it is present but not a 32-bit integer.
// UTC date and time for the name of a kept copy: sortable, one per second.
std::string CopyStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

// A copy's name sorts after every earlier copy, so pruning by name keeps the newest (several
// in one second, or a clock set back, count on in "-02", "-03", ...).
std::string CopyName(const engine::FileSystem& files, const std::string& folder,
                     const std::string& prefix) {
  std::string newest;
  for (const std::string& name : files.ListFiles(folder)) {
    if (name.rfind(prefix, 0) == 0) newest = std::max(newest, name);
  }
  // A clock set back dates the copy as the newest one before it.
  const std::string stamp = CopyStamp();
  const std::string base =
      prefix + std::max(stamp, newest.substr(std::min(newest.size(), prefix.size()), stamp.size()));
  if (base > newest) return base;
  std::string name;
  for (int n = 2; name.empty() || name <= newest || files.Exists(folder + "/" + name); ++n) {
    name = base + (n < 10 ? "-0" : "-") + std::to_string(n);
  }
  return name;
}

// Only the newest few copies of a kind stay; their names sort by date.
void PruneCopies(engine::FileSystem& files, const std::string& folder, const std::string& prefix) {
  std::vector<std::string> copies;
  for (const std::string& name : files.ListFiles(folder)) {
    if (name.rfind(prefix, 0) == 0) copies.push_back(name);
  }
  std::sort(copies.begin(), copies.end());
  const size_t kept = static_cast<size_t>(UserDataModel::KEPT_COPIES);
  for (size_t i = 0; i + kept < copies.size(); ++i) files.Remove(folder + "/" + copies[i]);
}

bool ReadVersion(const nlohmann::json& object, int& version, std::string& error) {
  gamedata::JsonFieldReader reader(object);
  version = UserDataParam::USER_DATA_VERSION;
  reader("version", version);
  error = reader.error();
  return reader.ok();
}

}  // namespace

std::string UserDataModel::SaveFilePath() {
  return engine::Platform::Get().files->PersistentDataPath() + "/" + kSaveFolder + "/" + kSaveFile;
}

bool UserDataModel::KeepAside(const std::string& path) {
  engine::FileSystem& files = *engine::Platform::Get().files;
  if (!files.FileExists(path)) {
    keepAsideKind_.clear();
    return true;
  }
  const std::string folder = path.substr(0, path.rfind('/'));
  const std::string prefix = std::string(kSaveFile) + "." + keepAsideKind_ + "-";
  const std::string copy = folder + "/" + CopyName(files, folder, prefix);
  std::string error;
  if (!files.Rename(path, copy, &error)) {
    engine::Log::Error(error);
    return false;
  }
  engine::Log::Error("the save " + path + " was " +
                     (keepAsideKind_ == "mended" ? "mended" : "not readable") + "; kept as " +
                     copy);
  PruneCopies(files, folder, prefix);
  keepAsideKind_.clear();
  return true;
}

bool UserDataModel::Save() {
  // Said once at load: a newer game's save is left for that game.
  if (neverOverwrite_) return false;
  const bool saved = WriteSave();
  if (!saved) Raise(Notice::CannotWrite);
  return saved;
}

bool UserDataModel::WriteSave() {
  std::string text;
  try {
    text = userDataParam.ToJsonObject().dump(4);
  } catch (const nlohmann::json::exception& e) {
    engine::Log::Error("ERROR param to json ");
    engine::Log::Error(e.what());
    return false;
  }

  engine::FileSystem& files = *engine::Platform::Get().files;
  const std::string folder = files.PersistentDataPath() + "/" + kSaveFolder;
  const std::string path = SaveFilePath();
  const std::string temp = path + kTempSuffix;
  std::string error;
  if (!files.DirectoryExists(folder) && !files.CreateDirectory(folder, &error)) {
    engine::Log::Error(error);
    return false;
  }
  // Written and flushed beside the old save, then swapped in with one rename.
  const bool written = files.WriteText(temp, text, &error);
  if (written && !keepAsideKind_.empty() && !KeepAside(path)) {
    files.Remove(temp);
    return false;
  }
  if (!written || !files.Rename(temp, path, &error)) {
    engine::Log::Error(error);
    files.Remove(temp);
    return false;
  }
  engine::Trace::Event("save", {{"path", path}});
  return true;
}

bool UserDataModel::Load() {
  std::string error;
  engine::FileSystem& files = *engine::Platform::Get().files;
  keepAsideKind_.clear();
  neverOverwrite_ = false;
  const auto text = files.ReadText(SaveFilePath(), &error);
  if (!text) {
    // No save yet is the first start, not a fault; anything else in its place is.
    if (files.Exists(SaveFilePath())) {
      engine::Log::Error(error);
      // A file that cannot be read now may be readable elsewhere: keep it.
      if (files.FileExists(SaveFilePath())) keepAsideKind_ = "unreadable";
    } else {
      engine::Log::Info("no save yet at " + SaveFilePath());
    }
    if (keepAsideKind_ == "unreadable") Raise(Notice::UnreadableKept);
    return false;
  }
  const bool loaded = LoadText(*text);
  // An older format is started afresh as well, and its file kept.
  if (keepAsideKind_ == "unreadable") Raise(Notice::UnreadableKept);
  if (neverOverwrite_) Raise(Notice::NewerNotSaved);
  return loaded;
}

void UserDataModel::Raise(Notice notice) {
  if (std::find(raised_.begin(), raised_.end(), notice) != raised_.end()) return;
  raised_.push_back(notice);
  notices_.push_back(notice);
}

UserDataModel::Notice UserDataModel::TakeNotice() {
  if (notices_.empty()) return Notice::None;
  const Notice next = notices_.front();
  notices_.erase(notices_.begin());
  return next;
}

bool UserDataModel::LoadText(const std::string& text) {
  keepAsideKind_ = "unreadable";  // until the record is taken
  neverOverwrite_ = false;
  nlohmann::json document;
  std::string error;
  if (!gamedata::ParseJsonDocument(text, document, error)) {
    LogParseFailure(error);
    return false;
  }
  if (document.is_null()) {
    LogParseFailure("the save file holds no record");
    return false;
  }
  int version = 0;
  if (!ReadVersion(document, version, error)) {
    LogParseFailure(error);
    return false;
  }
  if (version > UserDataParam::USER_DATA_VERSION) {
    // A newer game wrote it: this one cannot read it, and must not spoil it for that one.
    engine::Log::Error("the save " + SaveFilePath() + " is of version " + std::to_string(version) +
                       ", newer than this game's " +
                       std::to_string(UserDataParam::USER_DATA_VERSION) +
                       "; playing from a fresh record that is not saved");
    userDataParam.ResetUserData();
    keepAsideKind_.clear();
    neverOverwrite_ = true;
    return true;
  }
  if (version != UserDataParam::USER_DATA_VERSION) {
    // An older format: nothing of it is carried over, but the file is kept.
    engine::Log::Error("the save " + SaveFilePath() + " is of version " + std::to_string(version) +
                       "; starting from a fresh record");
    userDataParam.ResetUserData();
    return true;
  }
  UserDataParam loaded;
  if (!loaded.FromJsonObject(document, error)) {
    LogParseFailure(error);
    return false;
  }
  userDataParam = std::move(loaded);
  keepAsideKind_ = NormaliseLoaded() ? "mended" : "";
  return true;
}

void UserDataModel::ResetUserData() {
  userDataParam.ResetUserData();
  NPCNamesRandomSetup();
  Save();
}
