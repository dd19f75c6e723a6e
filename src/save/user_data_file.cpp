// The save file: one JSON object with every field of the record, in field order.
#include <algorithm>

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

void LogParseFailure(const std::string& message) {
  engine::Log::Error("ERROR json parse UserDataParam");
  engine::Log::Error(message);
}

// Reads "version" alone, so that a file of another format is recognised before its other
// fields are checked against this one. False when it is present but not a 32-bit integer.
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

bool UserDataModel::Save() {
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
  if (!files.WriteText(temp, text, &error) || !files.Rename(temp, path, &error)) {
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
  const auto text = files.ReadText(SaveFilePath(), &error);
  if (!text) {
    // No save yet is the first start, not a fault; anything else in its place is.
    if (files.Exists(SaveFilePath())) {
      engine::Log::Error(error);
    } else {
      engine::Log::Info(error);
    }
    return false;
  }
  return LoadText(*text);
}

bool UserDataModel::LoadText(const std::string& text) {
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
  if (version != UserDataParam::USER_DATA_VERSION) {
    // Another format: nothing of it is carried over.
    userDataParam.ResetUserData();
    return true;
  }
  UserDataParam loaded;
  if (!loaded.FromJsonObject(document, error)) {
    LogParseFailure(error);
    return false;
  }
  userDataParam = std::move(loaded);
  NormaliseLoaded();
  return true;
}

void UserDataModel::NormaliseLoaded() {
  SetCoin(userDataParam.Coin());
  SetTotalCoin(userDataParam.TotalCoin());
  // A rival list the game did not write counts as none: new rivals are drawn on first use.
  auto& names = userDataParam.NPCNames();
  auto& newcomers = userDataParam.IsNPCNewCommers();
  if (names.size() != static_cast<size_t>(NPC_NAME_NUM) || newcomers.size() != names.size()) {
    names.clear();
    newcomers.clear();
  }
}

void UserDataModel::ResetUserData() {
  userDataParam.ResetUserData();
  NPCNamesRandomSetup();
  Save();
}
