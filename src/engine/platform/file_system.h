#pragma once
// Files: the persistent data folder and whole-file UTF-8 text reads and writes.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // The per-application folder that survives restarts (no trailing slash).
  virtual std::string PersistentDataPath() const = 0;
  virtual bool FileExists(const std::string& path) const = 0;
  virtual bool DirectoryExists(const std::string& path) const = 0;
  // Anything at all at `path` (a file, a folder, a FIFO, a dangling link).
  virtual bool Exists(const std::string& path) const {
    return FileExists(path) || DirectoryExists(path);
  }
  // Creates the folder and its parents; true when it exists afterwards.
  virtual bool CreateDirectory(const std::string& path, std::string* error = nullptr) = 0;
  virtual std::optional<std::string> ReadText(const std::string& path,
                                              std::string* error = nullptr) const = 0;
  // Writes the whole file as a new one (whatever is in its place, a symbolic link too, is removed
  // first, never followed) and flushes it to the storage device before returning true.
  virtual bool WriteText(const std::string& path, const std::string& text,
                         std::string* error = nullptr) = 0;
  // Replaces `to` with `from` in one step (same folder).
  virtual bool Rename(const std::string& from, const std::string& to,
                      std::string* error = nullptr) = 0;
  virtual bool Remove(const std::string& path) = 0;
  // Names of the regular files directly in `folder` (empty when there is no such folder).
  virtual std::vector<std::string> ListFiles(const std::string& folder) const = 0;
};

// The real disk; the data folder is given (from --data-dir or the platform's preference path).
class DiskFileSystem : public FileSystem {
 public:
  explicit DiskFileSystem(std::string dataPath);
  std::string PersistentDataPath() const override { return dataPath_; }
  bool FileExists(const std::string& path) const override;
  bool DirectoryExists(const std::string& path) const override;
  bool Exists(const std::string& path) const override;
  bool CreateDirectory(const std::string& path, std::string* error) override;
  std::optional<std::string> ReadText(const std::string& path, std::string* error) const override;
  bool WriteText(const std::string& path, const std::string& text, std::string* error) override;
  bool Rename(const std::string& from, const std::string& to, std::string* error) override;
  bool Remove(const std::string& path) override;
  std::vector<std::string> ListFiles(const std::string& folder) const override;

 private:
  std::string dataPath_;
};

// Files in memory, for tests: can be told to fail writes or renames.
class MemoryFileSystem : public FileSystem {
 public:
  explicit MemoryFileSystem(std::string dataPath = "/data") : dataPath_(std::move(dataPath)) {}
  std::string PersistentDataPath() const override { return dataPath_; }
  bool FileExists(const std::string& path) const override { return files.count(path) > 0; }
  bool DirectoryExists(const std::string& path) const override;
  bool CreateDirectory(const std::string& path, std::string* error) override;
  std::optional<std::string> ReadText(const std::string& path, std::string* error) const override;
  bool WriteText(const std::string& path, const std::string& text, std::string* error) override;
  bool Rename(const std::string& from, const std::string& to, std::string* error) override;
  bool Remove(const std::string& path) override { return files.erase(path) > 0; }
  std::vector<std::string> ListFiles(const std::string& folder) const override;

  std::map<std::string, std::string> files;
  std::set<std::string> directories;
  // Failure injection: a failing write leaves the first `partialWriteBytes` of the text behind.
  bool failWrites = false;
  size_t partialWriteBytes = 0;
  bool failRenames = false;

 private:
  std::string dataPath_;
};

}  // namespace engine
