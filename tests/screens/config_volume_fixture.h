// config_volume_fixture.h: the configuration and volume screens on the fake
// clock with the game screen and stand-ins for the others; sheets of plain
// colours; the real sound system on a mixer pulled by hand, with test sounds
// and music files written as WAV files.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "screens/config_scene.h"
#include "screens/screen_fixture.h"
#include "screens/volume_scene.h"

namespace screen_test {

// The sheets' colours (COLORREF and the pixel they give).
constexpr uint32_t kPageColour = 0x00402010, kPagePixel = 0x00102040;
constexpr uint32_t kStateColour = 0x0000C000, kStatePixel = 0x0000C000;
constexpr uint32_t kHoverColour = 0x000000C0, kHoverPixel = 0x00C00000;

// The screens' sheets: every picture of a row's buttons selected (x 656 on the
// configuration sheet, the muted column on the volume sheet) and lit.
struct ConfigVolumeSheet {
  const char* name;
  int w, h;
  uint32_t colour;
  struct {
    SurfaceRect r;
    uint32_t colour;
  } patches[2];
};
inline const ConfigVolumeSheet kConfigVolumeSheets[] = {
    {"p_config",
     1024,
     1312,
     kPageColour,
     {{{656, 768, 768, 1312}, kStateColour}, {{544, 768, 656, 1312}, kHoverColour}}},
    {"p_volume",
     1024,
     1844,
     kPageColour,
     {{{648, 768, 720, 1290}, kStateColour}, {{720, 768, 864, 1290}, kHoverColour}}},
    {"p_volume2", 496, 260, kHoverColour, {}},
    {"p_PleaseWait", 1024, 768, 0, {}},
};

inline Scene* MakeConfigVolumeScene(int index) {
  switch (index) {
    case SCENE_GAME: return new GameScene(g_fake_hosts->hosts());
    case SCENE_CONFIG: return new ConfigScene(g_fake_hosts->hosts());
    case SCENE_VOLUME: return new VolumeScene(g_fake_hosts->hosts());
    case SCENE_TITLE:
    case SCENE_MAP:
    case SCENE_PART_MENU: return new VisitedScene;
    default: return nullptr;
  }
}

class ConfigVolumeTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    static bool written = false;
    if (!written) {
      for (const ConfigVolumeSheet& sheet : kConfigVolumeSheets)
        WriteSheet(sheet.name, sheet.w, sheet.h, sheet.colour,
                   {{sheet.patches[0].r, sheet.patches[0].colour},
                    {sheet.patches[1].r, sheet.patches[1].colour}});
      written = true;
    }
    g_app.SetSceneFactory(MakeConfigVolumeScene);
    ASSERT_EQ(g_app.Init(nullptr, nullptr, "0", 1), 1);
    g_save_store.SetFolder(folder_.string() + "/");
    g_system_data.SetDefaults();
    g_system_data.SetSoundDefaults();
    g_save_store.ClearCurrent();
    std::fill(std::begin(g_system_data.payload().global_flags),
              std::end(g_system_data.payload().global_flags), 0);
    g_font_face_count = 0;
    g_app.SetScene(SCENE_GAME);
  }
  void TearDown() override {
    g_font_face_count = 0;
    ScreenTest::TearDown();
  }

  ConfigScene& Config() { return *static_cast<ConfigScene*>(g_app.GetScene(SCENE_CONFIG)); }
  VolumeScene& Volume() { return *static_cast<VolumeScene*>(g_app.GetScene(SCENE_VOLUME)); }
  static SystemDataPayload& System() { return g_system_data.payload(); }
  static SoundSettings& Settings() { return g_system_data.payload().sound_current; }
  static PlayState& Play() { return g_save_store.current().play; }

  // One frame of whatever screen is current, as the tick runs it.
  void Step() {
    for (int i = 0; i < 10; ++i) {
      Scene* s = g_app.GetScene(g_app.current_scene());
      if (!s || s->Run() == 0) break;
    }
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) Step();
  }
  // The screen handed over to as the game (or the title) does it.
  void Open(int scene, int from) {
    g_app.SetScene(scene);
    g_app.GetScene(scene)->SetReturnScene(from);
    MouseTo(1010, 5);  // beside every control
    Steps(3);
  }
  // The cursor on the hit area's centre, followed by one frame.
  void Hover(int index) {
    const HitArea& a = g_input.area(index);
    ASSERT_EQ(a.enabled, 1) << "area " << index;
    MouseTo(a.x + a.width / 2, a.y + a.height / 2);
    Step();
  }
  void Press(int code) {
    Key(code);
    Step();
    g_input.KeyUp(code);
  }
  void ClickOn(int index) {
    Hover(index);
    Press(KEY_LBUTTON);
  }
  uint32_t ScreenPixel(int x, int y) const {
    DrawSurface* s = g_app.screen();
    const auto* p = static_cast<const uint32_t*>(s->Lock());
    const uint32_t v = p[static_cast<ptrdiff_t>(y) * s->Pitch() + x] & 0xFFFFFF;
    s->Unlock();
    return v;
  }

  // The real sound system on a hand-pulled mixer.
  void StartSound() {
    g_app.sound_system().Shutdown();
    g_app.sound_system().UseDevice(platform::OpenManualAudioDevice());
    g_app.LocateSound();
    ASSERT_EQ(g_app.sound_system().IsInitialised(), 1);
  }
  // The largest sample of the next 50 ms of output.
  int Loudness() {
    std::vector<int16_t> block(2205 * 2);
    g_app.sound_system().device()->Pull(block.data(), 2205);
    int peak = 0;
    for (int16_t v : block) peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak;
  }
  // A looping tone of a second, 22.05 kHz mono.
  void WriteSound(const std::string& relative) {
    const std::filesystem::path path = folder_ / relative;
    std::filesystem::create_directories(path.parent_path());
    constexpr uint32_t kFrames = 22050;
    std::string wav = "RIFF";
    auto le = [&](uint32_t v, int n) {
      for (int i = 0; i < n; ++i) wav.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
    };
    le(36 + kFrames * 2, 4);
    wav += "WAVEfmt ";
    const std::pair<uint32_t, int> format[] = {{16, 4},    {1, 2}, {1, 2}, {22050, 4},
                                               {44100, 4}, {2, 2}, {16, 2}};
    for (const auto& [v, n] : format) le(v, n);
    wav += "data";
    le(kFrames * 2, 4);
    for (uint32_t i = 0; i < kFrames; ++i)
      le(static_cast<uint16_t>(i % 50 < 25 ? 12000 : -12000), 2);
    std::ofstream(path, std::ios::binary) << wav;
  }
  void WriteTestSounds() {
    for (const char* name : {"test_voice", "test_se", "test_bgv", "test_bgvplay", "test_selp",
                             "test_hselp", "amb_a", "amb_b"})
      WriteSound(std::string("voice/") + name + ".wav");
    for (const char* track : {"05", "07", "99"}) WriteSound(std::string("bgm/") + track + ".wav");
  }
};

}  // namespace screen_test
