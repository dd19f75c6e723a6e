#include "engine/render/render_system.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/gl_api.h"
#include "engine/render/gl_program.h"
#include "engine/render/gpu_cache.h"
#include "engine/render/light.h"
#include "engine/render/model.h"
#include "engine/render/quad_stream.h"
#include "engine/render/render_scale.h"
#include "engine/render/shaders.h"
#include "engine/render/shadow_fit.h"

namespace engine {
namespace {

// Sets the shader's array size through MAX_BONES and also caps the matrices uploaded per draw, so
// the two can't disagree.
constexpr int kMaxBones = kMaxSkinJoints;
// World units in front of the camera that the shadow map covers, or less when the camera's far
// clip is nearer. A longer range spreads the same texels over more ground.
constexpr float kShadowDistance = 45;

using WallClock = std::chrono::steady_clock;

double Since(WallClock::time_point start) {
  return std::chrono::duration<double, std::milli>(WallClock::now() - start).count();
}

constexpr int64_t kWorkReportFrames = 30 * 60;

std::string ScaleText(float scale) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", scale);
  return text;
}

// Uniform locations of a lit program, looked up once.
struct LitUniforms {
  GLint viewProj, bones, shadowMatrix, cameraPos, lightDir, lightColor, skyAmbient, groundAmbient,
      emission, rim, toon, fog, texture, shadowMap, color, shadowStrength, fogColor, shadowOffset;
  // Locations belong to one linked program, so they are looked up again after each successful
  // build.
  void Find(GlProgram& p) {
    viewProj = p.Uniform("uViewProj");
    bones = p.Uniform("uBones");
    shadowMatrix = p.Uniform("uShadowMatrix");
    cameraPos = p.Uniform("uCameraPos");
    lightDir = p.Uniform("uLightDir");
    lightColor = p.Uniform("uLightColor");
    skyAmbient = p.Uniform("uSkyAmbient");
    groundAmbient = p.Uniform("uGroundAmbient");
    emission = p.Uniform("uEmission");
    rim = p.Uniform("uRim");
    toon = p.Uniform("uToon");
    fog = p.Uniform("uFog");
    texture = p.Uniform("uTexture");
    shadowMap = p.Uniform("uShadowMap");
    color = p.Uniform("uColor");
    shadowStrength = p.Uniform("uShadowStrength");
    fogColor = p.Uniform("uFogColor");
    shadowOffset = p.Uniform("uShadowOffset");
  }
};

// A program of the lit shader family, compiled when first drawn with: a frame compiles only
// the programs it uses (the title needs fewer than a race).
struct Pass {
  const char* name = "";
  const char* source = nullptr;  // null: the lit source (or its test override)
  std::string defines;
  // Set before compiling, so a program that fails is not compiled again on each frame.
  bool tried = false;
  GlProgram program;
  LitUniforms u{};
};

// A variant of the quad program, compiled when first drawn with (a title needs neither the
// dots nor the copy).
struct QuadVariant {
  QuadVariant(const char* n, const char* d) : name(n), define(d) {}
  const char* name;
  const char* define;
  bool tried = false;
  GlProgram program;
  GLint matrix = -1;
};

// The frame's lighting and view, shared by every lit draw.
struct FrameLight {
  Mat4 viewProj{1};
  Mat4 shadowMatrix{1};
  Vec3 eye{0};
  Vec3 lightDir{0, 1, 0};  // towards the light
  Vec3 lightColor{0};
  Vec3 skyAmbient{0.5f};
  Vec3 groundAmbient{0.3f};
  Vec3 fogColor{1};
  // Fog start and one over the fog's length. These defaults mean no fog: the start is a million
  // units away and the slope is 0.
  Vec2 fog{1e6f, 0};
  // Zero also means that the shadow map is not drawn this frame.
  float shadowStrength = 0;
  float shadowTexel = 0;  // world size of a shadow-map texel
};

// A draw of the blended pass: a transparent mesh or a run of quads, at a depth.
struct BlendedItem {
  // Distance along the camera's view direction; larger values are drawn first.
  float depth;
  // Tells which list `index` points into: the blended quad runs when true, the transparent mesh
  // draws when false.
  bool quads;
  size_t index;
};

// The quad vertex layout on the bound vertex array and buffer.
void PointQuadAttributes() {
  const GLsizei stride = sizeof(QuadVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(QuadVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(QuadVertex, color)));
}

// Window pixels onto the camera's view plane at `distance` (view space looks along -Z).
Mat4 ViewPlane(const Camera& camera, float distance, float aspect, const Vec2& viewport) {
  const float halfH = std::tan(glm::radians(camera.VerticalFov(aspect)) * 0.5f) * distance;
  const float halfW = halfH * aspect;
  Mat4 toPlane(1);
  toPlane[0][0] = 2 * halfW / viewport.x;
  toPlane[1][1] = 2 * halfH / viewport.y;
  toPlane[3] = Vec4(-halfW, -halfH, -distance, 1);
  return toPlane;
}

// A plain, translucent, axis-aligned quad over the whole viewport (a screen's dimming layer).
bool CoversTheScreen(const UiQuad& q, const Vec2& scale, const Vec2& viewport) {
  if (q.texture || q.color.a <= 0 || q.color.a >= 1) return false;
  Vec2 mn = q.corners[0] * scale, mx = mn;
  for (const Vec2& c : q.corners) {
    mn = glm::min(mn, c * scale);
    mx = glm::max(mx, c * scale);
  }
  for (const Vec2& corner : q.corners) {
    const Vec2 c = corner * scale;
    if ((c.x != mn.x && c.x != mx.x) || (c.y != mn.y && c.y != mx.y)) return false;
  }
  return mn.x <= 0 && mn.y <= 0 && mx.x >= viewport.x && mx.y >= viewport.y;
}

// White with a soft round alpha, so a particle's own colour tints it. Used for particles that name
// no texture or whose texture can't be loaded.
std::shared_ptr<Texture> MakeDotTexture() {
  constexpr int kSize = 32;
  std::vector<uint8_t> pixels(kSize * kSize * 4);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Pixel centres mapped to -1..1, so the dot is symmetric: the first pixel is at -0.96875 and
      // the last at +0.96875.
      const float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
      const float d = std::sqrt(dx * dx + dy * dy);
      // Full until d = 0.6, then falling to 0 at d = 1. At d = 0.8 this gives 0.5, which the
      // smoothing curve below keeps at 0.5, for an alpha byte of 127.
      const float a = std::clamp((1 - d) * 2.5f, 0.0f, 1.0f);
      uint8_t* p = &pixels[(y * kSize + x) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<uint8_t>(a * a * (3 - 2 * a) * 255);
    }
  }
  auto t = std::make_shared<Texture>(kSize, kSize, std::move(pixels));
  t->mipmaps = false;
  t->repeat = false;
  return t;
}

}  // namespace

struct RenderSystem::Impl {
  bool ready = false;
  bool desktop = true;
  bool fallback = false;  // lit shader failed: surfaces draw unlit
  int width = 0, height = 0;
  float scale = 1;
  bool autoScale = true;
  bool drawNext = true;  // false: the coming frame only steps the game
  bool shadowsEnabled = true;
  int shadowSize = 1024;
  int qualityStep = 0;  // on kQualityLadder
  bool splash = false;  // the next frame is the splash (SetSplashFirstFrame)
  bool programsBuilt = false;
  float particleSize = 1;  // the ladder's: drawn particle edges times this
  bool shadowMap = true;   // the ladder's: false at the steps with blob shadows
  std::string litOverride;
  RenderStats stats;

  Pass lit, litTextured, litSkinned, litSkinnedTextured, shadow, shadowSkinned, surfaceFallback;
  // The same without the shadow lookup: surfaces that take no shadow, steps without the map.
  Pass plain, plainTextured, plainSkinned, plainSkinnedTextured;
  // Quads: textured (glyphs, sprites, textured particles), plain colour, the soft dots, and the
  // copy that stretches the scaled 3D view over the window.
  // The copy under a dimming layer is its own program, built when a screen first has one.
  GlProgram unlit;
  QuadVariant unlitPlain{"unlit plain", "#define PLAIN\n"}, unlitDot{"unlit dot", "#define DOT\n"},
      copy{"copy", "#define COPY\n"}, copyTinted{"copy tinted", "#define COPY\n#define TINT\n"};
  GLint unlitMatrix = -1, unlitTexture = -1, copyTint = -1;
  // This frame's dimming layer folded into the copy of the scaled view (premultiplied; zero:
  // none).
  ColorRGBA overlayTint{0, 0, 0, 0};
  std::unique_ptr<GpuCache> cache;
  GLuint instanceBuffer = 0;
  GLuint quadVao = 0, quadVbo = 0, quadIbo = 0;
  size_t quadIndexCapacity = 0;
  GLuint shadowFbo = 0, shadowTexture = 0;
  GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;  // sceneColor: a texture
  GLuint screenVao = 0, screenVbo = 0;                  // one quad over the whole viewport
  // Size of the storage behind the scene target, compared on each scaled frame to see whether it
  // must be reallocated.
  int sceneW = 0, sceneH = 0;
  std::shared_ptr<Texture> dot;

  DrawList draws;
  std::vector<Mat4> instanceData;
  std::vector<size_t> batchOffset;  // first instance of each batch in instanceData
  std::vector<size_t> casterOffset;
  QuadStream quadStream;
  std::vector<QuadRun> blendedRuns, overlayRuns;
  size_t uiBlendedRuns = 0;  // the first of blendedRuns: interface layers in the scene
  std::vector<BlendedItem> blended;
  std::vector<UiLayer> layers;
  std::vector<ParticleQuad> particles;
  std::vector<BlobShadow> blobs;
  float blobStrength = 0;  // this frame's, 0: none
  // The frame's shadow strength, kept here because BindMaterial sets it per draw and isn't given
  // the FrameLight.
  float frameShadowStrength = 0;
  RenderScaleGovernor governor;
  int64_t workReports = 0;

  // GL objects are left to the context, which may be gone when the renderer is: Shutdown()
  // frees them while it is current.
  void Release();
  bool BuildPrograms();
  // The variant, compiled on its first use; false when it does not build: its quads draw
  // through the unlit program.
  bool Ready(QuadVariant& variant);
  bool BuildPass(Pass& pass);
  // The pass compiled, on its first use; a lit pass that fails turns every surface unlit.
  Pass& Ready(Pass& pass);
  void MakeShadowMap();
  void EnsureSceneTarget(int w, int h);
  void MakeScreenQuad();
  // Stretches the scaled 3D view over the window: the first draw of the overlay pass.
  void DrawUpscale();
  void EnsureQuadIndices(size_t quads);
  void ReportFrameWork(double seconds);
  void ApplyStep(int step);
  void Render(World& world);
  void DrawSplash(World& world);
  // Depth of the bound framebuffer, and with `colour` its colour (the camera's clear colour).
  static void ClearView(const Camera* camera, bool colour = true);
  // `foldTint`: a scaled view is copied over the window, and a dimming layer first in the
  // overlay may be folded into that copy.
  void PrepareUi(const Camera* camera, const Mat4& view, const Mat4& proj, float aspect,
                 bool foldTint);
  void UploadInstances();
  void PointInstances(size_t first);
  void BindMaterial(Pass& pass, const Material& m, bool receive);
  void SetFrameUniforms(Pass& pass, const FrameLight& f, bool shadowPass);
  void DrawShadowPass(const FrameLight& f);
  void DrawOpaque(const FrameLight& f);
  void DrawMesh(Pass& pass, const SingleDraw& d);
  void DrawSky(const Camera& camera, const Mat4& viewProj);
  void DrawBackground(World& world);
  // The programs, once: at Init, or after a window's background is shown. False (logged) when
  // the unlit program does not compile: nothing can be drawn.
  bool EnsurePrograms();
  void DrawBlended(const FrameLight& f);
  void DrawQuadRun(const QuadRun& run);
  // The frame's quad vertices into the quad buffer.
  void UploadQuads();
  void DrawOverlayRuns();
  Pass& SurfacePass(bool skinned, const Material& m, bool receive) {
    const bool textured = m.texture != nullptr;
    Pass& pass = receive && frameShadowStrength > 0
                     ? (skinned ? (textured ? litSkinnedTextured : litSkinned)
                                : (textured ? litTextured : lit))
                     : (skinned ? (textured ? plainSkinnedTextured : plainSkinned)
                                : (textured ? plainTextured : plain));
    if (!fallback) Ready(pass);
    return fallback ? Ready(surfaceFallback) : pass;
  }
};

void RenderSystem::Impl::Release() {
  if (!ready) return;
  cache->Release();
  cache.reset();
  glDeleteBuffers(1, &instanceBuffer);
  glDeleteVertexArrays(1, &quadVao);
  glDeleteBuffers(1, &quadVbo);
  glDeleteBuffers(1, &quadIbo);
  glDeleteFramebuffers(1, &shadowFbo);
  glDeleteTextures(1, &shadowTexture);
  if (sceneFbo) {
    glDeleteFramebuffers(1, &sceneFbo);
    glDeleteTextures(1, &sceneColor);
    glDeleteRenderbuffers(1, &sceneDepth);
  }
  glDeleteVertexArrays(1, &screenVao);
  glDeleteBuffers(1, &screenVbo);
  instanceBuffer = quadVao = quadVbo = quadIbo = screenVao = screenVbo = 0;
  shadowFbo = shadowTexture = sceneFbo = sceneColor = sceneDepth = 0;
  sceneW = sceneH = 0;
  quadIndexCapacity = 0;
  ready = false;
}

bool RenderSystem::Impl::BuildPass(Pass& pass) {
  pass.tried = true;
  const char* source = pass.source           ? pass.source
                       : litOverride.empty() ? shaders::kLit
                                             : litOverride.c_str();
  const std::string d = pass.defines + "#define MAX_BONES " + std::to_string(kMaxBones) + "\n";
  if (!pass.program.Build(pass.name, shaders::Compose(source, desktop, "#define VERTEX\n" + d),
                          shaders::Compose(source, desktop, "#define FRAGMENT\n" + d))) {
    return false;
  }
  pass.u.Find(pass.program);
  ++stats.programs;
  return true;
}

Pass& RenderSystem::Impl::Ready(Pass& pass) {
  if (pass.tried) return pass;
  // Only passes without their own source are lit variants. A failed shadow or fallback program
  // therefore doesn't switch the surfaces to unlit, and the error is logged once.
  if (!BuildPass(pass) && !pass.source && !fallback) {
    Log::Error("RenderSystem: the lit shader failed; drawing unlit");
    fallback = true;
  }
  return pass;
}

bool RenderSystem::Impl::Ready(QuadVariant& variant) {
  if (variant.tried) return variant.program.valid();
  variant.tried = true;
  const bool ok = variant.program.Build(
      variant.name, shaders::Compose(shaders::kUnlit, desktop, "#define VERTEX\n"),
      shaders::Compose(shaders::kUnlit, desktop,
                       std::string("#define FRAGMENT\n") + variant.define));
  if (ok) ++stats.programs;
  if (ok) variant.matrix = variant.program.Uniform("uMatrix");
  if (ok && &variant == &copyTinted) copyTint = copyTinted.program.Uniform("uTint");
  return ok;
}

bool RenderSystem::Impl::EnsurePrograms() {
  if (programsBuilt) return unlit.valid();
  programsBuilt = true;
  if (BuildPrograms()) return true;
  Log::Error("RenderSystem: the unlit shader does not compile; not drawing");
  return false;
}

bool RenderSystem::Impl::BuildPrograms() {
  if (!unlit.Build("unlit", shaders::Compose(shaders::kUnlit, desktop, "#define VERTEX\n"),
                   shaders::Compose(shaders::kUnlit, desktop, "#define FRAGMENT\n"))) {
    return false;
  }
  ++stats.programs;
  unlitMatrix = unlit.Uniform("uMatrix");
  unlitTexture = unlit.Uniform("uTexture");
  // Its variants when first drawn with.
  for (QuadVariant* variant : {&unlitPlain, &unlitDot, &copy, &copyTinted}) variant->tried = false;
  struct Recipe {
    Pass* pass;
    const char* name;
    const char* source;
    const char* defines;
  };
  const Recipe recipes[] = {
      {&surfaceFallback, "unlit surface", shaders::kFallback, ""},
      {&lit, "lit", nullptr, ""},
      {&litTextured, "lit textured", nullptr, "#define TEXTURED\n"},
      {&litSkinned, "lit skinned", nullptr, "#define SKINNED\n"},
      {&litSkinnedTextured, "lit skinned textured", nullptr, "#define SKINNED\n#define TEXTURED\n"},
      {&plain, "lit unshadowed", nullptr, "#define UNSHADOWED\n"},
      {&plainTextured, "lit unshadowed textured", nullptr,
       "#define UNSHADOWED\n#define TEXTURED\n"},
      {&plainSkinned, "lit unshadowed skinned", nullptr, "#define UNSHADOWED\n#define SKINNED\n"},
      {&plainSkinnedTextured, "lit unshadowed skinned textured", nullptr,
       "#define UNSHADOWED\n#define SKINNED\n#define TEXTURED\n"},
      {&shadow, "shadow", shaders::kLit, "#define SHADOW_PASS\n"},
      {&shadowSkinned, "shadow skinned", shaders::kLit, "#define SHADOW_PASS\n#define SKINNED\n"},
  };
  for (const Recipe& r : recipes) {
    r.pass->name = r.name;
    r.pass->source = r.source;
    r.pass->defines = r.defines;
    r.pass->tried = false;
  }
  // The plain lit program now, so a lit shader that does not compile is known from the start;
  // its variants and the shadow programs when a frame first draws with them. A window's splash
  // leaves it to its first 3D frame too (the lower quality steps never draw with it).
  if (!splash) Ready(lit);
  return true;
}

void RenderSystem::Impl::MakeShadowMap() {
  // A size change replaces the texture but keeps the framebuffer, which gets the new texture
  // attached below.
  if (shadowTexture) glDeleteTextures(1, &shadowTexture);
  if (!shadowFbo) glGenFramebuffers(1, &shadowFbo);
  glGenTextures(1, &shadowTexture);
  glBindTexture(GL_TEXTURE_2D, shadowTexture);
  // Sixteen bits of depth: the map spans one fitted view of at most kShadowDistance, where a
  // step of a 65536th is far below a texel and the polygon offset; half the memory of 24 bits
  // (which software GL keeps in 32).
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, shadowSize, shadowSize, 0,
               GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Sampling returns the result of a depth comparison instead of the depth. With linear filtering
  // the results of neighbouring texels can be blended, which softens the shadow's edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
  // The framebuffer has depth only, so drawing and reading of colour are switched off; desktop GL
  // may otherwise treat it as incomplete.
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderSystem::Impl::EnsureSceneTarget(int w, int h) {
  if (sceneFbo && sceneW == w && sceneH == h) return;
  if (!sceneFbo) {
    glGenFramebuffers(1, &sceneFbo);
    glGenTextures(1, &sceneColor);
    glGenRenderbuffers(1, &sceneDepth);
  }
  // The colour is a texture the overlay pass reads once per window pixel, nearest: a filtered
  // stretch costs about as much as drawing the view at full scale, and the flat-shaded view
  // keeps its edges. In the window's own byte order where GL has one, so that a copy is a copy.
  glBindTexture(GL_TEXTURE_2D, sceneColor);
#ifdef GL_BGRA
  if (desktop) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 nullptr);
  } else
#endif
  {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
  sceneW = w;
  sceneH = h;
}

void RenderSystem::Impl::MakeScreenQuad() {
  const QuadVertex corners[4] = {{{-1, -1, 0}, {0, 0}, {1, 1, 1, 1}},
                                 {{1, -1, 0}, {1, 0}, {1, 1, 1, 1}},
                                 {{1, 1, 0}, {1, 1}, {1, 1, 1, 1}},
                                 {{-1, 1, 0}, {0, 1}, {1, 1, 1, 1}}};
  glGenVertexArrays(1, &screenVao);
  glGenBuffers(1, &screenVbo);
  glBindVertexArray(screenVao);
  glBindBuffer(GL_ARRAY_BUFFER, screenVbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  PointQuadAttributes();
  glBindVertexArray(0);
}

void RenderSystem::Impl::DrawUpscale() {
  // No clear of the window: the quad covers every pixel, unblended and without depth.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  if (overlayTint.a > 0 && Ready(copyTinted)) {
    copyTinted.program.Use();
    glUniformMatrix4fv(copyTinted.matrix, 1, GL_FALSE, glm::value_ptr(Mat4(1)));
    glUniform4f(copyTint, overlayTint.r, overlayTint.g, overlayTint.b, overlayTint.a);
  } else if (Ready(copy)) {
    copy.program.Use();
    glUniformMatrix4fv(copy.matrix, 1, GL_FALSE, glm::value_ptr(Mat4(1)));
  } else {
    unlit.Use();
    glUniformMatrix4fv(unlitMatrix, 1, GL_FALSE, glm::value_ptr(Mat4(1)));
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, sceneColor);
  glBindVertexArray(screenVao);
  glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
  ++stats.drawCalls;
}

void RenderSystem::Impl::EnsureQuadIndices(size_t quads) {
  if (quads <= quadIndexCapacity) return;
  // Doubles from at least 1024: a request for 3000 quads goes through 2048 to 4096, so a slowly
  // growing scene seldom uploads again.
  size_t capacity = std::max<size_t>(1024, quadIndexCapacity);
  while (capacity < quads) capacity *= 2;
  std::vector<uint32_t> indices(capacity * 6);
  for (size_t q = 0; q < capacity; ++q) {
    // Quad q uses vertices 4q to 4q + 3: quad 1 gets the indices 4, 5, 6, 4, 6, 7. The pattern
    // depends only on the quad's number, so the buffer stays valid whatever the vertices hold.
    const uint32_t b = static_cast<uint32_t>(q * 4);
    const uint32_t quad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
    std::copy(quad, quad + 6, indices.begin() + q * 6);
  }
  // The element buffer binding is part of the vertex array's state, so the array has to be bound
  // first; unbinding it afterwards protects that binding from later calls.
  glBindVertexArray(quadVao);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
  quadIndexCapacity = capacity;
}

void RenderSystem::Impl::ApplyStep(int step) {
  qualityStep = std::clamp(step, 0, RenderScaleGovernor::kLowest);
  const QualityStep& q = kQualityLadder[qualityStep];
  scale = q.scale;
  particleSize = q.particleSize;
  shadowMap = q.shadowMap > 0;
  if (q.shadowMap > 0 && q.shadowMap != shadowSize) {
    shadowSize = q.shadowMap;
    if (ready) MakeShadowMap();
  }
}

void RenderSystem::Impl::ReportFrameWork(double seconds) {
  if (!autoScale) return;
  const int next = governor.Update(qualityStep, seconds);
  if (next != qualityStep) {
    ApplyStep(next);
    Log::Info("RenderSystem: quality step " + std::to_string(next) + ", render scale " +
              ScaleText(scale));
  }
  // Once a minute of frames, the scale and what the frames cost (a window's flight recorder).
  if (++workReports % kWorkReportFrames == 0) {
    Log::Info("RenderSystem: quality step " + std::to_string(qualityStep) + ", render scale " +
              ScaleText(scale) + ", frame work " +
              std::to_string(static_cast<int>(governor.MedianWork() * 1000 + 0.5)) +
              " ms (median)");
  }
}

// Must run after the draws are collected and before any pass. For example, opaque batches of 2 and
// 1 instances, one caster and two transparent draws give batch offsets 0 and 2, caster offset 3,
// transparent matrices at 4 and 5, and the identity at 6.
void RenderSystem::Impl::UploadInstances() {
  instanceData.clear();
  batchOffset.clear();
  casterOffset.clear();
  for (const auto& b : draws.opaque) {
    batchOffset.push_back(instanceData.size());
    instanceData.insert(instanceData.end(), b.instances.begin(), b.instances.end());
  }
  for (const auto& b : draws.shadowCasters) {
    casterOffset.push_back(instanceData.size());
    instanceData.insert(instanceData.end(), b.instances.begin(), b.instances.end());
  }
  // Single draws (transparent, skinned) read their matrix from the end of the buffer.
  for (const auto& d : draws.transparent) instanceData.push_back(d.model);
  // The last entry is the identity that each skinned draw points at. It also keeps the buffer from
  // ever being empty.
  instanceData.push_back(Mat4(1));
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData.size() * sizeof(Mat4)),
               instanceData.data(), GL_STREAM_DRAW);
}

// Moves the instance attributes to start at matrix `first`, since GL 3.3 and ES 3.0 have no draw
// call with a base instance. The pointers are stored in the bound vertex array, so the mesh's
// array must be bound before this call.
void RenderSystem::Impl::PointInstances(size_t first) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  for (GLuint c = 0; c < 4; ++c) {
    // A matrix takes four attributes, 5 to 8, one per column. For first = 3 the columns start at
    // bytes 192, 208, 224 and 240.
    glVertexAttribPointer(5 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                          reinterpret_cast<const void*>(first * sizeof(Mat4) + c * sizeof(Vec4)));
  }
}

// Selects the pass's program and sets what stays the same for the whole frame. Uniforms belong to
// a program, so this is needed after each switch to another one and before BindMaterial.
void RenderSystem::Impl::SetFrameUniforms(Pass& pass, const FrameLight& f, bool shadowPass) {
  pass.program.Use();
  const LitUniforms& u = pass.u;
  // The shadow pass uses the same uniform for the light's matrix, and needs none of the lighting
  // values below.
  glUniformMatrix4fv(u.viewProj, 1, GL_FALSE,
                     glm::value_ptr(shadowPass ? f.shadowMatrix : f.viewProj));
  if (shadowPass) return;
  // Moves clip space from -1..1 to the 0..1 used for texture lookups and stored depth: -1 becomes
  // 0 and 1 becomes 1. The scaling applies first, then the shift.
  const Mat4 bias = glm::translate(Mat4(1), Vec3(0.5f)) * glm::scale(Mat4(1), Vec3(0.5f));
  glUniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, glm::value_ptr(bias * f.shadowMatrix));
  glUniform3fv(u.cameraPos, 1, glm::value_ptr(f.eye));
  glUniform3fv(u.lightDir, 1, glm::value_ptr(f.lightDir));
  glUniform3fv(u.lightColor, 1, glm::value_ptr(f.lightColor));
  glUniform3fv(u.skyAmbient, 1, glm::value_ptr(f.skyAmbient));
  glUniform3fv(u.groundAmbient, 1, glm::value_ptr(f.groundAmbient));
  glUniform2fv(u.fog, 1, glm::value_ptr(f.fog));
  glUniform3fv(u.fogColor, 1, glm::value_ptr(f.fogColor));
  // One and a half texels in world units, so the offset grows as the map gets coarser: texels of
  // 0.04 give 0.06.
  glUniform1f(u.shadowOffset, f.shadowTexel * 1.5f);
  glUniform1i(u.texture, 0);
  glUniform1i(u.shadowMap, 1);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowTexture);
  // BindMaterial binds to whichever unit is active, so unit 0 has to be selected again or a
  // surface's texture would replace the shadow map.
  glActiveTexture(GL_TEXTURE0);
}

// Sets the values that differ per material. The pass's program must already be in use, because the
// uniform calls act on the current program.
void RenderSystem::Impl::BindMaterial(Pass& pass, const Material& m, bool receive) {
  const LitUniforms& u = pass.u;
  glUniform4f(u.color, m.color.r, m.color.g, m.color.b, m.color.a);
  glUniform3fv(u.emission, 1, glm::value_ptr(m.emission));
  glUniform1f(u.rim, m.rim);
  glUniform1f(u.toon, m.toon ? 1.0f : 0.0f);
  // A surface that takes no shadows gets strength 0 and so needs no shader variant of its own.
  glUniform1f(u.shadowStrength, receive ? frameShadowStrength : 0);
  // Untextured lit variants need no texture bound. The fallback is a single program for textured
  // and plain surfaces, so a plain one gets white.
  if (m.texture || &pass == &surfaceFallback) {
    glBindTexture(GL_TEXTURE_2D, cache->Texture(m.texture ? m.texture : WhiteTexture()));
  }
  // Set both ways each time, since the previous material, a quad run or the shadow pass may have
  // left culling in the other state.
  if (m.doubleSided) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
  }
}

void RenderSystem::Impl::DrawShadowPass(const FrameLight& f) {
  if (f.shadowStrength <= 0) return;  // the map is unused: no surface reads it this frame
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glViewport(0, 0, shadowSize, shadowSize);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Closed shapes cast by the faces turned to the light (the ones turned away lie behind them:
  // half the triangles to fill); open ones (planes, quads, models) by both faces. The offset
  // keeps lit faces off themselves.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  SetFrameUniforms(Ready(shadow), f, true);
  for (size_t i = 0; i < draws.shadowCasters.size(); ++i) {
    const InstanceBatch& b = draws.shadowCasters[i];
    b.mesh->closed ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
    glBindVertexArray(cache->Mesh(b.mesh).vao);
    PointInstances(casterOffset[i]);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(b.mesh->indices.size()),
                            GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.instances.size()));
    ++stats.shadowDrawCalls;
  }
  if (!draws.skinnedCasters.empty()) {
    glDisable(GL_CULL_FACE);
    SetFrameUniforms(Ready(shadowSkinned), f, true);
    for (const SingleDraw& d : draws.skinnedCasters) {
      const auto& bones = draws.skins[d.skinIndex];
      if (bones.empty()) continue;
      glUniformMatrix4fv(shadowSkinned.u.bones,
                         static_cast<GLsizei>(std::min<size_t>(bones.size(), kMaxBones)), GL_FALSE,
                         glm::value_ptr(bones[0]));
      glBindVertexArray(cache->Mesh(d.mesh).vao);
      PointInstances(instanceData.size() - 1);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.mesh->indices.size()), GL_UNSIGNED_INT,
                     nullptr);
      ++stats.shadowDrawCalls;
    }
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
}

// Draws one sub-mesh as a single instance. The caller has already set the program, the material
// and the instance pointers; this adds the bone matrices.
void RenderSystem::Impl::DrawMesh(Pass& pass, const SingleDraw& d) {
  const SubMesh& sub = d.mesh->subMeshes[d.subMesh];
  // The fallback program is compiled without skinning, so it takes no bones and the mesh is drawn
  // without its pose.
  if (d.skinIndex >= 0 && !fallback) {
    const auto& bones = draws.skins[d.skinIndex];
    if (bones.empty()) return;
    glUniformMatrix4fv(pass.u.bones,
                       static_cast<GLsizei>(std::min<size_t>(bones.size(), kMaxBones)), GL_FALSE,
                       glm::value_ptr(bones[0]));
  }
  glBindVertexArray(cache->Mesh(d.mesh).vao);
  // The offset is in bytes at four per index: a sub-mesh starting at index 36 begins at byte 144.
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                          reinterpret_cast<const void*>(static_cast<size_t>(sub.firstIndex) * 4),
                          1);
  ++stats.drawCalls;
}

void RenderSystem::Impl::DrawOpaque(const FrameLight& f) {
  Pass* current = nullptr;
  auto use = [&](Pass& pass) {
    if (current == &pass) return;
    SetFrameUniforms(pass, f, false);
    current = &pass;
  };
  for (size_t i = 0; i < draws.opaque.size(); ++i) {
    const InstanceBatch& b = draws.opaque[i];
    const SubMesh& sub = b.mesh->subMeshes[b.subMesh];
    Pass& pass = SurfacePass(false, *b.material, b.receiveShadows);
    use(pass);
    BindMaterial(pass, *b.material, b.receiveShadows);
    glBindVertexArray(cache->Mesh(b.mesh).vao);
    PointInstances(batchOffset[i]);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(static_cast<size_t>(sub.firstIndex) * 4),
                            static_cast<GLsizei>(b.instances.size()));
    ++stats.drawCalls;
  }
  for (const SingleDraw& d : draws.skinnedOpaque) {
    Pass& pass = SurfacePass(true, *d.material, d.receiveShadows);
    use(pass);
    BindMaterial(pass, *d.material, d.receiveShadows);
    glBindVertexArray(cache->Mesh(d.mesh).vao);
    PointInstances(instanceData.size() - 1);
    DrawMesh(pass, d);
  }
}

void RenderSystem::Impl::UploadQuads() {
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(quadStream.vertices().size() * sizeof(QuadVertex)),
               quadStream.vertices().data(), GL_STREAM_DRAW);
}

void RenderSystem::Impl::DrawOverlayRuns() {
  glEnable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  for (const QuadRun& run : overlayRuns) DrawQuadRun(run);
  glDisable(GL_BLEND);
}

void RenderSystem::Impl::DrawQuadRun(const QuadRun& run) {
  if (run.texture == dot && Ready(unlitDot)) {
    unlitDot.program.Use();
    glUniformMatrix4fv(unlitDot.matrix, 1, GL_FALSE, glm::value_ptr(run.matrix));
  } else if (run.texture == WhiteTexture() && Ready(unlitPlain)) {
    unlitPlain.program.Use();
    glUniformMatrix4fv(unlitPlain.matrix, 1, GL_FALSE, glm::value_ptr(run.matrix));
  } else {
    unlit.Use();
    glUniformMatrix4fv(unlitMatrix, 1, GL_FALSE, glm::value_ptr(run.matrix));
    glUniform1i(unlitTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, cache->Texture(run.texture));
  }
  // Premultiplied colours: one blend for covering and adding quads alike.
  glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  if (run.depthTest) {
    glEnable(GL_DEPTH_TEST);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glBindVertexArray(quadVao);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.quadCount * 6), GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(static_cast<size_t>(run.firstQuad) * 6 * 4));
  ++stats.drawCalls;
}

namespace {

// The sky's bands across the screen (heights from -1 at the bottom to 1 at the top): the horizon
// colour up to the horizon line, then a blend to the top colour half a screen above it.
struct SkyLayout {
  float horizon = -1;
  float top = 0;
  Vec3 bottomColor{0};
  Vec3 topColor{0};  // the colour at `top`
};

SkyLayout LayOutSky(const Camera& camera, const Mat4& viewProj) {
  const Transform& t = camera.gameObject().transform();
  Vec3 flat = t.forward();
  flat.y = 0;
  SkyLayout sky;
  if (glm::length(flat) > 1e-4f) {
    const Vec4 clip = viewProj * Vec4(t.position() + Normalize(flat) * 1000.0f, 1);
    if (clip.w > 0) sky.horizon = std::clamp(clip.y / clip.w, -1.0f, 1.0f);
  }
  sky.top = std::min(sky.horizon + 1.0f, 1.0f);
  sky.bottomColor = camera.skyBottom;
  sky.topColor = glm::mix(sky.bottomColor, camera.skyTop, sky.top - sky.horizon);
  return sky;
}

// The sky's colour at height `y` of the screen.
Vec3 SkyColorAt(const Camera& camera, const SkyLayout& sky, float y) {
  if (y <= sky.horizon) return sky.bottomColor;
  if (y >= sky.top) return camera.skyTop;
  return glm::mix(sky.bottomColor, sky.topColor, (y - sky.horizon) / (sky.top - sky.horizon));
}

}  // namespace

void RenderSystem::Impl::DrawBackground(World& world) {
  // One clear in the sky's colour at the middle of the screen (the title looks level at the
  // horizon, its sky one colour): software GL clears without running any program.
  const Camera* camera = Camera::Main(world);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  Vec3 color(0);
  if (camera) {
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const Mat4 viewProj = camera->ProjectionMatrix(aspect) * camera->ViewMatrix();
    color = SkyColorAt(*camera, LayOutSky(*camera, viewProj), 0);
  }
  glClearColor(color.r, color.g, color.b, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void RenderSystem::Impl::DrawSky(const Camera& camera, const Mat4& viewProj) {
  // Bands across the screen at the far plane, behind everything drawn so far.
  const SkyLayout sky = LayOutSky(camera, viewProj);
  const float horizon = sky.horizon, top = sky.top;
  const Vec3 b = sky.bottomColor;
  const Vec3& topColor = sky.topColor;
  std::vector<QuadVertex> v;
  auto band = [&](float y0, float y1, const Vec3& c0, const Vec3& c1) {
    if (y1 <= y0) return;
    v.push_back({{-1, y0, 1}, {0, 0}, {c0.r, c0.g, c0.b, 1}});
    v.push_back({{1, y0, 1}, {0, 0}, {c0.r, c0.g, c0.b, 1}});
    v.push_back({{1, y1, 1}, {0, 0}, {c1.r, c1.g, c1.b, 1}});
    v.push_back({{-1, y1, 1}, {0, 0}, {c1.r, c1.g, c1.b, 1}});
  };
  band(-1, horizon, b, b);
  band(horizon, top, b, topColor);
  band(top, 1, camera.skyTop, camera.skyTop);
  if (v.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(QuadVertex)), v.data(),
               GL_STREAM_DRAW);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  QuadRun run{WhiteTexture(), true, Mat4(1), 0, static_cast<uint32_t>(v.size() / 4)};
  DrawQuadRun(run);
  glDisable(GL_BLEND);
  glDepthFunc(GL_LESS);
}

void RenderSystem::Impl::DrawBlended(const FrameLight& f) {
  if (blended.empty()) return;
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  UploadQuads();
  const size_t singleBase = instanceData.size() - 1 - draws.transparent.size();
  Pass* current = nullptr;
  for (size_t at = 0; at < blended.size(); ++at) {
    const BlendedItem& item = blended[at];
    if (item.quads) {
      // Runs that follow each other here and in the stream in one state are one draw (the
      // world-space labels of the racers, side by side).
      QuadRun run = blendedRuns[item.index];
      while (at + 1 < blended.size() && blended[at + 1].quads &&
             Continues(run, blendedRuns[blended[at + 1].index])) {
        run.quadCount += blendedRuns[blended[++at].index].quadCount;
      }
      glDisable(GL_CULL_FACE);
      DrawQuadRun(run);
      stats.uiDrawCalls += item.index < uiBlendedRuns;
      current = nullptr;
      continue;
    }
    const SingleDraw& d = draws.transparent[item.index];
    Pass& pass = SurfacePass(d.skinIndex >= 0, *d.material, d.receiveShadows);
    if (current != &pass) {
      SetFrameUniforms(pass, f, false);
      current = &pass;
    }
    glEnable(GL_DEPTH_TEST);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    BindMaterial(pass, *d.material, d.receiveShadows);
    glBindVertexArray(cache->Mesh(d.mesh).vao);
    PointInstances(d.skinIndex >= 0 ? instanceData.size() - 1 : singleBase + item.index);
    DrawMesh(pass, d);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void RenderSystem::Impl::PrepareUi(const Camera* camera, const Mat4& view, const Mat4& proj,
                                   float aspect, bool foldTint) {
  quadStream.Clear();
  blendedRuns.clear();
  overlayRuns.clear();
  overlayTint = {0, 0, 0, 0};
  bool firstOverlay = true;
  const Vec2 viewport(static_cast<float>(width), static_cast<float>(height));
  std::stable_sort(layers.begin(), layers.end(), [](const UiLayer& a, const UiLayer& b) {
    return a.sortingOrder < b.sortingOrder;
  });
  const Mat4 overlay = glm::ortho(0.0f, viewport.x, 0.0f, viewport.y, -1.0f, 1.0f);
  // Layers in the scene: placed in view space on the CPU, so that all share the projection and
  // those next to each other in the blended order draw as one.
  struct InScene {
    const UiLayer* layer;
    Mat4 place;
    float depth;
  };
  std::vector<InScene> inScene;
  for (const UiLayer& layer : layers) {
    const Vec2 scale =
        layer.screenSize.x > 0 && layer.screenSize.y > 0 ? viewport / layer.screenSize : Vec2(1);
    const bool drawnInScene =
        camera && (layer.space == UiLayer::Space::World || layer.planeDistance > 0);
    if (!drawnInScene) {
      if (layer.space == UiLayer::Space::World) continue;
      if (firstOverlay && foldTint && !layer.quads.empty() &&
          CoversTheScreen(layer.quads[0], scale, viewport) && Ready(copyTinted)) {
        const ColorRGBA& c = layer.quads[0].color;
        overlayTint = {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
        UiLayer rest = layer;
        rest.quads.erase(rest.quads.begin());
        quadStream.AddLayer(rest, overlay, Mat4(1), scale, viewport, false, overlayRuns);
      } else {
        quadStream.AddLayer(layer, overlay, Mat4(1), scale, viewport, false, overlayRuns);
      }
      firstOverlay = false;
      continue;
    }
    if (layer.space == UiLayer::Space::World) {
      const Mat4 place = view * layer.model;
      inScene.push_back({&layer, place, -(place * Vec4(0, 0, 0, 1)).z});
      continue;
    }
    const float d = std::max(layer.planeDistance, camera->nearClip * 1.01f);
    inScene.push_back({&layer, ViewPlane(*camera, d, aspect, viewport), d});
  }
  // Far to near, as the blended pass draws them (the layer order breaks ties).
  std::stable_sort(inScene.begin(), inScene.end(),
                   [](const InScene& a, const InScene& b) { return a.depth > b.depth; });
  for (const InScene& s : inScene) {
    const UiLayer& layer = *s.layer;
    const Vec2 scale =
        layer.screenSize.x > 0 && layer.screenSize.y > 0 ? viewport / layer.screenSize : Vec2(1);
    const size_t before = blendedRuns.size();
    quadStream.BreakRun();
    quadStream.AddLayer(layer, proj, s.place, scale, viewport, true, blendedRuns);
    // Each of the layer's runs sorts at the layer's depth.
    for (size_t i = before; i < blendedRuns.size(); ++i) blended.push_back({s.depth, true, i});
  }
  uiBlendedRuns = blendedRuns.size();
  stats.uiDrawCalls = static_cast<int>(overlayRuns.size());
  if (camera && !blobs.empty()) {
    // On the ground, under everything else the blended pass draws.
    const size_t before = blendedRuns.size();
    quadStream.AddBlobs(blobs, proj * view, dot, blendedRuns);
    for (size_t i = before; i < blendedRuns.size(); ++i) blended.push_back({1e30f, true, i});
  }
  if (camera && !particles.empty()) {
    const Transform& t = camera->gameObject().transform();
    const size_t before = blendedRuns.size();
    const Mat4 viewProj = proj * view;
    quadStream.AddParticles(camera->gameObject().world(), particles, t.right(), t.up(), t.forward(),
                            t.position(), viewProj, dot, particleSize, blendedRuns);
    for (size_t i = before; i < blendedRuns.size(); ++i) {
      // Particle runs keep their own back-to-front order; place them by their first quad.
      const QuadVertex& v = quadStream.vertices()[blendedRuns[i].firstQuad * 4];
      const Vec3 p(v.position[0], v.position[1], v.position[2]);
      blended.push_back({glm::dot(p - t.position(), t.forward()), true, i});
    }
  }
  stats.uiQuads = 0;
  for (const UiLayer& layer : layers) stats.uiQuads += static_cast<int>(layer.quads.size());
  stats.particles = static_cast<int>(particles.size());
  EnsureQuadIndices(quadStream.quadCount() + 1);
}

void RenderSystem::Impl::ClearView(const Camera* camera, bool colour) {
  const ColorRGBA clear = camera ? camera->clearColor : ColorRGBA{0, 0, 0, 1};
  glClearColor(clear.r, clear.g, clear.b, 1);
  glDepthMask(GL_TRUE);
  glClear(colour ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);
}

void RenderSystem::Impl::DrawSplash(World& world) {
  // The sky and the screen's interface laid flat, far layers first, through the two quad
  // programs only: the window shows the screen at once while the next frame compiles the rest.
  splash = false;
  DrawBackground(world);
  std::stable_sort(layers.begin(), layers.end(), [](const UiLayer& a, const UiLayer& b) {
    const float da = a.planeDistance > 0 ? a.planeDistance : 0;
    const float db = b.planeDistance > 0 ? b.planeDistance : 0;
    return da != db ? da > db : a.sortingOrder < b.sortingOrder;
  });
  quadStream.Clear();
  overlayRuns.clear();
  const Vec2 viewport(static_cast<float>(width), static_cast<float>(height));
  const Mat4 overlay = glm::ortho(0.0f, viewport.x, 0.0f, viewport.y, -1.0f, 1.0f);
  for (const UiLayer& layer : layers) {
    if (layer.space == UiLayer::Space::World) continue;
    const Vec2 scale =
        layer.screenSize.x > 0 && layer.screenSize.y > 0 ? viewport / layer.screenSize : Vec2(1);
    quadStream.AddLayer(layer, overlay, Mat4(1), scale, viewport, false, overlayRuns);
  }
  stats.uiDrawCalls = static_cast<int>(overlayRuns.size());
  EnsureQuadIndices(quadStream.quadCount() + 1);
  UploadQuads();
  DrawOverlayRuns();
  glBindVertexArray(0);
  layers.clear();
  particles.clear();
}

void RenderSystem::Impl::Render(World& world) {
  const auto start = WallClock::now();
  stats.drawCalls = stats.shadowDrawCalls = 0;
  stats.renderScale = scale;
  stats.qualityStep = qualityStep;
  Camera* camera = Camera::Main(world);
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  FrameLight f;
  Mat4 view(1), proj(1);
  blended.clear();
  blobStrength = 0;
  double prepareMs = 0;
  if (camera) {
    const Transform& ct = camera->gameObject().transform();
    view = camera->ViewMatrix();
    proj = camera->ProjectionMatrix(aspect);
    f.viewProj = proj * view;
    f.eye = ct.position();
    f.fogColor = camera->skyBottom;
    const float fogSpan = std::max(camera->fogEnd - camera->fogStart, 0.01f);
    f.fog = Vec2(camera->fogStart, 1.0f / fogSpan);
    // Bright toy light: ambient from a sky-tinted dome (a warm grey from below) carries the
    // shade side, the sun adds the rest; a sunny face sits just below full albedo.
    f.skyAmbient = glm::mix(camera->skyTop, Vec3(1), 0.6f) * 0.5f;
    f.groundAmbient = Vec3(0.40f, 0.37f, 0.38f);
    Light* light = Light::Main(world);
    Frustum shadowVolume{};
    ViewInfo info{Frustum::FromMatrix(f.viewProj), f.eye, ct.forward(), nullptr};
    if (light) {
      f.lightDir = -light->direction();
      f.lightColor = light->color * light->intensity * 0.55f;
      if (light->shadows && shadowsEnabled && !shadowMap) {
        info.blobShadows = true;
        blobStrength = light->shadowStrength;
      } else if (light->shadows && shadowsEnabled) {
        const ShadowFit fit =
            FitShadow(view, camera->VerticalFov(aspect), aspect, camera->nearClip,
                      std::min(kShadowDistance, camera->farClip), light->direction(), shadowSize);
        f.shadowMatrix = fit.viewProj;
        f.shadowStrength = light->shadowStrength;
        f.shadowTexel = fit.texelWorld;
        shadowVolume = Frustum::FromMatrix(fit.viewProj);
        info.shadowVolume = &shadowVolume;
      }
    } else {
      f.skyAmbient *= 1.4f;
    }
    frameShadowStrength = f.shadowStrength;
    CollectDraws(world, info, draws);
    PlaceBlobShadows(draws.blobCasters, draws.grounds, f.lightDir, blobStrength, blobs);
    for (size_t i = 0; i < draws.transparent.size(); ++i) {
      blended.push_back({draws.transparent[i].depth, false, i});
    }
  } else {
    draws.Clear();
    blobs.clear();
  }
  const int sw = std::max(1, static_cast<int>(std::lround(width * scale)));
  const int sh = std::max(1, static_cast<int>(std::lround(height * scale)));
  const bool throughTarget = sw != width || sh != height;
  PrepareUi(camera, view, proj, aspect, throughTarget && Ready(copy));
  std::stable_sort(blended.begin(), blended.end(),
                   [](const BlendedItem& a, const BlendedItem& b) { return a.depth > b.depth; });
  prepareMs = Since(start);
  stats.renderersDrawn = draws.drawn;
  stats.renderersCulled = draws.culled;

  UploadInstances();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glFrontFace(GL_CW);  // the view mirrors Z (see ViewFromPose)
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  if (camera) DrawShadowPass(f);

  if (throughTarget) {
    EnsureSceneTarget(sw, sh);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  glViewport(0, 0, sw, sh);
  // With a camera the sky fills every pixel the scene leaves, so only depth needs clearing.
  ClearView(camera, !camera);
  if (camera) {
    DrawOpaque(f);
    DrawSky(*camera, f.viewProj);
    DrawBlended(f);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  if (throughTarget) DrawUpscale();
  if (!overlayRuns.empty()) {
    if (!camera || blended.empty()) UploadQuads();
    DrawOverlayRuns();
  }
  glBindVertexArray(0);
  layers.clear();
  particles.clear();
  cache->Collect();
  stats.cpuMilliseconds = prepareMs;
}

RenderSystem::RenderSystem() : impl_(std::make_unique<Impl>()) {}
RenderSystem::~RenderSystem() = default;

bool RenderSystem::Init(int width, int height) {
  Impl& m = *impl_;
  m.Release();
  m.width = std::max(width, 0);
  m.height = std::max(height, 0);
  if (!GlHasContext()) {
    Log::Error("RenderSystem: no GL context");
    return false;
  }
  m.desktop = GlIsDesktop();
  const int version = GlVersion();
  if ((m.desktop && version < 33) || (!m.desktop && version < 30)) {
    Log::Error("RenderSystem: GL " + std::to_string(version / 10) + "." +
               std::to_string(version % 10) + " is too old (GL 3.3 or ES 3.0 needed)");
    return false;
  }
  m.fallback = false;
  m.programsBuilt = false;
  // A window's splash compiles its programs after its background is on the screen.
  if (!m.splash && !m.EnsurePrograms()) return false;
  m.cache = std::make_unique<GpuCache>();
  glGenBuffers(1, &m.instanceBuffer);
  glGenVertexArrays(1, &m.quadVao);
  glGenBuffers(1, &m.quadVbo);
  glGenBuffers(1, &m.quadIbo);
  glBindVertexArray(m.quadVao);
  glBindBuffer(GL_ARRAY_BUFFER, m.quadVbo);
  PointQuadAttributes();
  glBindVertexArray(0);
  m.MakeScreenQuad();
  m.quadIndexCapacity = 0;
  m.EnsureQuadIndices(1024);
  m.MakeShadowMap();
  m.dot = MakeDotTexture();
  m.ready = true;
  Log::Info(std::string("RenderSystem: ") + (m.desktop ? "GL " : "GL ES ") +
            std::to_string(version / 10) + "." + std::to_string(version % 10) + ", " +
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return true;
}

void RenderSystem::Shutdown() {
  impl_->Release();
}

bool RenderSystem::ready() const {
  return impl_->ready;
}

// Negative sizes become 0, and a size of 0 makes Render skip the frame, as for a minimised window.
// The scene target follows on the next scaled frame.
void RenderSystem::SetViewport(int width, int height) {
  impl_->width = std::max(width, 0);
  impl_->height = std::max(height, 0);
}

void RenderSystem::SubmitParticles(const std::vector<ParticleQuad>& quads) {
  impl_->particles.insert(impl_->particles.end(), quads.begin(), quads.end());
}

void RenderSystem::SubmitUiLayer(UiLayer layer) {
  impl_->layers.push_back(std::move(layer));
}

void RenderSystem::Render(World& world) {
  Impl& m = *impl_;
  if (!m.ready || m.width <= 0 || m.height <= 0) {
    m.layers.clear();
    m.particles.clear();
    return;
  }
  const auto start = WallClock::now();
  if (!m.EnsurePrograms()) {
    m.ready = false;
    m.layers.clear();
    m.particles.clear();
    return;
  }
  m.stats.splash = m.splash;
  if (m.splash) {
    m.DrawSplash(world);
  } else {
    m.Render(world);
  }
  m.stats.wallMilliseconds = Since(start);
}

bool RenderSystem::DrawBackground(World& world) {
  Impl& m = *impl_;
  if (!m.ready || m.width <= 0 || m.height <= 0) return false;
  const auto start = WallClock::now();
  m.DrawBackground(world);
  m.stats.wallMilliseconds = Since(start);
  return true;
}

void RenderSystem::PostFrame(World& world, const FrameTime&) {
  if (impl_->drawNext) {
    Render(world);
    return;
  }
  // A step run to catch up with real time: what it submitted is superseded by the next one's.
  impl_->layers.clear();
  impl_->particles.clear();
}

void RenderSystem::SetFrameDrawn(bool drawn) {
  impl_->drawNext = drawn;
}

namespace {

// The default framebuffer's pixels as GL holds them: bottom row first.
bool ReadBottomUp(int width, int height, std::vector<uint8_t>& out) {
  if (width <= 0 || height <= 0) return false;
  out.resize(static_cast<size_t>(width) * height * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Rows are packed without padding, as the row arithmetic of the callers expects.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
  return true;
}

}  // namespace

// Returns the window's pixels with the top row first. On failure the output arguments keep their
// old values.
bool RenderSystem::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  Impl& m = *impl_;
  std::vector<uint8_t> bottomUp;
  if (!m.ready || !ReadBottomUp(m.width, m.height, bottomUp)) return false;
  width = m.width;
  height = m.height;
  rgba.resize(bottomUp.size());
  const size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    // Rows are copied in reverse: with a height of 720, output row 0 comes from GL's row 719.
    std::copy_n(bottomUp.data() + (height - 1 - y) * row, row, rgba.data() + y * row);
  }
  return true;
}

bool RenderSystem::WriteScreenshot(const std::string& path) {
  Impl& m = *impl_;
  std::vector<uint8_t> rgba;
  if (!m.ready || !ReadBottomUp(m.width, m.height, rgba)) {
    Log::Error("Screenshot \"" + path + "\": nothing drawn");
    return false;
  }
  // Opaque PNGs: the frame's alpha is whatever blending left in it.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  stbi_flip_vertically_on_write(1);
  const int ok = stbi_write_png(path.c_str(), m.width, m.height, 4, rgba.data(), m.width * 4);
  stbi_flip_vertically_on_write(0);
  if (!ok) {
    Log::Error("Screenshot \"" + path + "\": cannot write");
    return false;
  }
  Log::Info("Screenshot \"" + path + "\" written (" + std::to_string(m.stats.drawCalls) +
            " draw calls, " + std::to_string(m.stats.uiDrawCalls) + " of them the interface)");
  return true;
}

void RenderSystem::SetRenderScale(float scale) {
  impl_->scale = std::clamp(scale, 0.4f, 1.0f);
}
float RenderSystem::renderScale() const {
  return impl_->scale;
}
void RenderSystem::SetSplashFirstFrame(bool on) {
  impl_->splash = on;
}
void RenderSystem::SetQualityStep(int step) {
  impl_->ApplyStep(step);
}
int RenderSystem::qualityStep() const {
  return impl_->qualityStep;
}
void RenderSystem::SetAutoRenderScale(bool on) {
  impl_->autoScale = on;
}
void RenderSystem::ReportFrameWork(double seconds) {
  impl_->ReportFrameWork(seconds);
}
void RenderSystem::SetShadowsEnabled(bool on) {
  impl_->shadowsEnabled = on;
}
void RenderSystem::SetShadowMapSize(int size) {
  impl_->shadowSize = std::clamp(size, 64, 4096);
  if (impl_->ready) impl_->MakeShadowMap();
}
void RenderSystem::OverrideLitShaderForTest(std::string source) {
  impl_->litOverride = std::move(source);
}
bool RenderSystem::usingUnlitFallback() const {
  return impl_->fallback;
}
const RenderStats& RenderSystem::stats() const {
  return impl_->stats;
}

}  // namespace engine
