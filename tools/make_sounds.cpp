// Synthesises the game's sound effects and its music track as mono 22050 Hz 16-bit WAV files.
// Built and run by tools/make_sounds.sh, which also encodes the music to Ogg Vorbis.
//
//   make_sounds <SE folder> <music WAV path>
//
// Everything is computed from fixed seeds, so the output is the same on every run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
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

bool WriteWav(const std::string& path, const Buffer& buffer) {
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&out](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&out](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const uint32_t data = static_cast<uint32_t>(buffer.size() * 2);
  out.write("RIFF", 4);
  u32(36 + data);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(data);
  for (float s : buffer) {
    const auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    u16(static_cast<uint16_t>(v));
  }
  return static_cast<bool>(out);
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

constexpr double kBeat = 0.5;  // 120 beats per minute
constexpr int kBars = 16;      // 32 s, looping seamlessly

struct Note {
  double beat;  // from the start of its bar
  double midi;
  double beats;
};

// C, G, Am, F, then C, G, F, G (which leads back to C), twice.
const double kChordRoots[8] = {48, 43, 45, 41, 48, 43, 41, 43};
const double kChordThirds[8] = {4, 4, 3, 4, 4, 4, 4, 4};

const std::vector<std::vector<Note>> kMelodyA = {
    {{0, 76, 1}, {1, 79, 0.5}, {1.5, 81, 0.5}, {2, 79, 1}, {3, 76, 1}},
    {{0, 74, 1}, {1, 79, 1}, {2, 83, 1.5}, {3.5, 81, 0.5}},
    {{0, 84, 1}, {1, 83, 0.5}, {1.5, 81, 0.5}, {2, 76, 1}, {3, 81, 1}},
    {{0, 81, 1.5}, {1.5, 79, 0.5}, {2, 77, 1}, {3, 72, 1}},
};
const std::vector<std::vector<Note>> kMelodyB = {
    {{0, 79, 0.5}, {0.5, 79, 0.5}, {1, 84, 1}, {2, 88, 1}, {3, 86, 0.5}, {3.5, 84, 0.5}},
    {{0, 83, 1}, {1, 86, 1}, {2, 79, 2}},
    {{0, 81, 1}, {1, 84, 1}, {2, 81, 0.5}, {2.5, 79, 0.5}, {3, 77, 1}},
    {{0, 79, 1}, {1, 83, 0.5}, {1.5, 86, 0.5}, {2, 86, 1.5}, {3.5, 83, 0.5}},
};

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

Buffer Bass(double note, double beats) {
  const double f = Midi(note);
  const double length = beats * kBeat * 0.9;
  Svf lp;
  return Render(length, [&, f, length](double t) {
    const double raw = 0.6 * Triangle(f * t) + 0.5 * SoftSaw(f * t);
    return lp.Step(static_cast<float>(raw), 500.0 + 1200.0 * std::exp(-t / 0.06)).low *
           Pluck(t, 0.004, 0.25, length);
  });
}

Buffer Stab(double root, double third) {
  Buffer b;
  for (double interval : {12.0, 12.0 + third, 19.0}) {
    const double f = Midi(root + 12.0 + interval);
    MixInto(b,
            Render(0.2, [f](double t) { return SoftSquare(f * t) * Pluck(t, 0.003, 0.06, 0.2); }),
            0.0, 0.33);
  }
  return b;
}

Buffer Lead(double note, double beats, bool bright) {
  const double f = Midi(note);
  const double length = beats * kBeat * 0.92;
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

Buffer Music() {
  Buffer song(Samples(kBars * 4 * kBeat), 0.0f);
  auto at = [](int bar, double beat) { return (bar * 4 + beat) * kBeat; };
  for (int bar = 0; bar < kBars; ++bar) {
    const int chord = bar % 8;
    const double root = kChordRoots[chord];
    const double third = kChordThirds[chord];
    // Drums: kick on one and three (plus a push before three), claps on two and four, hats on
    // the eighths.
    MixInto(song, Kick(), at(bar, 0), 0.9, true);
    MixInto(song, Kick(), at(bar, 2), 0.9, true);
    if (bar % 2 == 1) MixInto(song, Kick(), at(bar, 3.5), 0.6, true);
    MixInto(song, Clap(100 + bar), at(bar, 1), 0.45, true);
    MixInto(song, Clap(200 + bar), at(bar, 3), 0.45, true);
    for (int e = 0; e < 8; ++e) {
      MixInto(song, Hat(300 + bar * 8 + e, e % 2 ? 0.05 : 0.03), at(bar, e * 0.5),
              e % 2 ? 0.22 : 0.12, true);
    }
    // Bass: a bouncing root-octave-fifth line.
    const double line[8] = {0, 0, 12, 0, 7, 0, 12, 7};
    for (int e = 0; e < 8; ++e)
      MixInto(song, Bass(root + line[e], 0.5), at(bar, e * 0.5), 0.5, true);
    // Chord stabs on the off-beats.
    for (int e = 1; e < 8; e += 2) MixInto(song, Stab(root, third), at(bar, e * 0.5), 0.35, true);
    // Melody: A then B, the second time round a brighter lead doubled an octave down.
    const auto& melody = (bar / 4) % 2 == 0 ? kMelodyA : kMelodyB;
    const bool second = bar >= 8;
    for (const Note& n : melody[bar % 4]) {
      MixInto(song, Lead(n.midi, n.beats, second), at(bar, n.beat), 0.42, true);
      if (second) MixInto(song, Lead(n.midi - 12, n.beats, false), at(bar, n.beat), 0.18, true);
    }
  }
  Normalize(song, -3);
  return song;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_sounds <SE folder> <music WAV path>\n");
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
  if (!WriteWav(argv[2], Music())) {
    std::fprintf(stderr, "make_sounds: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
