/*
 * Serves tinygltf's requests for external files and its picture decoding, through static callbacks
 * that get the access object back as their void pointer. The constructor turns each file the scan
 * found into either an entry from resolved path to byte limit or a refusal line. During the load
 * the callbacks look up the path they are asked for in that map and add further refusals. A
 * refused file makes its read fail, while a refused picture only leaves that image empty. The
 * pictures of one model draw on a shared pixel budget, so their order decides which of them still
 * fit.
 */
#include "engine/render/gltf_files.h"

#include <algorithm>
#include <filesystem>
#include <new>

#include "engine/core/bounded_read.h"
#include "engine/core/resources.h"
#include "engine/render/image_decode.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// All pictures of one model together: one picture of the largest size.
constexpr size_t kMaxModelPixels = size_t{kMaxModelImageSide} * kMaxModelImageSide;

// A character that is no hex digit counts as 0, so "%zz" decodes to a zero byte, which Allow
// refuses.
unsigned char FromHex(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

// The path with symbolic links, "." and ".." resolved (as far as it exists).
std::string Resolved(const std::string& path) {
  std::error_code ec;
  const fs::path resolved = fs::weakly_canonical(fs::absolute(path, ec), ec);
  // A path that cannot be resolved comes back empty. IsInside rejects that, so allowance_ never
  // holds an empty key.
  return ec ? std::string() : resolved.lexically_normal().string();
}

// Compares plain text, so both paths must be resolved first. The slash test keeps out siblings
// that share a prefix: under "/game/assets", the path "/game/assets2/a.bin" has a '2' where the
// slash must be. An empty root admits nothing.
bool IsInside(const std::string& path, const std::string& root) {
  return !root.empty() && path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
         path[root.size()] == '/';
}

}  // namespace

std::string DecodeUri(const std::string& uri) {
  std::string out;
  for (size_t i = 0; i < uri.size(); ++i) {
    // "%2E" gives (2 << 4) | 14 = 46, a dot. An escape cut short by the end of the text, such as
    // "%2", is copied as written.
    if (uri[i] == '+') {
      out += ' ';
    } else if (uri[i] == '%' && uri.size() > i + 2) {
      out += static_cast<char>((FromHex(static_cast<unsigned char>(uri[i + 1])) << 4) |
                               FromHex(static_cast<unsigned char>(uri[i + 2])));
      i += 2;
    } else {
      out += uri[i];
    }
  }
  return out;
}

GltfFileAccess::GltfFileAccess(const std::string& baseDir, const GltfScan& scan)
    : root_(Resolved(Resources::Root())),
      baseDir_(Resolved(baseDir.empty() ? "." : baseDir)),
      pixelsLeft_(kMaxModelPixels) {
  // Allow builds on root_ and baseDir_, so it runs only once both are resolved.
  for (const GltfScan::ExternalFile& file : scan.externalFiles) Allow(file);
}

void GltfFileAccess::Allow(const GltfScan::ExternalFile& file) {
  const char* kind = file.isImage ? "image" : "buffer";
  const std::string decoded = DecodeUri(file.uri);
  const std::string named = std::string(kind) + " \"" + file.uri + "\"";
  // A zero byte, written "%00", would end the name early in the system's file calls, and the file
  // opened would not be the one checked.
  if (decoded.empty() || decoded.find('\0') != std::string::npos) {
    return Refuse(named + " is no file name");
  }
  // Joined as text, so a name with a leading slash is still looked up from baseDir_. Resolving
  // before the IsInside test makes ".." and links count by where they lead.
  const std::string path = Resolved(baseDir_ + "/" + decoded);
  if (!IsInside(path, root_)) return Refuse(named + " lies outside the asset tree");
  if (!file.isImage && file.byteLength > kMaxBinaryResourceBytes) {
    return Refuse(named + " declares " + std::to_string(file.byteLength) +
                  " bytes, more than 256 MiB");
  }
  const size_t most = file.isImage ? kMaxBinaryResourceBytes : file.byteLength;
  // A file named twice may be read with the smaller of its two sizes.
  auto [it, added] = allowance_.emplace(path, most);
  // A file named as an image and as a buffer of 100 bytes keeps the limit of 100, whichever comes
  // first.
  if (!added) it->second = std::min(it->second, most);
}

// Resolves the path the same way Allow did, so different spellings of one file find the same
// entry.
size_t GltfFileAccess::AllowanceOf(const std::string& path) const {
  auto it = allowance_.find(Resolved(path));
  return it == allowance_.end() ? 0 : it->second;
}

void GltfFileAccess::Refuse(std::string line) {
  refusals_.push_back(std::move(line));
}

void GltfFileAccess::InstallOn(tinygltf::TinyGLTF& loader) {
  loader.SetFsCallbacks({&FileExists, &ExpandFilePath, &ReadWholeFile, &WriteWholeFile, this});
  loader.SetImageLoader(&LoadImage, this);
}

// A buffer declared with 0 bytes has an allowance of 0 and so counts as absent.
bool GltfFileAccess::FileExists(const std::string& path, void* self) {
  // Only the files the JSON names, found where it names them.
  return static_cast<GltfFileAccess*>(self)->AllowanceOf(path) > 0;
}

std::string GltfFileAccess::ExpandFilePath(const std::string& path, void*) {
  // Taken as written: no home folder, no environment variables.
  return path;
}

bool GltfFileAccess::ReadWholeFile(std::vector<unsigned char>* out, std::string* err,
                                   const std::string& path, void* self) {
  auto* access = static_cast<GltfFileAccess*>(self);
  const size_t most = access->AllowanceOf(path);
  // This reason stands when the allowance is 0 and no read is tried. Otherwise ReadRegularFile is
  // handed the string for its own.
  std::string error = "not named by the model";
  auto bytes = most > 0 ? ReadRegularFile(path, most, &error) : std::nullopt;
  if (!bytes) {
    access->Refuse(error);
    if (err) *err = error;
    return false;
  }
  try {
    out->assign(bytes->begin(), bytes->end());
  } catch (const std::bad_alloc&) {
    access->Refuse(path + ": out of memory");
    return false;
  }
  return true;
}

bool GltfFileAccess::WriteWholeFile(std::string* err, const std::string&,
                                    const std::vector<unsigned char>&, void*) {
  if (err) *err = "the game writes no model files";
  return false;
}

bool GltfFileAccess::LoadImage(tinygltf::Image* image, int index, std::string*, std::string*, int,
                               int, const unsigned char* bytes, int size, void* self) {
  auto* access = static_cast<GltfFileAccess*>(self);
  const std::string named = "image " + std::to_string(index) +
                            (image->uri.empty() ? std::string() : " \"" + image->uri + "\"");
  std::string error;
  const std::string_view data(reinterpret_cast<const char*>(bytes), size > 0 ? size : 0);
  const auto claimed = PeekImageSize(data);
  const bool withinSides =
      claimed && claimed->width <= kMaxModelImageSide && claimed->height <= kMaxModelImageSide;
  // Checked on the claimed size, before the decoder has to hold the pixels. A picture with no
  // readable size or with too long a side skips this test and goes to DecodeImage, which gets the
  // same side limit. The cast keeps the product from being computed as int.
  if (withinSides && static_cast<size_t>(claimed->width) * claimed->height > access->pixelsLeft_) {
    error = "is " + PixelSizeText(*claimed) + ", more than the model's pictures may hold (" +
            PixelSizeText({kMaxModelImageSide, kMaxModelImageSide}) + " in all)";
  }
  auto decoded = error.empty() ? DecodeImage(data, kMaxModelImageSide, &error) : std::nullopt;
  if (!decoded) {
    // The picture is left empty: its materials draw untextured, the model still loads.
    access->Refuse(named + " " + error + "; drawn without it");
    return true;
  }
  // Only a decoded picture uses up the budget; a refused one leaves it for those after it.
  access->pixelsLeft_ -= static_cast<size_t>(decoded->width) * decoded->height;
  image->width = decoded->width;
  image->height = decoded->height;
  image->component = 4;
  image->bits = 8;
  image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
  image->image = std::move(decoded->rgba);
  return true;
}

}  // namespace engine
