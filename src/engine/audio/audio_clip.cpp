/*
 * Finds a clip's rate, channel count and length from its header without decoding the sound.
 * FromBytes tries the WAV reader, then the Ogg one; each returns nothing when the bytes are not
 * its format or lack usable values. A header with a fault still yields a clip, after an error
 * line. The bytes go into the clip unchanged for a device to decode.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/log.h"

namespace engine {
namespace {

// Little-endian, built from the highest byte down: 44 AC 00 00 gives 0xAC44, which is 44100. The
// cast keeps bytes of 0x80 and above from being sign-extended. Nothing here checks the range, so
// callers make sure that at + 4 lies within the data.
uint32_t ReadU32(std::string_view b, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
  return v;
}

uint16_t ReadU16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

uint64_t ReadU64(std::string_view b, size_t at) {
  return static_cast<uint64_t>(ReadU32(b, at)) | static_cast<uint64_t>(ReadU32(b, at + 4)) << 32;
}

struct Header {
  int frequency;
  int channels;
  int64_t samples;
  std::string fault;  // what the file says that is not so (the clip plays what is there)
};

// RIFF/WAVE: walk the chunks for "fmt " and "data".
std::optional<Header> ReadWav(std::string_view b) {
  if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return std::nullopt;
  int channels = 0, frequency = 0, blockAlign = 0;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::string_view id = b.substr(at, 4);
    const uint32_t size = ReadU32(b, at + 4);
    const size_t body = at + 8;
    // Sixteen bytes cover the fields read here: channels at 2, rate at 4, block size at 12.
    if (id == "fmt " && size >= 16 && body + 16 <= b.size()) {
      channels = ReadU16(b, body + 2);
      frequency = static_cast<int>(ReadU32(b, body + 4));
      blockAlign = ReadU16(b, body + 12);
    } else if (id == "data") {
      // The format must come before the data: without it these are still zero, and the division
      // below needs a nonzero blockAlign.
      if (channels <= 0 || frequency <= 0 || blockAlign <= 0) return std::nullopt;
      const size_t available = std::min<size_t>(size, b.size() - body);
      // blockAlign spans one sample of every channel, so the quotient is per channel: 4000 bytes
      // of 16-bit stereo, at 4 bytes each, are 1000 samples.
      Header header{frequency, channels, static_cast<int64_t>(available / blockAlign), {}};
      if (available < size) {
        header.fault = "its data chunk claims " + std::to_string(size) + " bytes, " +
                       std::to_string(available) + " are there; plays those";
      }
      return header;
    }
    // Chunks start at even offsets, so an odd size has a padding byte: body 20 with size 5 leads
    // to 26.
    at = body + size + (size & 1);
  }
  return std::nullopt;
}

// Ogg Vorbis: the identification header on the first page gives rate and channels; the granule
// position of the last page is the number of samples.
std::optional<Header> ReadOgg(std::string_view b) {
  if (b.size() < 28 || b.substr(0, 4) != "OggS") return std::nullopt;
  const size_t segments = static_cast<uint8_t>(b[26]);
  // The page header is 27 bytes plus a table of one byte per segment; with one segment the packet
  // starts at 28.
  const size_t packet = 27 + segments;
  if (packet + 16 > b.size() || b[packet] != 1 || b.substr(packet + 1, 6) != "vorbis") {
    return std::nullopt;
  }
  const int channels = static_cast<uint8_t>(b[packet + 11]);
  const int frequency = static_cast<int>(ReadU32(b, packet + 12));
  // Searching from the end finds the last page without walking the others. Its granule position
  // takes bytes 6 to 13, hence the check for 14.
  const size_t last = b.rfind("OggS");
  if (channels <= 0 || frequency <= 0 || last == std::string_view::npos || last + 14 > b.size()) {
    return std::nullopt;
  }
  const uint64_t granule = ReadU64(b, last + 6);
  // Ogg marks a page on which no packet ends with all bits set, which is no length and would turn
  // negative in int64_t.
  if (granule > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
  return Header{frequency, channels, static_cast<int64_t>(granule), {}};
}

}  // namespace

const std::vector<std::string>& AudioClip::Extensions() {
  static const std::vector<std::string> extensions{".wav", ".ogg"};
  return extensions;
}

std::string AudioClip::name() const {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string bytes, std::string_view path) {
  std::optional<Header> header = ReadWav(bytes);
  if (!header) header = ReadOgg(bytes);
  if (!header) {
    Log::Error("AudioClip: \"" + std::string(path) + "\" is neither PCM WAV nor Ogg Vorbis");
    return nullptr;
  }
  // A truncated WAV keeps its more exact fault, even when no samples are left.
  if (header->fault.empty() && header->samples <= 0) {
    header->fault = "holds no sound (" + std::to_string(bytes.size()) + " bytes; cut short?)";
  }
  if (!header->fault.empty())
    Log::Error("AudioClip: \"" + std::string(path) + "\": " + header->fault);
  auto clip = std::make_shared<AudioClip>();
  clip->bytes = std::move(bytes);
  clip->frequency = header->frequency;
  clip->channels = header->channels;
  clip->samples = header->samples;
  clip->path = std::string(path);
  return clip;
}

}  // namespace engine
