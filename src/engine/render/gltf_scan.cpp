#include "engine/render/gltf_scan.h"

#include <tiny_gltf.h>

#include <cstring>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

// One kind of element the file lists, its most, and what the glTF library spends on one: its
// record plus about a kilobyte of parsed JSON (measured: 300,000 empty nodes took 1.2 GB).
struct CountLimit {
  const char* name;
  size_t GltfScan::*count;
  size_t most;
  size_t bytesEach;
};

constexpr size_t kJsonCostEach = 1024;

const CountLimit kLimits[] = {
    {"nodes", &GltfScan::nodes, 20000, sizeof(tinygltf::Node)},
    {"meshes", &GltfScan::meshes, 4096, sizeof(tinygltf::Mesh)},
    {"primitives", &GltfScan::primitives, 16384, sizeof(tinygltf::Primitive)},
    {"accessors", &GltfScan::accessors, 65536, sizeof(tinygltf::Accessor)},
    {"buffer views", &GltfScan::bufferViews, 65536, sizeof(tinygltf::BufferView)},
    {"buffers", &GltfScan::buffers, 1024, sizeof(tinygltf::Buffer)},
    {"materials", &GltfScan::materials, 4096, sizeof(tinygltf::Material)},
    {"textures", &GltfScan::textures, 4096, sizeof(tinygltf::Texture)},
    {"images", &GltfScan::images, 1024, sizeof(tinygltf::Image)},
    {"samplers", &GltfScan::samplers, 65536, sizeof(tinygltf::AnimationSampler)},
    {"skins", &GltfScan::skins, 1024, sizeof(tinygltf::Skin)},
    {"skin joints", &GltfScan::joints, 20000, sizeof(int)},
    {"animations", &GltfScan::animations, 1024, sizeof(tinygltf::Animation)},
    {"animation channels", &GltfScan::channels, 65536, sizeof(tinygltf::AnimationChannel)},
    {"scenes", &GltfScan::scenes, 1024, sizeof(tinygltf::Scene)},
    {"node children", &GltfScan::children, 65536, sizeof(int)},
    {"cameras", &GltfScan::cameras, 1024, sizeof(tinygltf::Camera)},
};

// The library's memory for a file may reach this much plus this many times the file's size;
// every shipped model stays below a tenth of it.
constexpr size_t kMemoryFloor = size_t{64} << 20;
constexpr size_t kMemoryPerFileByte = 48;
// Every JSON value of the file, even one in "extras", becomes one of the library's values.
constexpr size_t kValueCost = 128;

// Counts and file names from the JSON's events; stops at the first value nested too deep.
class ScanHandler : public nlohmann::json_sax<nlohmann::json> {
 public:
  GltfScan scan;
  std::string error;
  size_t values = 0;

  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(number_integer_t n) override { return Number(n >= 0 ? uint64_t(n) : 0); }
  bool number_unsigned(number_unsigned_t n) override { return Number(n); }
  bool number_float(number_float_t f, const string_t&) override {
    return Number(f >= 0 && f < 1.8e19 ? static_cast<uint64_t>(f) : 0);
  }
  bool string(string_t& s) override {
    if (!Value()) return false;
    if (InExternalFileEntry() && stack_.back().lastKey == "uri") pending_.uri = s;
    return true;
  }
  bool binary(binary_t&) override { return Value(); }
  bool start_object(std::size_t) override {
    if (!Value() || !Push(false)) return false;
    if (InExternalFileEntry()) pending_ = {};
    return true;
  }
  bool key(string_t& k) override {
    stack_.back().lastKey = k;
    return true;
  }
  bool end_object() override {
    if (InExternalFileEntry() && !pending_.uri.empty() && pending_.uri.rfind("data:", 0) != 0) {
      pending_.isImage = stack_[1].key == "images";
      scan.externalFiles.push_back(pending_);
    }
    stack_.pop_back();
    return true;
  }
  bool start_array(std::size_t) override { return Value() && Push(true); }
  bool end_array() override {
    stack_.pop_back();
    return true;
  }
  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception& e) override {
    if (error.empty()) {
      error = "is not JSON (at byte " + std::to_string(position) + ": " + e.what() + ")";
    }
    return false;
  }

 private:
  struct Frame {
    bool array;
    std::string key;      // the member this container is, in its parent object
    std::string lastKey;  // an object's member being read
  };

  bool Push(bool array) {
    if (stack_.size() >= static_cast<size_t>(kMaxGltfJsonDepth)) {
      error = "is nested deeper than " + std::to_string(kMaxGltfJsonDepth) + " levels";
      return false;
    }
    std::string key = !stack_.empty() && !stack_.back().array ? stack_.back().lastKey : "";
    stack_.push_back({array, std::move(key), {}});
    return true;
  }

  bool Number(uint64_t n) {
    if (!Value()) return false;
    if (InExternalFileEntry() && stack_.back().lastKey == "byteLength") {
      pending_.byteLength = static_cast<size_t>(n);
    }
    return true;
  }

  // Every value counts; one inside an array of interest is one more element of that kind.
  bool Value() {
    ++values;
    if (stack_.empty() || !stack_.back().array) return true;
    if (size_t* count = CounterOf(stack_.size(), stack_.back().key)) ++*count;
    return true;
  }

  // Top-level lists sit at depth 2; the lists inside their entries at depth 4.
  size_t* CounterOf(size_t depth, const std::string& key) {
    if (depth == 2) {
      static const std::pair<const char*, size_t GltfScan::*> kTop[] = {
          {"nodes", &GltfScan::nodes},           {"meshes", &GltfScan::meshes},
          {"accessors", &GltfScan::accessors},   {"bufferViews", &GltfScan::bufferViews},
          {"buffers", &GltfScan::buffers},       {"materials", &GltfScan::materials},
          {"textures", &GltfScan::textures},     {"images", &GltfScan::images},
          {"samplers", &GltfScan::samplers},     {"skins", &GltfScan::skins},
          {"animations", &GltfScan::animations}, {"scenes", &GltfScan::scenes},
          {"cameras", &GltfScan::cameras}};
      for (const auto& [name, member] : kTop) {
        if (key == name) return &(scan.*member);
      }
      return nullptr;
    }
    if (depth != 4) return nullptr;
    const std::string& owner = stack_[1].key;
    if (owner == "meshes" && key == "primitives") return &scan.primitives;
    if (owner == "skins" && key == "joints") return &scan.joints;
    if (owner == "nodes" && key == "children") return &scan.children;
    if (owner == "animations" && (key == "channels" || key == "samplers")) return &scan.channels;
    return nullptr;
  }

  // Inside one entry of the top-level "buffers" or "images" list.
  bool InExternalFileEntry() const {
    return stack_.size() == 3 && !stack_[2].array && stack_[1].array &&
           (stack_[1].key == "buffers" || stack_[1].key == "images");
  }

  std::vector<Frame> stack_;
  GltfScan::ExternalFile pending_;
};

uint32_t LittleEndian32(const char* p) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  return uint32_t{u[0]} | (uint32_t{u[1]} << 8) | (uint32_t{u[2]} << 16) | (uint32_t{u[3]} << 24);
}

// The JSON of a .gltf, or the first chunk of a .glb when it is the JSON chunk.
std::optional<std::string_view> JsonOf(std::string_view bytes, std::string* error) {
  if (bytes.size() < 4 || bytes.substr(0, 4) != "glTF") return bytes;
  constexpr uint32_t kJsonChunk = 0x4E4F534A;  // "JSON"
  if (bytes.size() < 20 || LittleEndian32(bytes.data() + 16) != kJsonChunk) {
    *error = "is a binary glTF without a JSON chunk";
    return std::nullopt;
  }
  const size_t length = LittleEndian32(bytes.data() + 12);
  if (length > bytes.size() - 20) {
    *error = "is a binary glTF whose JSON chunk runs past the file";
    return std::nullopt;
  }
  return bytes.substr(20, length);
}

std::string Megabytes(size_t bytes) {
  return std::to_string((bytes + (size_t{1} << 20) - 1) >> 20) + " MB";
}

}  // namespace

std::optional<GltfScan> ScanGltf(std::string_view fileBytes, std::string* error) {
  const auto json = JsonOf(fileBytes, error);
  if (!json) return std::nullopt;
  ScanHandler handler;
  if (!nlohmann::json::sax_parse(json->begin(), json->end(), &handler)) {
    *error = handler.error.empty() ? "is not JSON" : handler.error;
    return std::nullopt;
  }
  const GltfScan& scan = handler.scan;
  size_t memory = handler.values * kValueCost;
  for (const CountLimit& limit : kLimits) {
    const size_t count = scan.*limit.count;
    if (count > limit.most) {
      *error = "lists " + std::to_string(count) + " " + limit.name + ", more than " +
               std::to_string(limit.most);
      return std::nullopt;
    }
    memory += count * (limit.bytesEach + kJsonCostEach);
  }
  const size_t allowed = kMemoryFloor + kMemoryPerFileByte * fileBytes.size();
  if (memory > allowed) {
    *error = "would take about " + Megabytes(memory) + " to read, more than its " +
             std::to_string(fileBytes.size()) + " bytes may (" + Megabytes(allowed) + ")";
    return std::nullopt;
  }
  return handler.scan;
}

}  // namespace engine
