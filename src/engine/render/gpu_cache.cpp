/*
 * Keeps GL copies of meshes and textures, keyed by the id of the object they came from. A copy is
 * made when it is first asked for. A mesh copy then stays as it is, while a texture copy is
 * compared by version on each request and refreshed in whole or by rows. Collect drops the copies
 * whose owners have expired and Release drops them all, so a later request uploads again.
 * Everything here calls GL, so the context that owns the copies must be current.
 */
#include "engine/render/gpu_cache.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {
namespace {

// One interleaved vertex as the buffer holds it: the fields start at bytes 0, 12, 24, 32 and 40,
// and a vertex takes 56. Upload describes this layout to GL through offsetof and sizeof, so a
// changed field type needs its attribute call changed too.
struct GpuVertex {
  float position[3];
  float normal[3];
  float uv[2];
  uint16_t joints[4];
  float weights[4];
};

GpuMesh Upload(const engine::Mesh& mesh) {
  std::vector<GpuVertex> vertices(mesh.positions.size());
  const bool skinned = mesh.skinned();
  for (size_t i = 0; i < vertices.size(); ++i) {
    GpuVertex& v = vertices[i];
    const Vec3& p = mesh.positions[i];
    // Missing data gets a default instead of a read past the end: a normal pointing up, and
    // texture coordinates of zero.
    const Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 1, 0);
    const Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0);
    // An unskinned vertex gets joint 0 with the full weight of 1, so its weights still add up to
    // one.
    v = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}, {0, 0, 0, 0}, {1, 0, 0, 0}};
    if (skinned && i < mesh.weights.size()) {
      for (int k = 0; k < 4; ++k) {
        v.joints[k] = mesh.joints[i][k];
        v.weights[k] = mesh.weights[i][k];
      }
    }
  }
  GpuMesh gpu;
  glGenVertexArrays(1, &gpu.vao);
  glGenBuffers(1, &gpu.vbo);
  glGenBuffers(1, &gpu.ibo);
  glBindVertexArray(gpu.vao);
  // Must be bound before the attribute calls below, since each of them records the buffer bound at
  // that moment.
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)),
               vertices.data(), GL_STATIC_DRAW);
  const GLsizei stride = sizeof(GpuVertex);
  auto offset = [](size_t o) { return reinterpret_cast<const void*>(o); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, offset(offsetof(GpuVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, offset(offsetof(GpuVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, offset(offsetof(GpuVertex, uv)));
  glEnableVertexAttribArray(3);
  // The joint numbers are integers in the buffer but reach the shader as floats, and GL_FALSE
  // keeps them unscaled: joint 7 arrives as 7.0.
  glVertexAttribPointer(3, 4, GL_UNSIGNED_SHORT, GL_FALSE, stride,
                        offset(offsetof(GpuVertex, joints)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, offset(offsetof(GpuVertex, weights)));
  // Attributes 5 to 8 advance once per instance instead of once per vertex. They get no pointer
  // here, so they need a buffer of instance data before this vertex array is drawn.
  for (GLuint a = 5; a <= 8; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  // The index buffer binding is stored in the vertex array, so it has to happen while that array
  // is bound. Unbinding the array afterwards keeps later index buffer bindings from changing this
  // mesh.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * 4),
               mesh.indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  return gpu;
}

void Free(const GpuMesh& gpu) {
  glDeleteVertexArrays(1, &gpu.vao);
  glDeleteBuffers(1, &gpu.vbo);
  glDeleteBuffers(1, &gpu.ibo);
}

// The next mip level: each texel the mean of the 2 x 2 block above it (the last row or column
// repeated where a size is odd).
std::vector<uint8_t> HalveLevel(const uint8_t* src, int w, int h, int channels, int& nw, int& nh) {
  nw = std::max(w / 2, 1);
  nh = std::max(h / 2, 1);
  std::vector<uint8_t> out(static_cast<size_t>(nw) * nh * channels);
  const size_t stride = static_cast<size_t>(w) * channels;
  for (int y = 0; y < nh; ++y) {
    // The clamp matters when the level is one texel high or wide: both samples then use index 0,
    // so a 4 x 1 level becomes 2 x 1 without reading past its only row.
    const uint8_t* row0 = src + std::min(2 * y, h - 1) * stride;
    const uint8_t* row1 = src + std::min(2 * y + 1, h - 1) * stride;
    uint8_t* dst = out.data() + static_cast<size_t>(y) * nw * channels;
    for (int x = 0; x < nw; ++x) {
      const size_t c0 = static_cast<size_t>(std::min(2 * x, w - 1)) * channels;
      const size_t c1 = static_cast<size_t>(std::min(2 * x + 1, w - 1)) * channels;
      for (int c = 0; c < channels; ++c) {
        // Adding 2 rounds to nearest: 10, 10, 11 and 11 sum to 42, and 44 / 4 gives 11. Plain
        // division would give 10 and darken the picture a little more with each level.
        const int sum = row0[c0 + c] + row0[c1 + c] + row1[c0 + c] + row1[c1 + c];
        dst[x * channels + c] = static_cast<uint8_t>((sum + 2) / 4);
      }
    }
  }
  return out;
}

// Mip levels made here rather than by glGenerateMipmap: software GL compiles the shaders of its
// mipmap blits on first use, a fifth of a second of the first frame that no shader cache keeps.
void UploadMipLevels(const uint8_t* src, int w, int h, int channels, GLenum internal,
                     GLenum format) {
  std::vector<uint8_t> level;
  // Runs down to 1 x 1, because a texture with a mipmap filter is incomplete while levels are
  // missing. An 8 x 2 picture gets 4 x 1, 2 x 1 and 1 x 1 as levels 1 to 3. The caller must have
  // set the unpack alignment to 1, since these rows are tightly packed.
  for (GLint lv = 1; w > 1 || h > 1; ++lv) {
    int nw = 0, nh = 0;
    // From the second round on, src points into level itself. That works because HalveLevel builds
    // its result in a separate vector before the assignment replaces the old one.
    level = HalveLevel(src, w, h, channels, nw, nh);
    glTexImage2D(GL_TEXTURE_2D, lv, static_cast<GLint>(internal), nw, nh, 0, format,
                 GL_UNSIGNED_BYTE, level.data());
    src = level.data();
    w = nw;
    h = nh;
  }
}

// Coverage reads as white with that alpha, so text shares the shaders of pictures. WebGL 2 has
// no texture swizzle: there it goes up as luminance (always white) with the coverage as alpha.
#if defined(__EMSCRIPTEN__)
void SwizzleCoverage(bool) {}
// Widens each coverage byte to a pair: 0 and 128 become 255, 0, 255, 128. The result points into
// buffer, which the caller must keep until the upload is done.
const uint8_t* CoverageUpload(const uint8_t* coverage, size_t count, std::vector<uint8_t>& buffer) {
  buffer.assign(count * 2, 255);
  for (size_t i = 0; i < count; ++i) buffer[i * 2 + 1] = coverage[i];
  return buffer.data();
}
constexpr GLenum kCoverageInternal = GL_LUMINANCE_ALPHA;
constexpr GLenum kCoverageFormat = GL_LUMINANCE_ALPHA;
constexpr int kCoverageChannels = 2;
#else
// Acts on the bound texture. The identity case is set as well, because the swizzle stays with the
// texture object and the same id may be filled again in another format.
void SwizzleCoverage(bool alpha) {
  const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, alpha ? GL_RED : GL_ALPHA};
  const GLint identity[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
  const GLint* channels = alpha ? swizzle : identity;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, channels[0]);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, channels[1]);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, channels[2]);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, channels[3]);
}
// One channel goes up as it is, so the source pointer is handed back and the caller's buffer stays
// empty.
const uint8_t* CoverageUpload(const uint8_t* coverage, size_t, std::vector<uint8_t>&) {
  return coverage;
}
constexpr GLenum kCoverageInternal = GL_R8;
constexpr GLenum kCoverageFormat = GL_RED;
constexpr int kCoverageChannels = 1;
#endif

void UploadPixels(GLuint id, const engine::Texture& texture) {
  glBindTexture(GL_TEXTURE_2D, id);
  // The default alignment of 4 would have GL read rows of 5 coverage bytes as if each took 8,
  // skewing the picture.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const bool empty = texture.width() == 0 || texture.height() == 0;
  const bool alpha = !empty && texture.format() == engine::Texture::Format::Alpha8;
  static const uint8_t magenta[4] = {255, 0, 255, 255};
  const GLenum internal = alpha ? kCoverageInternal : GL_RGBA8;
  const GLenum format = alpha ? kCoverageFormat : GL_RGBA;
  const int channels = alpha ? kCoverageChannels : texture.bytesPerPixel();
  std::vector<uint8_t> widened;
  const uint8_t* pixels = empty ? magenta : texture.pixels().data();
  if (alpha) {
    const size_t count = static_cast<size_t>(texture.width()) * texture.height();
    pixels = CoverageUpload(pixels, count, widened);
  }
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), empty ? 1 : texture.width(),
               empty ? 1 : texture.height(), 0, format, GL_UNSIGNED_BYTE, pixels);
  SwizzleCoverage(alpha);
  const GLint wrap = texture.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  if (texture.mipmaps && !empty) {
    UploadMipLevels(pixels, texture.width(), texture.height(), channels, internal, format);
    // Bilinear within the nearest mip level: trilinear doubles the fetch cost on software GL.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  } else {
    // A new texture's default filter expects mipmaps, so without them this has to be set or the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  }
}

// Only the rows that changed since the copy was made (an atlas that gained glyphs or pictures).
void UploadRows(GLuint id, const engine::Texture& texture, Texture::RowSpan rows) {
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const bool alpha = texture.format() == engine::Texture::Format::Alpha8;
  // The span includes first but not end. Rows 10 to 14 of a coverage atlas 512 wide start at byte
  // 5120 and cover 4 x 512 = 2048 texels. The texture must already have its storage, since
  // glTexSubImage2D only overwrites.
  const size_t first = static_cast<size_t>(rows.first) * texture.width() * texture.bytesPerPixel();
  const uint8_t* pixels = texture.pixels().data() + first;
  std::vector<uint8_t> widened;
  if (alpha) {
    pixels = CoverageUpload(pixels, static_cast<size_t>(rows.end - rows.first) * texture.width(),
                            widened);
  }
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, rows.first, texture.width(), rows.end - rows.first,
                  alpha ? kCoverageFormat : GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

}  // namespace

void GpuCache::Release() {
  for (auto& [id, entry] : meshes_) Free(entry.gpu);
  for (auto& [id, entry] : textures_) glDeleteTextures(1, &entry.id);
  meshes_.clear();
  textures_.clear();
}

// Uploads once per id, so later changes to a mesh under the same id are not picked up. The
// reference holds until Collect or Release drops the entry.
const GpuMesh& GpuCache::Mesh(const std::shared_ptr<const engine::Mesh>& mesh) {
  auto it = meshes_.find(mesh->id());
  if (it == meshes_.end()) it = meshes_.emplace(mesh->id(), MeshEntry{mesh, Upload(*mesh)}).first;
  return it->second.gpu;
}

GLuint GpuCache::Texture(const std::shared_ptr<const engine::Texture>& texture) {
  auto it = textures_.find(texture->id());
  if (it == textures_.end()) {
    // Version 0 marks a copy that has no pixels yet. The GL name is generated before the entry is
    // copied into the map, so that the stored one carries it.
    TextureEntry entry{texture, 0, 0};
    glGenTextures(1, &entry.id);
    it = textures_.emplace(texture->id(), entry).first;
  }
  TextureEntry& entry = it->second;
  if (entry.version != texture->version()) {
    const Texture::RowSpan rows = texture->changedRows();
    // Rows are enough only if the copy has been filled before and is no older than rowsSince().
    // With rowsSince() at 5, a copy at version 6 takes the rows and one at 3 is uploaded whole.
    // Textures with mipmaps are always uploaded whole, since UploadRows writes level 0 alone.
    if (entry.version > 0 && entry.version >= texture->rowsSince() && rows.end > rows.first &&
        !texture->mipmaps) {
      UploadRows(entry.id, *texture, rows);
    } else {
      UploadPixels(entry.id, *texture);
    }
    entry.version = texture->version();
    // Both uploads read the texture's pixels, so the change record and the pixels are let go only
    // after them.
    texture->ForgetChangedRows();
    texture->DropPixels();
  }
  return entry.id;
}

void GpuCache::Collect() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.owner.expired()) {
      // The entry holds the GL names, so they are deleted before it is erased. erase returns the
      // next entry, which is why the loop advances only in the other branch.
      Free(it->second.gpu);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.owner.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
