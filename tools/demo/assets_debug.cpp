// assets_debug.cpp: the FLAG WINDOW's sound, a short soft blip the debug
// modes play whenever the scenario changes a flag.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "demo_registry.h"

namespace {

constexpr int kRate = 22050;
// Integer division gives 1837 samples, so the data chunk is 3674 bytes.
constexpr int kSamples = kRate / 12;  // about 80 ms
constexpr double kPitch = 1320.0;
constexpr double kLevel = 6000.0;

// Appends the low byte first, as RIFF needs on any host: 22050 (0x5622) in 4 bytes becomes 22 56
// 00 00.
void PutLe(std::string& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

bool MakeFlagWindowSound(const std::string& game_folder) {
  std::string wav = "RIFF";
  // The RIFF size leaves out its own 8-byte header: 36 + 3674 = 3710 for a 3718-byte file.
  PutLe(wav, 36 + kSamples * 2, 4);
  wav += "WAVEfmt ";
  PutLe(wav, 16, 4);
  PutLe(wav, 1, 2);  // PCM
  PutLe(wav, 1, 2);  // mono
  PutLe(wav, kRate, 4);
  PutLe(wav, kRate * 2, 4);
  PutLe(wav, 2, 2);
  PutLe(wav, 16, 2);
  wav += "data";
  PutLe(wav, kSamples * 2, 4);
  for (int i = 0; i < kSamples; ++i) {
    // Falls in a straight line from 1 to 1/1837, so the sound ends near silence without a click.
    const double fade = 1.0 - static_cast<double>(i) / kSamples;
    const double v = kLevel * fade * std::sin(2.0 * 3.14159265358979 * kPitch * i / kRate);
    PutLe(wav, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v))), 2);
  }
  // The path is joined as is, so game_folder must end in a slash.
  std::ofstream out(game_folder + "voice/flagwindow.wav", std::ios::binary);
  out << wav;
  return static_cast<bool>(out);
}

const DemoAssetRegistrar kFlagWindowSound{{"voice/flagwindow.wav", MakeFlagWindowSound}};

}  // namespace
