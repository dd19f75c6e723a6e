/*
 * Turns interface layers, particles and blob shadows into one stream of four vertices per quad,
 * and into runs of quads that can be drawn together. The Add methods call Extend before they push
 * a quad's vertices, because Extend takes the quad's index from the vertex count. The run lists
 * belong to the caller but index into this stream, so both must be cleared together.
 */
#include "engine/render/quad_stream.h"

#include <algorithm>
#include <cmath>

#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace engine {

void QuadStream::Clear() {
  vertices_.clear();
}

namespace {

ColorRGBA Premultiplied(const ColorRGBA& c, bool additive) {
  // The blend adds the source to the target times (1 - alpha), so alpha 0 purely adds. Colour (1,
  // 0.5, 0) at alpha 0.5 becomes (0.5, 0.25, 0), with alpha 0.5 when covering.
  return {c.r * c.a, c.g * c.a, c.b * c.a, additive ? 0.0f : c.a};
}

// A plain quad up to this many window pixels draws through its layer's atlas when the run before
// it is the atlas's (the pictures and glyphs around it), so it does not split that run. Larger
// ones (panels, a dimming layer) keep the plain program: software GL pays more for fetching a
// screenful of white than for a draw of their own.
constexpr float kPlainInAtlasPixels = 128 * 64;

// The quad's area in window pixels (a quad that reaches behind the eye counts as large).
float PixelArea(const Vec3 (&corners)[4], const Mat4& matrix, const Vec2& viewport) {
  Vec2 at[4];
  for (int i = 0; i < 4; ++i) {
    const Vec4 clip = matrix * Vec4(corners[i], 1);
    if (clip.w <= 1e-6f) return 1e30f;
    // Clip space is 2 wide, hence half the viewport. The shift to the window's corner is left out,
    // as it does not change an area.
    at[i] = Vec2(clip) / clip.w * viewport * 0.5f;
  }
  // The shoelace sum is twice the signed area, whichever way the quad winds: 100 by 80 pixels
  // gives 16000, so 8000, just within the 8192 of kPlainInAtlasPixels.
  float twice = 0;
  for (int i = 0; i < 4; ++i) twice += at[i].x * at[(i + 1) % 4].y - at[(i + 1) % 4].x * at[i].y;
  return std::abs(twice) * 0.5f;
}

}  // namespace

void QuadStream::Push(const Vec3& p, const Vec2& uv, const ColorRGBA& c) {
  vertices_.push_back({{p.x, p.y, p.z}, {uv.x, uv.y}, {c.r, c.g, c.b, c.a}});
}

void QuadStream::Extend(std::vector<QuadRun>& runs, const std::shared_ptr<const Texture>& texture,
                        bool depthTest, const Mat4& matrix) {
  // The quad about to be pushed: with 12 vertices stored it is number 3.
  const uint32_t quad = static_cast<uint32_t>(vertices_.size() / 4);
  const QuadRun one{texture, depthTest, matrix, quad, 1};
  if (!runs.empty() && !breakRun_ && Continues(runs.back(), one)) {
    ++runs.back().quadCount;
    return;
  }
  breakRun_ = false;
  runs.push_back(one);
}

bool Continues(const QuadRun& run, const QuadRun& next) {
  // Textures compare by pointer. The last test wants neighbours in the stream: a run of 3 quads
  // from 4 goes on only with quad 7.
  return run.texture == next.texture && run.depthTest == next.depthTest &&
         run.matrix == next.matrix && run.firstQuad + run.quadCount == next.firstQuad;
}

void QuadStream::AddLayer(const UiLayer& layer, const Mat4& matrix, const Mat4& place,
                          const Vec2& scale, const Vec2& viewport, bool depthTest,
                          std::vector<QuadRun>& runs) {
  const auto white = WhiteTexture();
  const bool placed = place != Mat4(1);
  for (const UiQuad& q : layer.quads) {
    if (q.color.a <= 0) continue;
    Vec3 corners[4];
    for (int i = 0; i < 4; ++i) {
      const Vec2 c = q.corners[i] * scale;
      corners[i] = placed ? Vec3(place * Vec4(c, 0, 1)) : Vec3(c, 0);
    }
    // A plain quad after a white run simply extends it. A pending break means there is no run to
    // extend, so a small quad may take the atlas.
    const bool afterPlain = !runs.empty() && !breakRun_ && runs.back().texture == white;
    const bool atlasWhite = !q.texture && layer.atlas && !afterPlain &&
                            PixelArea(corners, matrix, viewport) <= kPlainInAtlasPixels;
    Extend(runs, q.texture ? q.texture : atlasWhite ? layer.atlas : white, depthTest, matrix);
    const ColorRGBA color = Premultiplied(q.color, false);
    // All four corners sample the atlas's one white point, which leaves the quad's colour
    // unchanged.
    for (int i = 0; i < 4; ++i) Push(corners[i], atlasWhite ? layer.atlasWhite : q.uvs[i], color);
  }
}

void QuadStream::AddParticles(World& world, const std::vector<ParticleQuad>& quads,
                              const Vec3& right, const Vec3& up, const Vec3& forward,
                              const Vec3& eye, const Mat4& viewProj,
                              const std::shared_ptr<const Texture>& dot, float sizeScale,
                              std::vector<QuadRun>& runs) {
  order_.resize(quads.size());
  for (size_t i = 0; i < quads.size(); ++i) order_[i] = i;
  // Depth is measured along `forward`, farthest first. The stable sort keeps the given order among
  // equal depths.
  std::stable_sort(order_.begin(), order_.end(), [&](size_t a, size_t b) {
    return glm::dot(quads[a].position - eye, forward) > glm::dot(quads[b].position - eye, forward);
  });
  std::shared_ptr<const Texture> lastTexture;
  std::string lastPath;
  for (size_t index : order_) {
    const ParticleQuad& p = quads[index];
    if (p.size <= 0 || p.color.a <= 0 || glm::dot(p.position - eye, forward) <= 0) continue;
    // Neighbours with the same path skip the lookup. The null test catches the first particle,
    // whose empty path would equal the initial lastPath.
    if (p.texture != lastPath || !lastTexture) {
      lastPath = p.texture;
      lastTexture = p.texture.empty() ? dot : LoadTexture(world, p.texture);
      if (!lastTexture) lastTexture = dot;
    }
    Extend(runs, lastTexture, true, viewProj);
    const float half = p.size * sizeScale * 0.5f;
    const float c = std::cos(p.rotation) * half, s = std::sin(p.rotation) * half;
    // The camera's axes turned by the rotation, each half an edge long: at 90 degrees r points
    // along up and u along minus right.
    const Vec3 r = right * c + up * s;
    const Vec3 u = up * c - right * s;
    const ColorRGBA color = Premultiplied(p.color, p.additive);
    Push(p.position - r - u, {0, 1}, color);
    Push(p.position + r - u, {1, 1}, color);
    Push(p.position + r + u, {1, 0}, color);
    Push(p.position - r + u, {0, 0}, color);
  }
}

void QuadStream::AddBlobs(const std::vector<BlobShadow>& blobs, const Mat4& viewProj,
                          const std::shared_ptr<const Texture>& dot, std::vector<QuadRun>& runs) {
  for (const BlobShadow& b : blobs) {
    Extend(runs, dot, true, viewProj);
    const ColorRGBA color{0, 0, 0, b.alpha};  // premultiplied: black stays black
    const Vec3 c = b.centre;
    // The quad lies flat in XZ: radius.x reaches along X and radius.y along Z.
    Push(c + Vec3(-b.radius.x, 0, -b.radius.y), {0, 1}, color);
    Push(c + Vec3(b.radius.x, 0, -b.radius.y), {1, 1}, color);
    Push(c + Vec3(b.radius.x, 0, b.radius.y), {1, 0}, color);
    Push(c + Vec3(-b.radius.x, 0, b.radius.y), {0, 0}, color);
  }
}

}  // namespace engine
