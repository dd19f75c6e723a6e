// Hostile model and picture files: what the glTF library or the picture decoder would have read,
// allocated or recursed into on their own. Each is refused (a model may lose only its picture)
// with one line naming it, before the cost, and nothing outside the asset tree is read.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "engine/render/model.h"
#include "engine/render/render_components.h"
#include "engine/render/texture.h"
#include "engine/ui/sprite.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// Three vertices of floats: the 36 bytes of one triangle.
constexpr size_t kTriangleBytes = 36;

std::string TriangleGltf(const std::string& bufferUri, size_t byteLength,
                         const std::string& extra = "") {
  return R"({"asset":{"version":"2.0"},)" + extra + R"("buffers":[{"uri":")" + bufferUri +
         R"(","byteLength":)" + std::to_string(byteLength) +
         R"(}],"bufferViews":[{"buffer":0,"byteLength":36}],)"
         R"("accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3"}],)"
         R"("meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}],)"
         R"("nodes":[{"mesh":0}],"scenes":[{"nodes":[0]}],"scene":0})";
}

// A PNG's signature and header claiming a size; no pixels follow (the claim alone is refused).
std::string PngHeader(uint32_t width, uint32_t height) {
  std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  for (uint32_t v : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((v >> shift) & 0xff);
  }
  png += std::string("\x08\x06\0\0\0", 5);  // 8-bit RGBA
  return png + std::string(4, '\0');        // CRC
}

// A resource root of its own, inside a folder that also holds a file outside the tree.
class ModelFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_ / "Model");
    Write(outer_ / "secret.bin", std::string(kTriangleBytes, '\0'));
    Write(root_ / "Model" / "tri.bin", std::string(kTriangleBytes, '\0'));
  }
  static void Write(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
  }
  void WriteModel(const std::string& gltf) { Write(root_ / "Model" / "M.gltf", gltf); }

  test::TempResources resources_{"sliderun_models_", "assets"};
  const fs::path& outer_ = resources_.dir();
  const fs::path& root_ = resources_.root();
  engine::World world;
};

TEST_F(ModelFilesTest, ABufferBesideTheModelStillLoads) {
  WriteModel(TriangleGltf("tri.bin", kTriangleBytes));
  engine::LogCapture log;
  auto model = engine::LoadModel(world, "Model/M");
  ASSERT_TRUE(model);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  ASSERT_EQ(model->meshes.size(), 1u);
  EXPECT_EQ(model->meshes[0]->positions.size(), 3u);
}

// Each hostile file is refused with one line naming the model and saying why.
TEST_F(ModelFilesTest, HostileFilesAreRefusedWithOneLine) {
  // Below the asset tree: a FIFO with no writer, a link out of the tree, a sparse file of 4 GiB.
  ASSERT_EQ(::mkfifo((root_ / "Model" / "fifo.bin").c_str(), 0600), 0);
  fs::create_symlink(outer_ / "secret.bin", root_ / "Model" / "link.bin");
  {
    const int fd = ::open((root_ / "Model" / "huge.bin").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, off_t{4} << 30), 0);
    ::close(fd);
  }
  std::string deep;
  for (int i = 0; i < 20000; ++i) deep += "[";
  deep += std::string(20000, ']');
  std::string manyNodes = R"({"asset":{"version":"2.0"},"nodes":[)";
  for (int i = 0; i < 300000; ++i) manyNodes += i ? ",{}" : "{}";
  manyNodes += "]}";
  struct Case {
    const char* what;
    std::string gltf;
    const char* why;
  };
  const Case cases[] = {
      {"JSON nested 20,000 deep", TriangleGltf("tri.bin", 36, R"("extras":)" + deep + ","),
       "nested deeper than 96 levels"},
      {"a FIFO", TriangleGltf("fifo.bin", kTriangleBytes), "is a FIFO"},
      {"../ out of the tree", TriangleGltf("../../secret.bin", kTriangleBytes),
       "lies outside the asset tree"},
      {"%2e%2e out of the tree", TriangleGltf("%2e%2e/%2E%2E/secret.bin", kTriangleBytes),
       "lies outside the asset tree"},
      {"a link out of the tree", TriangleGltf("link.bin", kTriangleBytes),
       "lies outside the asset tree"},
      {"4 GiB behind a 36-byte buffer", TriangleGltf("huge.bin", kTriangleBytes),
       "is larger than 36 bytes"},
      {"a buffer declaring 4 GiB", TriangleGltf("huge.bin", size_t{4} << 30),
       "declares 4294967296 bytes, more than 256 MiB"},
      {"300,000 nodes", manyNodes, "lists 300000 nodes, more than 20000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteModel(c.gltf);
    engine::World fresh;  // loads the file again
    engine::LogCapture log;
    EXPECT_EQ(engine::LoadModel(fresh, "Model/M"), nullptr);
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1) << log.Lines().front().message;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Model \"Model/M\""));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.why)) << log.Lines().front().message;
  }
}

// A picture that claims more pixels than a model may hold is left out with one line; the model
// loads and its material draws untextured.
TEST_F(ModelFilesTest, APictureTooLargeIsDroppedAndTheModelLoads) {
  Write(root_ / "Model" / "bomb.png", PngHeader(16384, 16383));
  WriteModel(TriangleGltf("tri.bin", kTriangleBytes,
                          R"("images":[{"uri":"bomb.png"}],"textures":[{"source":0}],)"
                          R"("materials":[{"pbrMetallicRoughness":{"baseColorTexture":)"
                          R"({"index":0}}}],)"));
  engine::LogCapture log;
  auto model = engine::LoadModel(world, "Model/M");
  ASSERT_TRUE(model);
  ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Model \"Model/M\""));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "is 16384 x 16383 pixels, more than 8192 x 8192 pixels"));
  ASSERT_EQ(model->materials.size(), 1u);
  EXPECT_EQ(model->materials[0]->texture, nullptr);
}

// A one-megabyte PNG may claim a gigabyte of pixels: a picture resource is refused on its
// header's claim, with the size it claims (not as "not a picture").
TEST(HostilePictures, PicturesPastTheirSizeAreRefusedOnTheirHeader) {
  struct Case {
    uint32_t width, height;
    const char* size;
  };
  for (const Case c :
       {Case{16384, 16383, "16384 x 16383 pixels"}, Case{60000, 60000, "60000 x 60000 pixels"}}) {
    SCOPED_TRACE(c.size);
    const std::string png = PngHeader(c.width, c.height);
    engine::LogCapture log;
    EXPECT_EQ(engine::Texture::FromBytes(png, "UI/Bomb"), nullptr);
    EXPECT_EQ(engine::Sprite::FromBytes(png, "UI/Bomb"), nullptr);
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 2);
    for (const auto& line : log.Lines()) {
      EXPECT_NE(line.message.find("\"UI/Bomb\""), std::string::npos) << line.message;
      EXPECT_NE(line.message.find(std::string("is ") + c.size + ", more than 4096 x 4096 pixels"),
                std::string::npos)
          << line.message;
    }
  }
}

}  // namespace
