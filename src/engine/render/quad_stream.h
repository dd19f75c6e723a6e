#pragma once
// Vertices of the frame's UI quads and particles, built on the CPU into one stream and drawn in
// runs that share a texture and a matrix. Colours are premultiplied by their alpha, so covering
// and adding (alpha 0) quads blend alike and share runs.
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/blob_shadows.h"
#include "engine/render/particle_quad.h"
#include "engine/render/texture.h"
#include "engine/render/ui_quad.h"

namespace engine {

class World;

struct QuadVertex {
  float position[3];
  float uv[2];
  float color[4];  // premultiplied by alpha; additive quads carry alpha 0
};

struct QuadRun {
  std::shared_ptr<const Texture> texture;  // never null: white for plain colour
  bool depthTest = true;
  Mat4 matrix{1};
  uint32_t firstQuad = 0;
  uint32_t quadCount = 0;
};

class QuadStream {
 public:
  void Clear();
  // One layer's quads under `matrix`, with `scale` applied to its coordinates first and then
  // `place` (on the CPU, so that layers placed apart share one matrix), for a window of
  // `viewport` pixels.
  void AddLayer(const UiLayer& layer, const Mat4& matrix, const Mat4& place, const Vec2& scale,
                const Vec2& viewport, bool depthTest, std::vector<QuadRun>& runs);
  // The next quad starts a run of its own (a layer sorted on its own among the blended draws).
  void BreakRun() { breakRun_ = true; }
  // Camera-facing squares, sorted back to front along `forward`, their edges times `sizeScale`;
  // their textures are `world`'s.
  void AddParticles(World& world, const std::vector<ParticleQuad>& quads, const Vec3& right,
                    const Vec3& up, const Vec3& forward, const Vec3& eye, const Mat4& viewProj,
                    const std::shared_ptr<const Texture>& dot, float sizeScale,
                    std::vector<QuadRun>& runs);
  // Soft dark ellipses lying on the ground, drawn with the particles' dot.
  void AddBlobs(const std::vector<BlobShadow>& blobs, const Mat4& viewProj,
                const std::shared_ptr<const Texture>& dot, std::vector<QuadRun>& runs);
  const std::vector<QuadVertex>& vertices() const { return vertices_; }
  size_t quadCount() const { return vertices_.size() / 4; }

 private:
  void Push(const Vec3& p, const Vec2& uv, const ColorRGBA& premultiplied);
  void Extend(std::vector<QuadRun>& runs, const std::shared_ptr<const Texture>& texture,
              bool depthTest, const Mat4& matrix);
  std::vector<QuadVertex> vertices_;
  std::vector<size_t> order_;
  bool breakRun_ = false;
};

// Whether `next` draws on where `run` ends, in the same state: the two are one draw.
bool Continues(const QuadRun& run, const QuadRun& next);

}  // namespace engine
