/*
 * Turns a sprite or a plain colour into quads. Populate chooses by image type between one
 * stretched quad, up to nine for a sliced border, and a partial fill, all coloured by drawColor().
 * The sprite is looked up lazily: SetSprite only records the path, and the next sprite() call asks
 * the cache and remembers the answer, a failure included.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_settings.h"

namespace engine {
namespace {

// Finer than this, a sprite would cover the screen a thousand times over.
constexpr double kMinPixelsPerUnit = 0.01;

// Corners run bottom-left, top-left, top-right, bottom-right with y up; the uvs must keep the same
// order or the picture is twisted.
UiDrawQuad MakeQuad(const Vec2& lo, const Vec2& hi, const Vec2& uvLo, const Vec2& uvHi,
                    const ColorRGBA& color, const UiTextureRef& texture) {
  UiDrawQuad q;
  q.corners[0] = {lo.x, lo.y};
  q.corners[1] = {lo.x, hi.y};
  q.corners[2] = {hi.x, hi.y};
  q.corners[3] = {hi.x, lo.y};
  q.uvs[0] = {uvLo.x, uvLo.y};
  q.uvs[1] = {uvLo.x, uvHi.y};
  q.uvs[2] = {uvHi.x, uvHi.y};
  q.uvs[3] = {uvHi.x, uvLo.y};
  q.color = color;
  q.texture = texture;
  return q;
}

}  // namespace

void Image::Configure(const nlohmann::json& settings) {
  Graphic::Configure(settings);
  const SettingsReader read(settings);
  std::string sprite;
  if (read.Read("sprite", sprite) && !sprite.empty()) SetSprite(sprite);
  read.Read("imageType", type_,
            {{"simple", ImageType::Simple},
             {"sliced", ImageType::Sliced},
             {"filled", ImageType::Filled}});
  read.Read("border", border_, ui_settings::kLayout);
  read.Read("fillMethod", fillMethod_,
            {{"horizontal", FillMethod::Horizontal},
             {"vertical", FillMethod::Vertical},
             {"radial360", FillMethod::Radial360}});
  read.Read("fillOrigin", fillOrigin_);
  float amount = fillAmount_;
  if (read.Read("fillAmount", amount, Between(0, 1))) SetFillAmount(amount);
  read.Read("preserveAspect", preserveAspect_);
  float ppu = pixelsPerUnit_;
  if (read.Read("pixelsPerUnit", ppu, Between(kMinPixelsPerUnit, 1e6))) SetPixelsPerUnit(ppu);
}

void Image::SetPixelsPerUnit(float ppu) {
  // NaN, infinity and values below the minimum become 1, not the minimum (0.005 gives 1), so later
  // divisions never meet zero. The cast matters: 0.01 as a float is slightly less than 0.01 as a
  // double and would otherwise be refused.
  ppu = std::isfinite(ppu) && ppu >= static_cast<float>(kMinPixelsPerUnit) ? ppu : 1.0f;
  if (pixelsPerUnit_ != ppu) pixelsPerUnit_ = ppu, Touch();
}

Vec2 Image::NativeSize() const {
  const Sprite* s = sprite();
  return s ? Vec2(s->width, s->height) / pixelsPerUnit_ : Vec2(0);
}

void Image::SetSprite(const std::string& path) {
  if (path == spritePath_) return;
  spritePath_ = path;
  sprite_.reset();
  // An empty path counts as resolved, so sprite() returns null without asking the cache.
  spriteResolved_ = path.empty();
  Touch();
}

// Const callers may trigger the lookup, hence the mutable members. A null result is kept too and
// is not retried until SetSprite receives a different path.
const Sprite* Image::sprite() const {
  if (!spriteResolved_) {
    sprite_ = SpriteCache::Get(gameObject().world(), spritePath_);
    spriteResolved_ = true;
  }
  return sprite_.get();
}

void Image::SetFillMethod(FillMethod method) {
  if (fillMethod_ != method) fillMethod_ = method, Touch();
}
void Image::SetFillAmount(float amount) {
  // NaN has to go before the clamp, which would pass it through; it would then differ from itself
  // and touch the version on every call. Infinity also becomes 0, not 1.
  amount = std::clamp(std::isfinite(amount) ? amount : 0.0f, 0.0f, 1.0f);
  if (fillAmount_ != amount) fillAmount_ = amount, Touch();
}

UiTextureRef Image::Texture() const {
  UiTextureRef t;
  if (!spritePath_.empty()) {
    t.kind = UiTextureRef::Kind::Sprite;
    t.spritePath = spritePath_;
  }
  return t;
}

void Image::Populate(const Rect& rect, float, std::vector<UiDrawQuad>& out) {
  // A sprite that is named but does not load shows nothing: an empty frame, not a white box.
  if (!spritePath_.empty() && !sprite()) return;
  const ColorRGBA c = drawColor();
  if (c.a <= 0) return;
  // Sliced without a sprite has no border to cut, so it falls through to the plain quad below.
  if (type_ == ImageType::Sliced && sprite()) return PopulateSliced(rect, out);
  if (type_ == ImageType::Filled) return PopulateFilled(rect, out);
  Rect r = rect;
  if (preserveAspect_ && sprite() && rect.width > 0 && rect.height > 0) {
    const float aspect = static_cast<float>(sprite()->width) / sprite()->height;
    // A 200x100 sprite (aspect 2) in a 300x100 rect: 3 > 2, so the width becomes 200 and x moves
    // by 50 to centre it.
    if (rect.width / rect.height > aspect) {
      r.width = rect.height * aspect;
      r.x = rect.x + (rect.width - r.width) * 0.5f;
    } else {
      r.height = rect.width / aspect;
      r.y = rect.y + (rect.height - r.height) * 0.5f;
    }
  }
  out.push_back(MakeQuad(r.min(), r.max(), {0, 0}, {1, 1}, c, Texture()));
}

void Image::PopulateSliced(const Rect& rect, std::vector<UiDrawQuad>& out) const {
  // Relies on Populate having checked that sprite() is not null.
  const Sprite& s = *sprite();
  // Borders keep their size in reference units, shrunk together when the rect is too small.
  Vec4 b = glm::max(border_, Vec4(0)) / pixelsPerUnit_;
  // Left and right borders of 30 units in a rect 40 wide give sx = 40/60, so each shrinks to 20
  // and the middle collapses. The > 0 test avoids dividing by zero when there is no border.
  const float sx = b.x + b.z > rect.width && b.x + b.z > 0 ? rect.width / (b.x + b.z) : 1.0f;
  const float sy = b.y + b.w > rect.height && b.y + b.w > 0 ? rect.height / (b.y + b.w) : 1.0f;
  const float xs[4] = {rect.x, rect.x + b.x * sx, rect.x + rect.width - b.z * sx,
                       rect.x + rect.width};
  const float ys[4] = {rect.y, rect.y + b.y * sy, rect.y + rect.height - b.w * sy,
                       rect.y + rect.height};
  // Texture cuts use the border in sprite pixels, unaffected by the shrinking above: 56 pixels of
  // a 200-pixel sprite always cut at u = 0.28, so a squeezed corner is scaled, not cropped.
  const Vec4 px = glm::max(border_, Vec4(0));
  const float us[4] = {0, px.x / s.width, 1 - px.z / s.width, 1};
  const float vs[4] = {0, px.y / s.height, 1 - px.w / s.height, 1};
  const ColorRGBA c = drawColor();
  const UiTextureRef tex = Texture();
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      // Drops cells without area, such as those of a zero border.
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      out.push_back(MakeQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]},
                             {us[i + 1], vs[j + 1]}, c, tex));
    }
  }
}

void Image::PopulateFilled(const Rect& rect, std::vector<UiDrawQuad>& out) const {
  if (fillAmount_ <= 0) return;
  const ColorRGBA c = drawColor();
  const UiTextureRef tex = Texture();
  const float t = fillAmount_;
  if (fillMethod_ != FillMethod::Radial360) {
    Vec2 lo = rect.min(), hi = rect.max(), uvLo{0, 0}, uvHi{1, 1};
    const int axis = fillMethod_ == FillMethod::Horizontal ? 0 : 1;
    const float size = hi[axis] - lo[axis];
    // Origin 0 holds the low edge, any other value the high one. The uv is cut by the same
    // fraction, so the picture is uncovered, not squeezed: t = 0.25 on a width of 200 draws 50
    // units with u from 0 to 0.25.
    if (fillOrigin_ == 0) {
      hi[axis] = lo[axis] + size * t;
      uvHi[axis] = t;
    } else {
      lo[axis] = hi[axis] - size * t;
      uvLo[axis] = 1 - t;
    }
    out.push_back(MakeQuad(lo, hi, uvLo, uvHi, c, tex));
    return;
  }
  // Radial: triangles (quads with two equal corners) from the centre, clockwise from the top.
  constexpr int kSlices = 48;
  const Vec2 centre = rect.center();
  const Vec2 half{rect.width * 0.5f, rect.height * 0.5f};
  auto pointAt = [&](float a) {
    // The rect's edge in the direction a (radians clockwise from up).
    Vec2 d{std::sin(a), std::cos(a)};
    // Scales the larger component to 1, which puts the point on the square from -1 to 1; at 45
    // degrees that is (1, 1), the rect's corner once multiplied by half.
    const float k = 1.0f / std::max(std::abs(d.x), std::abs(d.y));
    return centre + d * k * half;
  };
  auto uvOf = [&](const Vec2& p) {
    return Vec2((p.x - rect.x) / std::max(rect.width, 1e-6f),
                (p.y - rect.y) / std::max(rect.height, 1e-6f));
  };
  const float end = t * 2 * 3.14159265f;
  for (int i = 0; i < kSlices; ++i) {
    // The slice count is fixed and the angle varies: 7.5 degrees each at t = 1, 3.75 at t = 0.5.
    const float a0 = end * i / kSlices, a1 = end * (i + 1) / kSlices;
    const Vec2 p0 = pointAt(a0), p1 = pointAt(a1);
    UiDrawQuad q;
    q.corners[0] = centre, q.corners[1] = p0, q.corners[2] = p1, q.corners[3] = centre;
    q.uvs[0] = uvOf(centre), q.uvs[1] = uvOf(p0), q.uvs[2] = uvOf(p1), q.uvs[3] = uvOf(centre);
    q.color = c;
    q.texture = tex;
    out.push_back(q);
  }
}

}  // namespace engine
