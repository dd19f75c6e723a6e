// Synthesises the game's sound effects (mono 22050 Hz 16-bit WAV files) and its three music
// tracks from their scores (stereo 22050 Hz WAV). Built and run by tools/make_sounds.sh, which
// also encodes the music to Ogg Vorbis.
//
//   make_sounds <SE folder> <score folder> <music WAV folder>
//
// Everything is computed from fixed seeds, so the output is the same on every run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<float>;

int Samples(double seconds) {
  return static_cast<int>(std::lround(seconds * kRate));
}

double Midi(double note) {
  return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// A small deterministic noise source (xorshift32).
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
  }

 private:
  uint32_t state_;
};

// Oscillators by phase in cycles. The "soft" square and saw keep to a few harmonics so that
// nothing aliases or bites at high notes.
double Sine(double phase) {
  return std::sin(2.0 * kPi * phase);
}
double SoftSquare(double phase) {
  return Sine(phase) + Sine(3 * phase) / 3.0 + Sine(5 * phase) / 6.0 + Sine(7 * phase) / 12.0;
}
double SoftSaw(double phase) {
  double sum = 0.0;
  for (int k = 1; k <= 6; ++k) sum += Sine(k * phase) / k;
  return sum * 0.6;
}
double Triangle(double phase) {
  const double p = phase - std::floor(phase);
  return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
}

// Attack, then an exponential decay with time constant `tau`, cut off at `length`.
double Pluck(double t, double attack, double tau, double length) {
  if (t < 0.0 || t >= length) return 0.0;
  const double a = t < attack ? t / attack : 1.0;
  const double release = std::min(1.0, (length - t) / 0.01);  // no click at the cut
  return a * std::exp(-std::max(0.0, t - attack) / tau) * release;
}

// Attack, hold at full level, release, all in seconds.
double Hold(double t, double attack, double hold, double release) {
  if (t < 0.0) return 0.0;
  if (t < attack) return t / attack;
  if (t < attack + hold) return 1.0;
  const double r = t - attack - hold;
  return r < release ? 1.0 - r / release : 0.0;
}

// A state-variable filter (the trapezoidal form, stable at any cutoff): low, band and high pass
// outputs from one sample at a time.
class Svf {
 public:
  struct Out {
    float low, band, high;
  };
  Out Step(float in, double cutoff, double q = 0.7) {
    const double g = std::tan(kPi * std::clamp(cutoff, 10.0, kRate * 0.45) / kRate);
    const double k = 1.0 / q;
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = in - ic2_;
    const double v1 = a1 * ic1_ + a2 * v3;
    const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(in - k * v1 - v2)};
  }

 private:
  double ic1_ = 0.0, ic2_ = 0.0;
};

// Renders `seconds` of `voice(t)`.
Buffer Render(double seconds, const std::function<double(double)>& voice) {
  Buffer out(Samples(seconds));
  for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<float>(voice(double(i) / kRate));
  return out;
}

// A tone whose frequency follows `freq(t)` (phase accumulated so glides stay smooth).
Buffer Glide(double seconds, const std::function<double(double)>& freq,
             const std::function<double(double)>& wave, const std::function<double(double)>& env) {
  Buffer out(Samples(seconds));
  double phase = 0.0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / kRate;
    out[i] = static_cast<float>(wave(phase) * env(t));
    phase += freq(t) / kRate;
  }
  return out;
}

void MixInto(Buffer& dst, const Buffer& src, double at, double gain = 1.0, bool wrap = false) {
  const int start = Samples(at);
  for (size_t i = 0; i < src.size(); ++i) {
    size_t j = static_cast<size_t>(start) + i;
    if (j >= dst.size()) {
      if (!wrap)
        dst.resize(j + 1, 0.0f);
      else
        j %= dst.size();
    }
    dst[j] += static_cast<float>(src[i] * gain);
  }
}

// A feedback echo, for sparkle and space.
void Echo(Buffer& buffer, double delay, double feedback, double tail) {
  buffer.resize(buffer.size() + Samples(tail), 0.0f);
  const int d = Samples(delay);
  for (size_t i = d; i < buffer.size(); ++i)
    buffer[i] += static_cast<float>(buffer[i - d] * feedback);
}

void Normalize(Buffer& buffer, double peakDb) {
  float peak = 0.0f;
  for (float s : buffer) peak = std::max(peak, std::fabs(s));
  if (peak <= 0.0f) return;
  const float gain = static_cast<float>(std::pow(10.0, peakDb / 20.0) / peak);
  for (float& s : buffer) s *= gain;
}

// 16-bit PCM WAV at kRate of one channel per buffer, interleaved (all the same length).
bool WriteWav(const std::string& path, const std::vector<const Buffer*>& channels) {
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&out](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&out](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const auto count = static_cast<uint16_t>(channels.size());
  const size_t frames = channels.front()->size();
  const uint32_t data = static_cast<uint32_t>(frames * 2 * count);
  out.write("RIFF", 4);
  u32(36 + data);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(count);
  u32(kRate);
  u32(kRate * 2 * count);
  u16(2 * count);
  u16(16);
  out.write("data", 4);
  u32(data);
  for (size_t i = 0; i < frames; ++i) {
    for (const Buffer* channel : channels) {
      const float s = (*channel)[i];
      const auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
      u16(static_cast<uint16_t>(v));
    }
  }
  return static_cast<bool>(out);
}

bool WriteWav(const std::string& path, const Buffer& buffer) {
  return WriteWav(path, std::vector<const Buffer*>{&buffer});
}

// ---------------------------------------------------------------- sound effects

// A bright little "tick" for buttons.
Buffer Tap() {
  Buffer b = Glide(
      0.07, [](double t) { return 1900.0 - 700.0 * std::min(1.0, t / 0.03); },
      [](double p) { return Sine(p) + 0.25 * Sine(2 * p); },
      [](double t) { return Pluck(t, 0.001, 0.014, 0.07); });
  Noise n(7);
  Svf f;
  for (size_t i = 0; i < 60; ++i) b[i] += 0.4f * f.Step(n.Next(), 6000).high;
  Normalize(b, -3);
  return b;
}

// Two quick rising blips: something swapped.
Buffer Change() {
  Buffer b;
  const double notes[] = {Midi(88), Midi(93)};
  for (int k = 0; k < 2; ++k) {
    const double f = notes[k];
    MixInto(b,
            Render(0.09, [f](double t) { return SoftSquare(f * t) * Pluck(t, 0.002, 0.03, 0.09); }),
            0.07 * k);
  }
  Normalize(b, -4);
  return b;
}

// One soft footstep; the runner repeats it every 0.2 s.
Buffer Run() {
  Noise n(11);
  Svf f;
  Buffer b = Render(0.12, [&](double t) {
    const double thump = Sine((130.0 - 200.0 * t) * t) * Pluck(t, 0.002, 0.03, 0.12);
    const double grit = f.Step(n.Next(), 1400).low * Pluck(t, 0.001, 0.018, 0.12);
    return 0.8 * thump + 1.2 * grit;
  });
  Normalize(b, -9);
  return b;
}

// Air rushing past a belly slide: noise through a band sweeping up and back down.
Buffer Sliding() {
  Noise n(23);
  Svf f;
  const double length = 0.95;
  Buffer b = Render(length, [&](double t) {
    const double x = t / length;
    const double cutoff = 500.0 + 2200.0 * std::sin(kPi * std::pow(x, 0.7));
    const double env = std::sin(kPi * std::pow(x, 0.6));
    return f.Step(n.Next(), cutoff, 1.6).band * env;
  });
  Normalize(b, -5);
  return b;
}

// A cartoon slip: a wobbling tone falling away.
Buffer Slip() {
  const double length = 0.75;
  Buffer b = Glide(
      length,
      [](double t) { return 1200.0 * std::pow(0.25, t / 0.75) * (1.0 + 0.06 * Sine(9.0 * t)); },
      [](double p) { return Sine(p) + 0.3 * Triangle(2 * p); },
      [length](double t) { return Hold(t, 0.01, 0.35, length - 0.37); });
  Normalize(b, -5);
  return b;
}

// A countdown beep: short, round and slightly rising.
Buffer Count() {
  Buffer b = Glide(
      0.22, [](double t) { return Midi(81) * (1.0 + 0.03 * std::min(1.0, t / 0.05)); },
      [](double p) { return Sine(p) + 0.35 * Sine(2 * p) + 0.12 * Sine(3 * p); },
      [](double t) { return Pluck(t, 0.003, 0.09, 0.22); });
  Normalize(b, -3);
  return b;
}

// The start signal: a high bright chord that rings.
Buffer Start() {
  Buffer b;
  for (double note : {84.0, 88.0, 91.0, 96.0}) {
    const double f = Midi(note);
    MixInto(b,
            Glide(
                0.7, [f](double t) { return f * (0.97 + 0.03 * std::min(1.0, t / 0.04)); },
                [](double p) { return SoftSquare(p) * 0.6 + Sine(p); },
                [](double t) { return Pluck(t, 0.004, 0.25, 0.7); }),
            0.0);
  }
  Normalize(b, -3);
  return b;
}

// A brass-like note: a saw whose brightness follows its envelope.
Buffer Brass(double note, double length, double vibrato) {
  const double freq = Midi(note);
  return Glide(
      length,
      [=](double t) { return freq * (1.0 + vibrato * Sine(5.5 * t) * std::min(1.0, t / 0.3)); },
      [](double p) { return SoftSaw(p); },
      [length](double t) { return Hold(t, 0.015, length - 0.1, 0.085); });
}

void Brighten(Buffer& b, double base, double range) {
  Svf f;
  float level = 0.0f;
  for (float& s : b) {
    level = std::max(std::fabs(s), level * 0.999f);
    s = f.Step(s, base + range * level).low;
  }
}

// The goal fanfare: a quick rising call and a held major chord.
Buffer Goal() {
  Buffer b;
  const double call[] = {67, 72, 76};
  for (int k = 0; k < 3; ++k) MixInto(b, Brass(call[k], 0.12, 0.0), 0.13 * k, 0.9);
  MixInto(b, Brass(79, 1.0, 0.012), 0.40, 1.0);
  for (double note : {72.0, 76.0, 67.0}) MixInto(b, Brass(note, 1.0, 0.006), 0.40, 0.55);
  Brighten(b, 900, 4500);
  Echo(b, 0.11, 0.22, 0.35);
  Normalize(b, -2);
  return b;
}

// Coin: two quick notes, the second ringing.
Buffer GetCoin() {
  Buffer b;
  MixInto(
      b,
      Render(0.08, [](double t) { return SoftSquare(Midi(83) * t) * Pluck(t, 0.001, 0.05, 0.08); }),
      0.0);
  MixInto(
      b,
      Render(0.45, [](double t) { return SoftSquare(Midi(88) * t) * Pluck(t, 0.001, 0.14, 0.45); }),
      0.075);
  Normalize(b, -4);
  return b;
}

// Bumping into another racer: a springy "boing" over a soft thump.
Buffer HitCharacter() {
  Buffer b = Glide(
      0.42,
      [](double t) {
        const double rise = 160.0 + 260.0 * std::min(1.0, t / 0.05);
        return rise * (1.0 + 0.18 * std::exp(-t / 0.15) * Sine(16.0 * t));
      },
      [](double p) { return Sine(p) + 0.2 * Sine(2 * p); },
      [](double t) { return Pluck(t, 0.003, 0.13, 0.42); });
  MixInto(
      b,
      Render(0.1,
             [](double t) { return Sine((110.0 - 300.0 * t) * t) * Pluck(t, 0.001, 0.03, 0.1); }),
      0.0, 0.8);
  Normalize(b, -3);
  return b;
}

// Hitting an obstacle: a hollow wooden "bonk".
Buffer HitObject() {
  Noise n(31);
  Svf f;
  Buffer b = Render(0.25, [&](double t) {
    const double body = Sine((240.0 - 250.0 * t) * t) * Pluck(t, 0.001, 0.06, 0.25);
    const double knock = Sine(820.0 * t) * Pluck(t, 0.0005, 0.012, 0.25);
    const double dust = f.Step(n.Next(), 1800).low * Pluck(t, 0.0005, 0.02, 0.25);
    return body + 0.6 * knock + 0.8 * dust;
  });
  Normalize(b, -3);
  return b;
}

// Sparkles: a quick run of bell notes up a pentatonic scale, with echo.
Buffer GoalEffect() {
  Buffer b;
  const double notes[] = {84, 86, 88, 91, 93, 96, 98, 100};
  for (int k = 0; k < 8; ++k) {
    const double f = Midi(notes[k]);
    MixInto(b,
            Render(0.35,
                   [f](double t) {
                     return (Sine(f * t) + 0.4 * Sine(2.76 * f * t) * std::exp(-t / 0.05)) *
                            Pluck(t, 0.001, 0.09, 0.35);
                   }),
            0.055 * k, 0.7);
  }
  Echo(b, 0.09, 0.3, 0.4);
  Normalize(b, -4);
  return b;
}

// A bouncy jump: a quick upward swoop.
Buffer Jump() {
  Buffer b = Glide(
      0.28, [](double t) { return 300.0 * std::pow(3.2, std::min(1.0, t / 0.18)); },
      [](double p) { return SoftSquare(p) * 0.5 + Sine(p); },
      [](double t) { return Pluck(t, 0.004, 0.1, 0.28); });
  Normalize(b, -4);
  return b;
}

// An accelerator board: a rising "zoom" of tone and air.
Buffer AccelBoard() {
  Noise n(43);
  Svf air;
  Svf tone;
  const double length = 0.6;
  double phase = 0.0;
  Buffer b(Samples(length));
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = double(i) / kRate;
    const double x = t / length;
    const double freq = 220.0 * std::pow(6.0, x);
    phase += freq / kRate;
    const double env = Hold(t, 0.03, length - 0.2, 0.17);
    const double saw = tone.Step(static_cast<float>(SoftSaw(phase)), 600.0 + 3000.0 * x).low;
    const double rush = air.Step(n.Next(), 800.0 + 3500.0 * x, 1.2).band;
    b[i] = static_cast<float>((0.8 * saw + 0.9 * rush) * env);
  }
  Normalize(b, -4);
  return b;
}

// The charge gauge is full: a quick bright two-note chime, a fifth up, that says "let go".
Buffer ChargeFull() {
  Buffer b;
  const double notes[] = {Midi(86), Midi(93)};
  for (int k = 0; k < 2; ++k) {
    const double f = notes[k];
    MixInto(b,
            Render(0.3,
                   [f](double t) {
                     return (Sine(f * t) + 0.3 * Sine(2 * f * t) + 0.15 * SoftSquare(f * t)) *
                            Pluck(t, 0.002, 0.07, 0.3);
                   }),
            0.06 * k, k ? 1.0 : 0.7);
  }
  Normalize(b, -5);
  return b;
}

// Points spent: a till's "ka-ching", a short metallic rattle and then two ringing bell notes.
Buffer Purchase() {
  Noise n(53);
  Svf f;
  Buffer b = Render(0.06, [&](double t) {
    return f.Step(n.Next(), 5200, 2.5).band * Pluck(t, 0.0005, 0.015, 0.06) *
           (0.6 + 0.4 * Sine(t * 180.0));
  });
  for (int k = 0; k < 2; ++k) {
    const double freq = Midi(k ? 96 : 91);
    MixInto(b,
            Render(0.55,
                   [freq](double t) {
                     return (Sine(freq * t) + 0.5 * Sine(2.76 * freq * t) * std::exp(-t / 0.04) +
                             0.25 * Sine(5.4 * freq * t) * std::exp(-t / 0.02)) *
                            Pluck(t, 0.001, 0.16, 0.55);
                   }),
            0.05 + 0.09 * k, 0.8);
  }
  Normalize(b, -4);
  return b;
}

// ---------------------------------------------------------------- music
//
// Each track is a score under tools/music/ (JSON): a tempo, named parts of four bars (a chord per
// bar, and the lead's notes of each bar as "NOTE/BEATS" tokens played one after the other, "r"
// a rest, e.g. "E5/1 G5/.5 A5/.5 G5/2"), and the form: the parts in playing order, each with its
// arrangement (drums full, half or none; the lead bright, soft or silent; the lead doubled an
// octave down). The form plays once and loops seamlessly (the last bar's tails wrap to the
// start), so a track repeats only after the whole form.

struct Stereo {
  Buffer left, right;
};

// Mixes a mono sound into both channels at a place in the stereo field (-1 left .. 1 right,
// equal power), wrapping past the end into the start: the track loops without a seam.
void MixPanned(Stereo& dst, const Buffer& src, double at, double gain, double pan) {
  const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * kPi / 4.0;
  MixInto(dst.left, src, at, gain * std::cos(angle) * std::sqrt(2.0), true);
  MixInto(dst.right, src, at, gain * std::sin(angle) * std::sqrt(2.0), true);
}

// A ping-pong echo across the channels, for space (wrapping, as the track loops).
void StereoEcho(Stereo& s, double delay, double feedback, double mix) {
  const size_t n = s.left.size();
  const size_t d = static_cast<size_t>(Samples(delay));
  Buffer l(n, 0.0f), r(n, 0.0f);
  // Two turns round the loop settle the echo's wrapped tail.
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < n; ++i) {
      const size_t j = (i + n - d) % n;
      l[i] = static_cast<float>(s.right[j] * mix + r[j] * feedback);
      r[i] = static_cast<float>(s.left[j] * mix + l[j] * feedback);
    }
  }
  for (size_t i = 0; i < n; ++i) {
    s.left[i] += l[i];
    s.right[i] += r[i];
  }
}

Buffer Kick() {
  return Glide(
      0.22, [](double t) { return 45.0 + 110.0 * std::exp(-t / 0.03); },
      [](double p) { return Sine(p); }, [](double t) { return Pluck(t, 0.001, 0.07, 0.22); });
}

Buffer Clap(uint32_t seed) {
  Noise n(seed);
  Svf f;
  return Render(0.16, [&](double t) {
    const double flutter = t < 0.02 ? 0.6 + 0.4 * Sine(t * 150.0) : 1.0;
    return f.Step(n.Next(), 1700, 1.1).band * Pluck(t, 0.001, 0.045, 0.16) * flutter;
  });
}

Buffer Hat(uint32_t seed, double length) {
  Noise n(seed);
  Svf f;
  return Render(length, [&](double t) {
    return f.Step(n.Next(), 7000).high * Pluck(t, 0.0005, 0.012, length);
  });
}

Buffer Bass(double note, double length) {
  const double f = Midi(note);
  Svf lp;
  return Render(length, [&, f, length](double t) {
    const double raw = 0.6 * Triangle(f * t) + 0.5 * SoftSaw(f * t);
    return lp.Step(static_cast<float>(raw), 500.0 + 1200.0 * std::exp(-t / 0.06)).low *
           Pluck(t, 0.004, 0.25, length);
  });
}

Buffer Stab(double root, double third, double length) {
  Buffer b;
  for (double interval : {12.0, 12.0 + third, 19.0}) {
    const double f = Midi(root + 12.0 + interval);
    MixInto(
        b,
        Render(length,
               [f, length](double t) { return SoftSquare(f * t) * Pluck(t, 0.003, 0.06, length); }),
        0.0, 0.33);
  }
  return b;
}

// A soft sustained chord under a part: sines slowly swelling, for the quiet sections.
Buffer Pad(double root, double third, double length) {
  Buffer b;
  for (double interval : {0.0, third, 7.0, 12.0}) {
    const double f = Midi(root + 12.0 + interval);
    MixInto(b,
            Render(length,
                   [f, length](double t) {
                     return (Sine(f * t) + 0.2 * Sine(2.0 * f * t + 0.1)) *
                            Hold(t, 0.3, std::max(0.0, length - 0.6), 0.3);
                   }),
            0.0, 0.25);
  }
  return b;
}

Buffer Lead(double note, double length, bool bright) {
  const double f = Midi(note);
  return Glide(
      length, [f](double t) { return f * (1.0 + 0.008 * Sine(5.0 * t) * std::min(1.0, t / 0.25)); },
      [bright](double p) {
        return bright ? 0.7 * Triangle(p) + 0.35 * SoftSquare(p) : Triangle(p) + 0.15 * Sine(2 * p);
      },
      [length](double t) {
        return Hold(t, 0.01, std::max(0.0, length - 0.08), 0.07) *
               (0.75 + 0.25 * std::exp(-t / 0.1));
      });
}

// ---- the score

struct Chord {
  double root = 48;  // MIDI note of the bass root, in the octave from C3
  double third = 4;  // 4 major, 3 minor
};

struct ScoreNote {
  double beat = 0;  // from the start of its bar
  double midi = 60;
  double beats = 1;
};

struct Part {
  std::vector<Chord> chords;                   // one per bar
  std::vector<std::vector<ScoreNote>> melody;  // the lead's notes of each bar
};

struct Arrangement {
  std::string part;
  std::string drums = "full";  // full, half (kick and claps only on one and three) or none
  std::string lead = "soft";   // bright, soft or none
  bool octave = false;         // the lead doubled an octave down
  bool pad = false;            // sustained chords under the part
};

struct Score {
  double tempo = 120;
  std::map<std::string, Part> parts;
  std::vector<Arrangement> form;
};

// "C", "F#", "Bb", "Am", "C#m": the chord's root (C3 .. B3) and its third.
bool ParseChord(const std::string& name, Chord& chord) {
  static const std::map<char, int> kSteps = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                             {'G', 7}, {'A', 9}, {'B', 11}};
  if (name.empty() || !kSteps.count(name[0])) return false;
  int step = kSteps.at(name[0]);
  size_t i = 1;
  if (i < name.size() && (name[i] == '#' || name[i] == 'b')) step += name[i++] == '#' ? 1 : -1;
  chord.third = 4;
  if (i < name.size() && name[i] == 'm') {
    chord.third = 3;
    ++i;
  }
  chord.root = 48 + ((step % 12) + 12) % 12;
  return i == name.size();
}

// "E5", "F#4", "Bb5": a MIDI note number (C4 = 60).
bool ParsePitch(const std::string& name, double& midi) {
  Chord chord;
  size_t octaveAt = 1;
  if (name.size() > 1 && (name[1] == '#' || name[1] == 'b')) octaveAt = 2;
  if (name.size() <= octaveAt || !ParseChord(name.substr(0, octaveAt), chord)) return false;
  const int octave = std::atoi(name.c_str() + octaveAt);
  midi = (chord.root - 48) + 12.0 * (octave + 1);
  return true;
}

// A bar of the lead: "E5/1 G5/.5 r/.5 A5/2".
bool ParseBar(const std::string& text, std::vector<ScoreNote>& notes, std::string& error) {
  std::istringstream in(text);
  std::string token;
  double beat = 0;
  while (in >> token) {
    const size_t slash = token.find('/');
    if (slash == std::string::npos) {
      error = "a note needs /BEATS: " + token;
      return false;
    }
    const double beats = std::atof(token.c_str() + slash + 1);
    const std::string pitch = token.substr(0, slash);
    if (beats <= 0) {
      error = "a note needs a length above 0: " + token;
      return false;
    }
    if (pitch != "r") {
      ScoreNote note{beat, 0, beats};
      if (!ParsePitch(pitch, note.midi)) {
        error = "not a note: " + token;
        return false;
      }
      notes.push_back(note);
    }
    beat += beats;
  }
  if (beat > 4.0 + 1e-9) {
    error = "a bar of more than four beats: " + text;
    return false;
  }
  return true;
}

bool LoadScore(const std::string& path, Score& score, std::string& error) {
  std::ifstream in(path);
  const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    error = "not a JSON object";
    return false;
  }
  score.tempo = json.value("tempo", 120.0);
  for (const auto& [name, part] : json.at("parts").items()) {
    Part& p = score.parts[name];
    for (const auto& chord : part.at("chords")) {
      Chord c;
      if (!ParseChord(chord.get<std::string>(), c)) {
        error = "not a chord: " + chord.get<std::string>();
        return false;
      }
      p.chords.push_back(c);
    }
    for (const auto& bar : part.at("lead")) {
      p.melody.emplace_back();
      if (!ParseBar(bar.get<std::string>(), p.melody.back(), error)) return false;
    }
    if (p.melody.size() != p.chords.size()) {
      error = "part " + name + ": as many lead bars as chords";
      return false;
    }
  }
  for (const auto& entry : json.at("form")) {
    Arrangement a;
    a.part = entry.at("part").get<std::string>();
    a.drums = entry.value("drums", a.drums);
    a.lead = entry.value("lead", a.lead);
    a.octave = entry.value("octave", false);
    a.pad = entry.value("pad", false);
    if (!score.parts.count(a.part)) {
      error = "the form names no part " + a.part;
      return false;
    }
    score.form.push_back(a);
  }
  return true;
}

int Bars(const Score& score) {
  int bars = 0;
  for (const Arrangement& a : score.form)
    bars += static_cast<int>(score.parts.at(a.part).chords.size());
  return bars;
}

// One bar of the band under a chord: drums, the bouncing bass, off-beat stabs or a pad.
void PlayBand(Stereo& song, const Arrangement& a, const Chord& chord, int bar, double barStart,
              double beat) {
  auto at = [&](double b) { return barStart + b * beat; };
  if (a.drums != "none") {
    MixPanned(song, Kick(), at(0), 0.9, 0.0);
    MixPanned(song, Kick(), at(2), 0.9, 0.0);
    MixPanned(song, Clap(100 + bar), at(1), 0.45, -0.1);
    MixPanned(song, Clap(200 + bar), at(3), 0.45, -0.1);
  }
  if (a.drums == "full") {
    if (bar % 2 == 1) MixPanned(song, Kick(), at(3.5), 0.6, 0.0);
    for (int e = 0; e < 8; ++e) {
      MixPanned(song, Hat(300 + bar * 8 + e, e % 2 ? 0.05 : 0.03), at(e * 0.5), e % 2 ? 0.22 : 0.12,
                0.45);
    }
  }
  const double line[8] = {0, 0, 12, 0, 7, 0, 12, 7};
  const int step = a.drums == "none" ? 2 : 1;  // a quiet part's bass walks in quarters
  for (int e = 0; e < 8; e += step) {
    MixPanned(song, Bass(chord.root - 12 + line[e], beat * 0.5 * step * 0.9), at(e * 0.5), 0.55,
              0.0);
  }
  if (a.pad) {
    MixPanned(song, Pad(chord.root, chord.third, beat * 4), at(0), 0.5, -0.3);
  } else {
    for (int e = 1; e < 8; e += 2)
      MixPanned(song, Stab(chord.root, chord.third, 0.2), at(e * 0.5), 0.35, -0.45);
  }
}

// Renders the whole form once, as a seamless stereo loop.
Stereo Music(const Score& score) {
  const double beat = 60.0 / score.tempo;
  const int bars = Bars(score);
  Stereo song{Buffer(Samples(bars * 4 * beat), 0.0f), Buffer(Samples(bars * 4 * beat), 0.0f)};
  Stereo lead{song.left, song.right};
  int bar = 0;
  for (const Arrangement& a : score.form) {
    const Part& part = score.parts.at(a.part);
    for (size_t b = 0; b < part.chords.size(); ++b, ++bar) {
      const double barStart = bar * 4 * beat;
      PlayBand(song, a, part.chords[b], bar, barStart, beat);
      if (a.lead == "none") continue;
      for (const ScoreNote& n : part.melody[b]) {
        const double length = n.beats * beat * 0.92;
        MixPanned(lead, Lead(n.midi, length, a.lead == "bright"), barStart + n.beat * beat, 0.42,
                  0.2);
        if (a.octave) {
          MixPanned(lead, Lead(n.midi - 12, length, false), barStart + n.beat * beat, 0.18, -0.2);
        }
      }
    }
  }
  StereoEcho(lead, beat * 0.75, 0.3, 0.35);
  for (size_t i = 0; i < song.left.size(); ++i) {
    song.left[i] += lead.left[i];
    song.right[i] += lead.right[i];
  }
  return song;
}

// Levels a track to an RMS loudness (dB of full scale, both channels), softly limiting the few
// peaks that would pass -1 dB.
void Level(Stereo& s, double rmsDb) {
  double sum = 0;
  for (size_t i = 0; i < s.left.size(); ++i) sum += s.left[i] * s.left[i] + s.right[i] * s.right[i];
  const double rms = std::sqrt(sum / (2.0 * std::max<size_t>(1, s.left.size())));
  if (rms <= 0) return;
  const double gain = std::pow(10.0, rmsDb / 20.0) / rms;
  const double ceiling = std::pow(10.0, -1.0 / 20.0);
  for (Buffer* channel : {&s.left, &s.right}) {
    for (float& v : *channel) v = static_cast<float>(ceiling * std::tanh(v * gain / ceiling));
  }
}

// The music's loudness in its file: the game plays it at a volume of 0.5, so it sits about
// 6 dB under the effects (whose RMS is -12 to -19 dB, about -16 dB for most).
constexpr double kMusicRmsDb = -16.0;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_sounds <SE folder> <score folder> <music WAV folder>\n");
    return 2;
  }
  const std::string se = argv[1];
  const struct {
    const char* name;
    Buffer (*make)();
  } effects[] = {{"tap", Tap},
                 {"change", Change},
                 {"run", Run},
                 {"sliding", Sliding},
                 {"slip", Slip},
                 {"count", Count},
                 {"start", Start},
                 {"goal", Goal},
                 {"get_coin", GetCoin},
                 {"hit_character", HitCharacter},
                 {"hit_object", HitObject},
                 {"goal_effect", GoalEffect},
                 {"jump", Jump},
                 {"accel_board", AccelBoard},
                 {"charge_full", ChargeFull},
                 {"purchase", Purchase}};
  for (const auto& e : effects) {
    if (!WriteWav(se + "/" + e.name + ".wav", e.make())) {
      std::fprintf(stderr, "make_sounds: cannot write %s/%s.wav\n", se.c_str(), e.name);
      return 1;
    }
  }
  // bgm001 the title and menus, bgm002 the races, bgm003 the bonus stage.
  for (const char* track : {"bgm001", "bgm002", "bgm003"}) {
    Score score;
    std::string error;
    const std::string path = std::string(argv[2]) + "/" + track + ".json";
    if (!LoadScore(path, score, error)) {
      std::fprintf(stderr, "make_sounds: %s: %s\n", path.c_str(), error.c_str());
      return 1;
    }
    Stereo music = Music(score);
    Level(music, kMusicRmsDb);
    const std::string out = std::string(argv[3]) + "/" + track + ".wav";
    if (!WriteWav(out, std::vector<const Buffer*>{&music.left, &music.right})) {
      std::fprintf(stderr, "make_sounds: cannot write %s\n", out.c_str());
      return 1;
    }
  }
  return 0;
}
