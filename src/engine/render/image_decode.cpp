/*
 * Reads a picture's size from its header, then decodes it to RGBA bytes when that size fits the
 * caller's cap. DecodeImage asks PeekImageSize first, which reads a PNG header by hand and leaves
 * other formats to stb_image, so an oversized claim is refused before its pixels are decoded.
 * Failures come back as an empty optional, with the reason in an error string the caller may omit.
 */
#include "engine/render/image_decode.h"

#include <stb/stb_image.h>

#include <climits>
#include <cstring>
#include <new>

namespace engine {
namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Widening to unsigned before the shift keeps a high byte such as 0x89 out of int's sign bit. The
// bytes 00 00 10 00 give 4096.
uint32_t BigEndian32(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// stb_image refuses a PNG header whose pixels pass a gigabyte as "not a picture"; the header is
// read here instead, so a refusal says the size it claims.
std::optional<ImageSize> PeekPngSize(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  // The signature takes 8 bytes, the chunk length 4 and its name 4, so the width starts at 16, the
  // height at 20, and both end by 24. The length test must come first, as it guards the reads
  // after it.
  if (bytes.size() < 24 || std::memcmp(p, kPngSignature, 8) != 0 ||
      std::memcmp(p + 12, "IHDR", 4) != 0) {
    return std::nullopt;
  }
  const uint32_t w = BigEndian32(p + 16), h = BigEndian32(p + 20);
  if (w == 0 || h == 0 || w > INT_MAX || h > INT_MAX) return std::nullopt;
  return ImageSize{static_cast<int>(w), static_cast<int>(h)};
}

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

}  // namespace

std::optional<ImageSize> PeekImageSize(std::string_view bytes) {
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPngSignature, 8) == 0) {
    return PeekPngSize(bytes);
  }
  int w = 0, h = 0, channels = 0;
  if (bytes.size() > static_cast<size_t>(INT_MAX) ||
      !stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                             static_cast<int>(bytes.size()), &w, &h, &channels) ||
      w <= 0 || h <= 0) {
    return std::nullopt;
  }
  return ImageSize{w, h};
}

std::string PixelSizeText(const ImageSize& size) {
  return std::to_string(size.width) + " x " + std::to_string(size.height) + " pixels";
}

std::optional<DecodedImage> DecodeImage(std::string_view bytes, int maxSide, std::string* error) {
  const auto size = PeekImageSize(bytes);
  if (!size) {
    SetError(error, "is not a picture");
    return std::nullopt;
  }
  if (size->width > maxSide || size->height > maxSide) {
    SetError(error,
             "is " + PixelSizeText(*size) + ", more than " + PixelSizeText({maxSide, maxSide}));
    return std::nullopt;
  }
  // Only a PNG can get here with this many bytes, since PeekImageSize turns other formats away;
  // stb_image takes the length as an int.
  if (bytes.size() > static_cast<size_t>(INT_MAX)) {
    SetError(error, "is larger than 2 GiB");
    return std::nullopt;
  }
  int w = 0, h = 0, channels = 0;
  stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                        static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!data) {
    const char* reason = stbi_failure_reason();
    SetError(error, std::string("cannot decode (") + (reason ? reason : "unknown") + ")");
    return std::nullopt;
  }
  // The decoder's own answer, in case the header and the pixel data disagree.
  if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) {
    stbi_image_free(data);
    SetError(error,
             "is " + PixelSizeText({w, h}) + ", more than " + PixelSizeText({maxSide, maxSide}));
    return std::nullopt;
  }
  std::optional<DecodedImage> image;
  try {
    // The cast makes the whole product size_t; as int, 32768 x 32768 x 4 = 4294967296 would
    // overflow.
    image = DecodedImage{w, h, std::vector<uint8_t>(data, data + static_cast<size_t>(w) * h * 4)};
  } catch (const std::bad_alloc&) {
    SetError(error, "cannot decode (out of memory for " + PixelSizeText({w, h}) + ")");
  }
  // Reached after a failed copy too, because bad_alloc is caught above.
  stbi_image_free(data);
  return image;
}

}  // namespace engine
