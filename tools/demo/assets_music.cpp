// assets_music.cpp: the demo's music, twenty short looping tunes bgm/01.wav to
// bgm/20.wav (track n plays music number n), and the screens' click sound
// voice/SE403.wav.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "demo_registry.h"

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979;

// 16-bit mono PCM as a RIFF/WAVE file.
bool WriteWave(const std::string& path, const std::vector<int16_t>& samples) {
  std::ofstream out(path, std::ios::binary);
  const auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  const auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  out.write(reinterpret_cast<const char*>(samples.data()), bytes);
  return static_cast<bool>(out);
}

// A plucked note: a sine with a quick decay.
void AddNote(std::vector<int16_t>* pcm, size_t at, size_t length, double hz, double level) {
  for (size_t i = 0; i < length && at + i < pcm->size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double v = level * std::exp(-3.0 * t) * std::sin(2 * kPi * hz * t);
    (*pcm)[at + i] = static_cast<int16_t>((*pcm)[at + i] + v * 32767);
  }
}

// Track n: eight notes of a pentatonic scale, a pattern and a key of its own.
std::vector<int16_t> Tune(int n) {
  constexpr int kScale[] = {0, 2, 4, 7, 9, 12, 14, 16};
  constexpr int kPattern[] = {0, 2, 4, 5, 3, 1, 2, 6};
  const size_t step = kRate / (n % 2 ? 3 : 2);
  std::vector<int16_t> pcm(step * 8, 0);
  const double root = 220.0 * std::pow(2.0, (n % 7) / 12.0);
  for (int k = 0; k < 8; ++k) {
    const int degree = kScale[(kPattern[k] + n) % 8];
    AddNote(&pcm, step * k, step * 2, root * std::pow(2.0, degree / 12.0), 0.22);
    if (k % 4 == 0) AddNote(&pcm, step * k, step * 4, root / 2, 0.15);
  }
  return pcm;
}

bool MakeMusic(const std::string& game_folder) {
  for (int n = 1; n <= 20; ++n) {
    std::string name = std::to_string(n) + ".wav";
    if (n < 10) name.insert(0, 1, '0');
    if (!WriteWave(game_folder + "bgm/" + name, Tune(n))) return false;
  }
  return true;
}

bool MakeClick(const std::string& game_folder) {
  std::vector<int16_t> pcm(kRate / 12, 0);
  AddNote(&pcm, 0, pcm.size(), 1320.0, 0.3);
  return WriteWave(game_folder + "voice/SE403.wav", pcm);
}

const DemoAssetRegistrar kMusic{{"bgm/01.wav ... bgm/20.wav", MakeMusic}};
const DemoAssetRegistrar kClick{{"voice/SE403.wav", MakeClick}};

}  // namespace
