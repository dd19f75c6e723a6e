#pragma once
// The platform log: two levels, information and error, through spdlog. Every line also goes to
// the listeners (the trace file, tests that capture output).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

class Log {
 public:
  using Listener = std::function<void(LogLevel, const std::string&)>;

  static void Info(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  // Returns an id for RemoveListener.
  static int AddListener(Listener listener);
  static void RemoveListener(int id);
  // Console output on or off (headless runs keep stdout for their own summary).
  static void SetConsoleEnabled(bool enabled);

  // While alive, error lines that do not already name `where` begin with it ("Template
  // \"Prefab/UI/Title\": components.Text"): code that reads a file's settings need not know
  // which file it reads.
  class Context {
   public:
    explicit Context(std::string where);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
  };
};

const char* ToString(LogLevel level);

// Collects log lines while alive; for tests.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string message;
  };
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& Lines() const { return lines_; }
  bool Contains(LogLevel level, std::string_view text) const;
  int Count(LogLevel level) const;
  void Clear() { lines_.clear(); }

 private:
  int id_;
  std::vector<Line> lines_;
};

}  // namespace engine
