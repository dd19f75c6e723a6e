#pragma once
// Decoding pictures with a size cap read from the header first: a PNG of one megabyte may claim
// 16384 x 16383 pixels (a gigabyte once decoded), so the claim is checked before any pixel is.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Sides of a picture loaded as a resource (sprites, UI and material textures): 64 MiB decoded.
inline constexpr int kMaxResourceImageSide = 4096;
// Sides of a picture inside a model (modellers bake large atlases): 256 MiB decoded.
inline constexpr int kMaxModelImageSide = 8192;

struct ImageSize {
  int width = 0;
  int height = 0;
};

// The size a picture's header claims (PNG read directly, any other format stb_image knows
// through it); nothing when the bytes are no picture.
std::optional<ImageSize> PeekImageSize(std::string_view bytes);

// "60000 x 60000 pixels".
std::string PixelSizeText(const ImageSize& size);

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4
};

// Decodes a picture no larger than maxSide x maxSide. Nothing, with `error` saying why ("is
// 60000 x 60000 pixels, more than 4096 x 4096", "is not a picture", "cannot decode: ..."), when
// it is too large, no picture, damaged, or memory runs out.
std::optional<DecodedImage> DecodeImage(std::string_view bytes, int maxSide, std::string* error);

}  // namespace engine
