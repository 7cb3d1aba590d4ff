// Draws the game's sound effects and its background music as 16-bit mono WAV files:
//   gen_sounds <out>/Resources  ->  <out>/Resources/Audios/Sounds/<name>.wav
//                                   <out>/Resources/Audios/Musics/<name>.wav
// Everything is synthesised from sines, simple waves and seeded noise, so the output is the
// same on every run. A hand-made file of the same name under assets/Resources/Audios is
// found first and replaces the generated one.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<float>;

// ---- building blocks

/// Seeded white noise in -1..1 (a fixed LCG: the same file on every build).
struct Noise {
  uint32_t state;
  explicit Noise(uint32_t seed) : state(seed) {}
  float next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.f;
  }
};

enum class Wave { Sine, Triangle, Square, Saw };

double osc(Wave w, double phase) {  // phase in cycles
  double f = phase - std::floor(phase);
  switch (w) {
    case Wave::Sine:
      return std::sin(2 * kPi * f);
    case Wave::Triangle:
      return 1 - 4 * std::fabs(f - 0.5);
    case Wave::Square:
      return f < 0.5 ? 0.7 : -0.7;
    case Wave::Saw:
      return 2 * f - 1;
  }
  return 0;
}

double noteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

int samplesOf(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

/// Attack, then exponential decay with time constant `decay` seconds; zero past `length`.
double envelope(double t, double attack, double decay, double length) {
  if (t < 0 || t >= length) return 0;
  double a = attack > 0 ? std::min(1.0, t / attack) : 1.0;
  double tail = std::min(1.0, (length - t) / 0.005);  // 5 ms release: no click at the end
  return a * std::exp(-t / decay) * tail;
}

struct Voice {
  Wave wave = Wave::Sine;
  double hz = 440, hzEnd = 0;  // hzEnd > 0: exponential glide over the note
  double amp = 0.5;
  double attack = 0.003, decay = 0.2, length = 0.3;
  double vibratoHz = 0, vibratoDepth = 0;  // depth in semitones
};

/// Adds a note at `start` seconds. With `wrap`, samples past the end continue at the start
/// (seamless loops).
void addVoice(Samples& out, double start, const Voice& v, bool wrap = false) {
  const int n = samplesOf(v.length);
  const int first = samplesOf(start);
  double phase = 0;
  for (int i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kRate;
    double hz = v.hzEnd > 0 ? v.hz * std::pow(v.hzEnd / v.hz, t / v.length) : v.hz;
    if (v.vibratoDepth > 0) hz *= std::pow(2.0, v.vibratoDepth * std::sin(2 * kPi * v.vibratoHz * t) / 12);
    phase += hz / kRate;
    size_t idx = static_cast<size_t>(first + i);
    if (idx >= out.size()) {
      if (!wrap) break;
      idx %= out.size();
    }
    out[idx] += static_cast<float>(v.amp * envelope(t, v.attack, v.decay, v.length) * osc(v.wave, phase));
  }
}

/// Noise through a one-pole low-pass whose cut-off glides from `hzFrom` to `hzTo`.
void addNoise(Samples& out, double start, double length, double amp, double attack, double decay, double hzFrom,
              double hzTo, uint32_t seed) {
  Noise noise(seed);
  const int n = samplesOf(length);
  const int first = samplesOf(start);
  double lp = 0;
  for (int i = 0; i < n && first + i < static_cast<int>(out.size()); ++i) {
    double t = static_cast<double>(i) / kRate;
    double cut = hzFrom * std::pow(hzTo / hzFrom, t / length);
    double k = 1 - std::exp(-2 * kPi * cut / kRate);
    lp += k * (noise.next() - lp);
    out[static_cast<size_t>(first + i)] += static_cast<float>(amp * envelope(t, attack, decay, length) * lp);
  }
}

/// A bell-like tone: a sine with a few inharmonic partials that fade faster.
void addBell(Samples& out, double start, double hz, double amp, double length) {
  const double partials[][3] = {{1, 1, 1}, {2.0, 0.35, 0.5}, {3.01, 0.15, 0.3}, {4.2, 0.08, 0.2}};
  for (auto& p : partials) {
    Voice v{Wave::Sine, hz * p[0], 0, amp * p[1], 0.002, length * 0.35 * p[2], length};
    addVoice(out, start, v);
  }
}

/// Scales to a peak of `peak` after a gentle tanh limiter; effects (not loops) also fade
/// out over their last 10 ms, so a note still ringing at the end does not click.
void finish(Samples& s, float peak, bool loops = false) {
  if (!loops) {
    const size_t fade = std::min(s.size(), static_cast<size_t>(samplesOf(0.01)));
    for (size_t i = 0; i < fade; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
  }
  float m = 0;
  for (float& x : s) {
    x = std::tanh(x);
    m = std::max(m, std::fabs(x));
  }
  if (m > 0)
    for (float& x : s) x *= peak / m;
}

void writeWav(const fs::path& file, const Samples& s) {
  fs::create_directories(file.parent_path());
  std::string bytes;
  auto put16 = [&](uint16_t v) {
    bytes += static_cast<char>(v & 0xff);
    bytes += static_cast<char>(v >> 8);
  };
  auto put32 = [&](uint32_t v) {
    put16(static_cast<uint16_t>(v & 0xffff));
    put16(static_cast<uint16_t>(v >> 16));
  };
  const uint32_t dataSize = static_cast<uint32_t>(s.size() * 2);
  bytes += "RIFF";
  put32(36 + dataSize);
  bytes += "WAVEfmt ";
  put32(16);
  put16(1);  // PCM
  put16(1);  // mono
  put32(kRate);
  put32(kRate * 2);
  put16(2);   // block size
  put16(16);  // bits
  bytes += "data";
  put32(dataSize);
  for (float x : s) {
    long v = std::lround(std::clamp(x, -1.f, 1.f) * 32767.f);
    put16(static_cast<uint16_t>(static_cast<int16_t>(v)));
  }
  std::ofstream f(file, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!f) {
    std::fprintf(stderr, "gen_sounds: cannot write %s\n", file.string().c_str());
    std::exit(1);
  }
}

Samples blank(double seconds) { return Samples(static_cast<size_t>(samplesOf(seconds)), 0.f); }

// ---- the effects

Samples click() {  // a short woody tick for every button
  Samples s = blank(0.07);
  addVoice(s, 0, {Wave::Sine, 1500, 700, 0.8, 0.001, 0.012, 0.07});
  addNoise(s, 0, 0.015, 0.3, 0.0005, 0.004, 6000, 3000, 11);
  finish(s, 0.6f);
  return s;
}

Samples hit() {  // a soft pop, heard on every brick contact: short and unobtrusive
  Samples s = blank(0.09);
  addVoice(s, 0, {Wave::Sine, 720, 380, 0.9, 0.001, 0.025, 0.09});
  addVoice(s, 0, {Wave::Triangle, 1440, 700, 0.15, 0.001, 0.01, 0.05});
  finish(s, 0.45f);
  return s;
}

Samples brickBreak() {  // a crunch: bright noise burst over a low knock
  Samples s = blank(0.25);
  addNoise(s, 0, 0.22, 1.0, 0.001, 0.05, 7000, 900, 23);
  addNoise(s, 0.03, 0.12, 0.6, 0.001, 0.03, 4000, 1500, 29);
  addVoice(s, 0, {Wave::Sine, 260, 120, 0.6, 0.001, 0.04, 0.15});
  finish(s, 0.6f);
  return s;
}

Samples laser() {  // a zap falling from high to low
  Samples s = blank(0.28);
  addVoice(s, 0, {Wave::Saw, 2200, 180, 0.35, 0.002, 0.12, 0.28});
  addVoice(s, 0, {Wave::Square, 1100, 90, 0.2, 0.002, 0.1, 0.26});
  finish(s, 0.5f);
  return s;
}

Samples starUp() {  // a rising three-note chime
  Samples s = blank(1.0);
  const int notes[] = {76, 80, 83, 88};  // E5 G#5 B5 E6
  for (int i = 0; i < 4; ++i) addBell(s, i * 0.08, noteHz(notes[i]), i == 3 ? 0.5 : 0.35, 1.0 - i * 0.08);
  finish(s, 0.6f);
  return s;
}

Samples bomb() {  // a deep boom with a noisy blast
  Samples s = blank(0.8);
  addVoice(s, 0, {Wave::Sine, 110, 35, 1.0, 0.002, 0.25, 0.8});
  addNoise(s, 0, 0.7, 1.2, 0.002, 0.18, 3500, 200, 37);
  finish(s, 0.8f);
  return s;
}

Samples quake() {  // the weakening tool: a rolling rumble
  Samples s = blank(1.0);
  addNoise(s, 0, 1.0, 1.5, 0.05, 0.45, 400, 120, 41);
  Voice low{Wave::Sine, 55, 45, 0.6, 0.03, 0.5, 1.0};
  low.vibratoHz = 9;
  low.vibratoDepth = 1.5;
  addVoice(s, 0, low);
  for (size_t i = 0; i < s.size(); ++i)  // tremble
    s[i] *= static_cast<float>(0.75 + 0.25 * std::sin(2 * kPi * 11 * static_cast<double>(i) / kRate));
  finish(s, 0.75f);
  return s;
}

Samples danger() {  // two-tone warning, twice
  Samples s = blank(0.75);
  for (int i = 0; i < 2; ++i) {
    addVoice(s, i * 0.36, {Wave::Square, 880, 0, 0.2, 0.005, 0.3, 0.16});
    addVoice(s, i * 0.36 + 0.17, {Wave::Square, 660, 0, 0.2, 0.005, 0.3, 0.16});
  }
  finish(s, 0.3f);
  return s;
}

Samples reviveOffer() {  // the board reached the line: a tense fall, then a hopeful shimmer
  Samples s = blank(1.1);
  addVoice(s, 0, {Wave::Triangle, noteHz(67), 0, 0.5, 0.01, 0.3, 0.28});
  addVoice(s, 0.25, {Wave::Triangle, noteHz(63), 0, 0.5, 0.01, 0.35, 0.35});
  for (int i = 0; i < 5; ++i) addBell(s, 0.55 + i * 0.07, noteHz(79 + (i % 2) * 3), 0.18, 0.5);
  finish(s, 0.55f);
  return s;
}

Samples levelFailed() {  // the lose sting: three falling notes and a drooping last one
  Samples s = blank(1.4);
  const int notes[] = {67, 66, 65};
  for (int i = 0; i < 3; ++i) addVoice(s, i * 0.22, {Wave::Saw, noteHz(notes[i]), 0, 0.25, 0.01, 0.3, 0.2});
  Voice last{Wave::Saw, noteHz(64), noteHz(62), 0.3, 0.01, 0.6, 0.75};
  last.vibratoHz = 5;
  last.vibratoDepth = 0.3;
  addVoice(s, 0.66, last);
  addVoice(s, 0.66, {Wave::Sine, noteHz(40), noteHz(38), 0.4, 0.01, 0.6, 0.75});
  finish(s, 0.55f);
  return s;
}

Samples levelWin() {  // the win jingle: a major arpeggio up to a held chord
  Samples s = blank(1.5);
  const int run[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) addVoice(s, i * 0.11, {Wave::Triangle, noteHz(run[i]), 0, 0.35, 0.005, 0.2, 0.18});
  for (int n : {72, 76, 79, 84}) addVoice(s, 0.46, {Wave::Triangle, noteHz(n), 0, 0.22, 0.01, 0.5, 1.0});
  addBell(s, 0.46, noteHz(96), 0.15, 1.0);
  finish(s, 0.6f);
  return s;
}

Samples addBalls() {  // ten more balls: an upward sweep with sparkles
  Samples s = blank(0.5);
  addVoice(s, 0, {Wave::Triangle, 400, 1600, 0.4, 0.005, 0.2, 0.3});
  for (int i = 0; i < 4; ++i) addBell(s, 0.12 + i * 0.07, noteHz(84 + i * 2), 0.15, 0.3);
  finish(s, 0.55f);
  return s;
}

Samples ballAdded() {  // the extra-ball cell: a bubbly two-note bloop
  Samples s = blank(0.3);
  addVoice(s, 0, {Wave::Sine, noteHz(72), noteHz(76), 0.5, 0.003, 0.06, 0.1});
  addVoice(s, 0.09, {Wave::Sine, noteHz(79), noteHz(84), 0.5, 0.003, 0.08, 0.2});
  finish(s, 0.5f);
  return s;
}

Samples skillChoose() {  // picking a tool: a quick bright blip
  Samples s = blank(0.16);
  addVoice(s, 0, {Wave::Square, noteHz(81), 0, 0.25, 0.002, 0.05, 0.07});
  addVoice(s, 0.06, {Wave::Square, noteHz(88), 0, 0.25, 0.002, 0.06, 0.1});
  finish(s, 0.45f);
  return s;
}

Samples shuffle() {  // a whoosh
  Samples s = blank(0.4);
  addNoise(s, 0, 0.4, 1.2, 0.15, 0.2, 500, 5000, 53);
  finish(s, 0.5f);
  return s;
}

Samples coin() {  // a coin ding
  Samples s = blank(0.45);
  addBell(s, 0, noteHz(88), 0.4, 0.12);
  addBell(s, 0.07, noteHz(93), 0.5, 0.38);
  finish(s, 0.55f);
  return s;
}

// ---- music

/// A gentle 24-second loop: C - Am - F - G twice at 80 beats per minute, a soft pad, a
/// plucked arpeggio and a bass line. Notes that ring past the end continue at the start, so
/// the loop point needs no fade.
Samples music() {
  constexpr double beat = 60.0 / 80;
  constexpr double bar = 4 * beat;
  Samples s = blank(8 * bar);
  const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
  const int bass[4] = {36, 33, 29, 31};
  const int arp[8] = {0, 1, 2, 1, 0, 2, 1, 2};
  for (int b = 0; b < 8; ++b) {
    const int* c = chords[b % 4];
    double t0 = b * bar;
    for (int i = 0; i < 3; ++i) {
      Voice pad{Wave::Sine, noteHz(c[i]), 0, 0.07, 0.4, 6.0, bar + 0.4};
      pad.vibratoHz = 4.5;
      pad.vibratoDepth = 0.05;
      addVoice(s, t0, pad, true);
      addVoice(s, t0, {Wave::Triangle, noteHz(c[i]) * 1.003, 0, 0.04, 0.5, 5.0, bar + 0.4}, true);
    }
    addVoice(s, t0, {Wave::Sine, noteHz(bass[b % 4]), 0, 0.35, 0.01, 1.0, 2 * beat}, true);
    addVoice(s, t0 + 2 * beat, {Wave::Sine, noteHz(bass[b % 4] + 7), 0, 0.25, 0.01, 0.8, 2 * beat}, true);
    for (int k = 0; k < 8; ++k) {
      int note = c[arp[k]] + 12 + (b >= 4 && k == 7 ? 12 : 0);  // the second pass reaches higher
      addVoice(s, t0 + k * beat / 2, {Wave::Triangle, noteHz(note), 0, 0.12, 0.004, 0.25, 0.7}, true);
    }
  }
  finish(s, 0.5f, true);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: gen_sounds <output Resources folder>\n");
    return 2;
  }
  const fs::path sounds = fs::path(argv[1]) / "Audios" / "Sounds";
  const fs::path musics = fs::path(argv[1]) / "Audios" / "Musics";
  struct Entry {
    const char* file;
    Samples (*make)();
  };
  const Entry effects[] = {
      {"click", click},
      {"hit", hit},
      {"break", brickBreak},
      {"shexian", laser},
      {"starup", starUp},
      {"bomb", bomb},
      {"dizhen", quake},
      {"danger", danger},
      {"openfuhuo", reviveOffer},
      {"guankafailed", levelFailed},
      {"level_congrats", levelWin},
      {"daojuaddball", addBalls},
      {"balladdone", ballAdded},
      {"skill_choose", skillChoose},
      {"skill_0", shuffle},
      {"collect_coin", coin},
  };
  for (const Entry& e : effects) writeWav(sounds / (std::string(e.file) + ".wav"), e.make());
  writeWav(musics / "music_startandmenu.wav", music());
  return 0;
}
