// Loading a glTF model whose one mesh has many primitives without normals: the normals are made
// once for the mesh, so the time grows with the primitives, not with their square.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/model.h"

namespace {

// Must stay a multiple of three: the primitives carry no indices and no mode, so glTF takes each
// three vertices in a row as one triangle.
constexpr int kVerticesPerPrimitive = 63;  // 21 triangles

// Packs three bytes into 24 bits and writes them as four 6-bit digits. Bytes past the end count as
// zero and their digits become '=', so the two bytes "Ma" give "TWE=".
std::string Base64(const std::vector<unsigned char>& bytes) {
  static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const uint32_t n = (uint32_t{bytes[i]} << 16) |
                       (i + 1 < bytes.size() ? uint32_t{bytes[i + 1]} << 8 : 0) |
                       (i + 2 < bytes.size() ? uint32_t{bytes[i + 2]} : 0);
    out += kDigits[(n >> 18) & 63];
    out += kDigits[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
  }
  return out;
}

// One mesh of `primitives` primitives, each its own accessor of a strip of triangles.
std::string ManyPrimitivesGltf(int primitives) {
  const int vertices = primitives * kVerticesPerPrimitive;
  std::vector<unsigned char> buffer(static_cast<size_t>(vertices) * 12);
  for (int v = 0; v < vertices; ++v) {
    const float p[3] = {static_cast<float>(v % 64), static_cast<float>((v / 3) % 2),
                        static_cast<float>(v / 64)};
    // Three packed floats per vertex, in the machine's byte order; glTF buffers are little-endian,
    // so this needs a little-endian host.
    std::memcpy(buffer.data() + v * 12, p, 12);
  }
  const size_t bytes = kVerticesPerPrimitive * 12;
  std::string views, accessors, prims;
  for (int i = 0; i < primitives; ++i) {
    const std::string sep = i ? "," : "";
    // View, accessor and primitive i belong together and refer to each other by that index. A
    // primitive takes 63 * 12 = 756 bytes, so the view of primitive 2 starts at byte 1512.
    views += sep + R"({"buffer":0,"byteOffset":)" + std::to_string(i * bytes) +
             R"(,"byteLength":)" + std::to_string(bytes) + "}";
    accessors += sep + R"({"bufferView":)" + std::to_string(i) +
                 R"(,"componentType":5126,"count":)" + std::to_string(kVerticesPerPrimitive) +
                 R"(,"type":"VEC3"})";
    prims += sep + R"({"attributes":{"POSITION":)" + std::to_string(i) + "}}";
  }
  // The buffer is embedded as a data URI, so the text is complete without a file beside it, and
  // the path given to the parser need not exist.
  return R"({"asset":{"version":"2.0"},"buffers":[{"byteLength":)" + std::to_string(buffer.size()) +
         R"(,"uri":"data:application/octet-stream;base64,)" + Base64(buffer) +
         R"("}],"bufferViews":[)" + views + R"(],"accessors":[)" + accessors +
         R"(],"meshes":[{"primitives":[)" + prims +
         R"(]}],"nodes":[{"mesh":0}],"scenes":[{"nodes":[0]}],"scene":0})";
}

void BM_LoadModelPrimitives(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  // Built once before the loop, so encoding the buffer is not part of the measured time.
  const std::string gltf = ManyPrimitivesGltf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto model = engine::ParseModel(gltf, "Bench/Primitives", "/nonexistent/Primitives.gltf");
    // A failed parse would otherwise pass as a very fast load.
    if (!model || model->meshes.size() != 1) state.SkipWithError("the model did not load");
    benchmark::DoNotOptimize(model);
  }
  // Gives `Complexity()` the size to fit the times against. From 25 to 1000 primitives is a factor
  // of 40: linear work grows about 40 times, quadratic work about 1600 times.
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadModelPrimitives)
    ->Arg(25)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
