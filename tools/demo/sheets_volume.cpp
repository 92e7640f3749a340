// sheets_volume.cpp: the volume screen's sheets "p_volume" (the page, the
// knobs, every switch in its four states, the speakers' portraits) and
// "p_volume2" (the captions), the wait picture "p_PleaseWait", and the test
// sounds and music number 99 the screen plays, written as WAV files in the
// folders the sound lookup reads.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "demo_paint.h"
#include "demo_registry.h"
#include "graphics/draw_surface.h"
#include "platform/sj_literal.h"

using namespace demo_colour;

namespace {

// Paints the volume screen's sheets and synthesises its sounds. DrawVolumeSheet puts the page in
// the top 768 rows and packs the alternative button states, knobs and portraits below it, in cells
// placed by literal coordinates that have to agree with the registered sheet size. The sounds take
// a separate path: two asset registrars hold functions that receive the game folder and pass a
// path and a list of pitches to WriteTones, which builds the whole WAV in memory before it opens
// the file.
constexpr uint32_t kPanel = 0x00301C10;
constexpr uint32_t kRed = 0x003030C0;

const char* const kRowNames[8] = {
    u8"全体の音量"_sj, u8"ＢＧＭ"_sj,   u8"音声"_sj,         u8"効果音"_sj,
    u8"環境音"_sj,     u8"環境の声"_sj, u8"効果音ループ"_sj, u8"特別な効果音"_sj,
};

void Small(DrawSurface* s, int x, int y, uint32_t fill, uint32_t ink, const char* label) {
  Box(s, x, y, x + 72, y + 18, fill, kLight);
  CentredLabel(s, x, y, x + 72, y + 18, 14, ink, label);
}

void Big(DrawSurface* s, int x, int y, int w, int h, uint32_t fill, uint32_t ink,
         const char* label) {
  Box(s, x, y, x + w, y + h, fill, kLight);
  CentredLabel(s, x, y, x + w, y + h, 20, ink, label);
}

void DrawPage(DrawSurface* s) {
  for (int y = 0; y < 768; y += 8) {
    // v rises from 20 in the first band to 20 + 760 * 40 / 768 = 59 in the last. It goes into the
    // low byte, with two thirds and one third of it in the next two bytes.
    const uint32_t v = static_cast<uint32_t>(20 + y * 40 / 768);
    Fill(s, 0, y, 1024, y + 8, (v / 3) << 16 | (v * 2 / 3) << 8 | v);
  }
  Label(s, 40, 40, 40, kWhite, u8"音量設定"_sj);
  Box(s, 439, 54, 935, 80, kPanel, kGrey);
  for (int r = 0; r < 8; ++r) {
    const int y = 125 + 70 * r;
    Label(s, 41, y, 18, kWhite, kRowNames[r]);
    Box(s, 41, y + 24, 442, y + 54, kPanel, kGrey);
    Fill(s, 50, y + 38, 434, y + 40, kLight);
    // Multiplying before dividing keeps the rounding error from adding up: t = 1 gives 88, and t =
    // 10 gives 434, exactly the end of the line above.
    for (int t = 0; t <= 10; ++t)
      Fill(s, 50 + t * 384 / 10, y + 34, 51 + t * 384 / 10, y + 44, kLight);
    // Row 0 has no test button, which is why DrawVolumeSheet draws the lit and playing versions
    // for rows 1 to 7 only.
    if (r > 0) Small(s, 301, y, kSteel, kWhite, u8"試聴"_sj);
    Small(s, 381, y, kSteel, kWhite, u8"消音"_sj);
  }
  Label(s, 520, 130, 18, kWhite, u8"キャラクターごとの声"_sj);
  Label(s, 521, 585, 16, kLight, u8"音量をすべて最初の状態にします"_sj);
  Big(s, 521, 611, 216, 40, kSteel, kWhite, u8"初期設定に戻す"_sj);
  Big(s, 629, 715, 176, 35, kSteel, kWhite, u8"設定画面へ"_sj);
  Big(s, 829, 715, 176, 35, kSteel, kWhite, u8"戻る"_sj);
}

// Each switch row in its four states: off, lit off, lit on, on.
void Switches(DrawSurface* s, int y, const char* off, const char* on) {
  Small(s, 648, y, kRed, kWhite, off);
  Small(s, 720, y, kAmber, kNavy, off);
  Small(s, 792, y, kAmber, kNavy, on);
  Small(s, 864, y, kSteel, kWhite, on);
}

void DrawVolumeSheet(DrawSurface* s) {
  s->Fill(0, nullptr);
  DrawPage(s);
  // Knobs and their masks.
  Box(s, 936, 768, 955, 800, kSteel, kWhite);
  Box(s, 955, 768, 974, 800, kAmber, kWhite);
  Fill(s, 974, 768, 1012, 800, kWhite);
  Switches(s, 768, u8"消音中"_sj, u8"消音"_sj);
  // Continues 18 pixels below row 0's switches; k = 7 ends at 786 + 108 + 18 = 912, where the
  // speakers' switches begin.
  for (int k = 1; k <= 7; ++k) {
    const int y = 786 + 18 * (k - 1);
    Switches(s, y, u8"消音中"_sj, u8"消音"_sj);
    Small(s, 504, y, kAmber, kNavy, u8"試聴"_sj);
    Small(s, 576, y, kGreen, kNavy, u8"再生中"_sj);
  }
  // Each speaker has an 18-pixel switch row and, on its own 46-pixel pitch, a grey and a named
  // portrait. The last portrait ends at 878 + 46 * 21 = 1844, the sheet's height.
  for (int c = 0; c < 21; ++c) {
    Switches(s, 912 + 18 * c, u8"声なし"_sj, u8"声あり"_sj);
    const int y = 878 + 46 * c;
    Box(s, 0, y, 136, y + 46, 0x00303030, kGrey);
    Label(s, 6, y + 4, 16, kGrey, u8"？？？"_sj);
    Box(s, 136, y, 272, y + 46, kPanel, kLight);
    const char* digits[] = {u8"０"_sj, u8"１"_sj, u8"２"_sj, u8"３"_sj, u8"４"_sj,
                            u8"５"_sj, u8"６"_sj, u8"７"_sj, u8"８"_sj, u8"９"_sj};
    std::string text = u8"話者"_sj;
    // Full-width digits are multi-byte strings, so they are looked up rather than computed. c = 8
    // gives one digit, 9, and c = 20 gives 2 and then 1; the first two speakers then have their
    // text replaced by a name.
    if (c + 1 >= 10) text += digits[(c + 1) / 10];
    text += digits[(c + 1) % 10];
    if (c == 0) text = u8"ユイ"_sj;
    if (c == 1) text = u8"カイ"_sj;
    Label(s, 142, y + 4, 16, kWhite, text.c_str());
  }
  Big(s, 216, 838, 216, 40, kAmber, kNavy, u8"初期設定に戻す"_sj);
  Big(s, 176, 768, 176, 35, kAmber, kNavy, u8"戻る"_sj);
  Big(s, 176, 803, 176, 35, kAmber, kNavy, u8"設定画面へ"_sj);
}

void DrawCaptions(DrawSurface* s) {
  const char* captions[] = {
      u8"すべての音の大きさを変えます"_sj,     u8"ＢＧＭの音量を変えます"_sj,
      u8"キャラクターの声の音量を変えます"_sj, u8"効果音の音量を変えます"_sj,
      u8"環境音の音量を変えます"_sj,           u8"環境の声の音量を変えます"_sj,
      u8"効果音ループの音量を変えます"_sj,     u8"特別な効果音の音量を変えます"_sj,
      u8"試聴の音を鳴らす・止める"_sj,         u8"音を出す・出さないを切り替えます"_sj,
  };
  // Ten strips of 26 rows cover the whole 496 x 260 sheet, so it is not cleared first. The first
  // eight captions follow the order of kRowNames.
  for (int i = 0; i < 10; ++i) {
    Fill(s, 0, 26 * i, 496, 26 * i + 26, kPanel);
    Label(s, 8, 26 * i + 4, 18, kWhite, captions[i]);
  }
}

void DrawPleaseWait(DrawSurface* s) {
  s->Fill(0, nullptr);
  Fill(s, 0, 0, 1024, 768, 0x00180C08);
  CentredLabel(s, 0, 330, 1024, 430, 36, kWhite, u8"しばらくお待ちください"_sj);
}

const DemoSheetRegistrar kSheets{{"p_volume", 1024, 1844, DrawVolumeSheet},
                                 {"p_volume2", 496, 260, DrawCaptions},
                                 {"p_PleaseWait", 1024, 768, DrawPleaseWait}};

// A mono 16-bit WAV of tones, each of `ms` milliseconds at a quarter of full scale.
bool WriteTones(const std::string& path, const std::vector<double>& hz, int ms) {
  constexpr uint32_t kRate = 22050;
  // Rounds down to whole frames: 250 ms gives 5512 per tone, so two tones make 11024 frames and
  // 22048 bytes of data.
  const uint32_t per_tone = kRate * static_cast<uint32_t>(ms) / 1000;
  const uint32_t frames = per_tone * static_cast<uint32_t>(hz.size());
  std::string wav;
  // Appends exactly four characters, so a shorter tag needs its padding, as in "fmt ".
  auto text = [&](const char* t) { wav.append(t, 4); };
  // Writes the low byte first whatever the host's byte order.
  auto le = [&](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) wav.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
  };
  text("RIFF");
  // The size leaves out the first 8 bytes of the 44-byte header, hence 36 plus the samples.
  le(36 + frames * 2, 4);
  text("WAVE");
  text("fmt ");
  le(16, 4);
  le(1, 2);  // PCM
  le(1, 2);  // mono
  le(kRate, 4);
  le(kRate * 2, 4);
  le(2, 2);
  le(16, 2);
  text("data");
  le(frames * 2, 4);
  for (uint32_t i = 0; i < frames; ++i) {
    // t restarts at zero with each tone, so each sine begins at phase zero. frames is a multiple
    // of per_tone, which keeps the index within hz.
    const double f = hz[i / per_tone], t = static_cast<double>(i % per_tone) / kRate;
    // A short fade at each end of a tone, so the loop has no click.
    const double edge =
        std::min(1.0, std::min(t, static_cast<double>(per_tone) / kRate - t) * 100.0);
    // Goes through int16_t because converting a negative double straight to an unsigned type is
    // undefined.
    le(static_cast<uint16_t>(static_cast<int16_t>(8000.0 * edge * std::sin(2.0 * M_PI * f * t))),
       2);
  }
  // Binary mode keeps sample bytes equal to a newline from being translated. The folder is not
  // created here; if the open fails, the write does nothing and the result is false.
  std::ofstream out(path, std::ios::binary);
  out.write(wav.data(), static_cast<std::streamsize>(wav.size()));
  return static_cast<bool>(out);
}

struct TestTone {
  const char* name;
  double hz;
};
constexpr TestTone kTestTones[] = {{"test_voice", 440.0}, {"test_se", 660.0},
                                   {"test_bgv", 330.0},   {"test_bgvplay", 392.0},
                                   {"test_selp", 523.3},  {"test_hselp", 587.3}};

// game_folder must end in a separator, since "voice/" is appended directly. The first failure
// stops the loop and leaves the files already written.
bool MakeTestSounds(const std::string& game_folder) {
  for (const TestTone& t : kTestTones)
    if (!WriteTones(game_folder + "voice/" + t.name + ".wav", {t.hz, t.hz * 1.5}, 250))
      return false;
  return true;
}

bool MakeTestMusic(const std::string& game_folder) {
  return WriteTones(game_folder + "bgm/99.wav", {261.6, 329.6, 392.0, 523.3, 392.0, 329.6}, 400);
}

const DemoAssetRegistrar kTestSounds{{"voice/test_*.wav", MakeTestSounds}};
const DemoAssetRegistrar kTestMusic{{"bgm/99.wav", MakeTestMusic}};

}  // namespace
