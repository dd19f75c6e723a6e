/*
 * Decides which addresses may reach a platform opener, by comparing their start with a short list
 * of schemes.
 */
#include "engine/platform/url_opener.h"

#include <cctype>

#include "engine/core/log.h"

namespace engine {
namespace {

bool HasScheme(const std::string& url, const std::string& scheme) {
  // Something must follow the scheme: "http:" alone is refused. Only the address is lowercased, so
  // schemes must be passed in lowercase.
  if (url.size() <= scheme.size()) return false;
  for (size_t i = 0; i < scheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
  }
  return true;
}

}  // namespace

bool UrlOpener::Allowed(const std::string& url) {
  for (const char* scheme : {"https:", "http:", "mailto:"}) {
    if (HasScheme(url, scheme)) return true;
  }
  Log::Error("cannot open URL \"" + url + "\": only https:, http: and mailto: addresses open");
  return false;
}

}  // namespace engine
