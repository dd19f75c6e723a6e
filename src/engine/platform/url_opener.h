#pragma once
// Opens web pages and mail addresses in the platform's handler.
#include <string>
#include <vector>

namespace engine {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual void Open(const std::string& url) = 0;

  // Only web pages and mail addresses open: an address from a table may name anything the
  // platform's handler would run ("file:", a custom scheme). False after one line for any other.
  static bool Allowed(const std::string& url);
};

class RecordingUrlOpener : public UrlOpener {
 public:
  void Open(const std::string& url) override {
    if (Allowed(url)) opened.push_back(url);
  }
  std::vector<std::string> opened;
};

}  // namespace engine
