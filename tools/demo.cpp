// demo.cpp: quilve-demo, the demo-game generator. It turns the demo sources
// (UTF-8 in the repository) into a game folder laid out as the engine expects:
// the define and scenario texts in CP932, the compiled scenario, the cg,
// voice, bgm and movie folders, and generated pictures (the HUD sheet
// "p_message", the message-log sheet "p_message_log" and a background) as
// .vxp files.
//   quilve-demo SOURCE_FOLDER GAME_FOLDER
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "graphics/draw_surface.h"
#include "graphics/renderer32.h"
#include "graphics/vxp_codec.h"
#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/window.h"
#include "script/compiler_host.h"
#include "script/scenario_vm.h"

namespace {

constexpr const char* kSources[] = {"tv2_define.txt", "tv2_sce.txt"};
constexpr const char* kFolders[] = {"cg", "voice", "bgm", "movie"};

// COLORREF 0x00BBGGRR.
constexpr uint32_t kNavy = 0x00483020;
constexpr uint32_t kSteel = 0x00806050;
constexpr uint32_t kLight = 0x00C0A890;
constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr uint32_t kGreen = 0x0040D040;
constexpr uint32_t kAmber = 0x0030A0E0;
constexpr uint32_t kGrey = 0x00707070;

bool ReadWhole(const std::string& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

void Fill(DrawSurface* s, int x0, int y0, int x1, int y1, uint32_t colour) {
  const SurfaceRect r{x0, y0, x1, y1};
  s->Fill(colour, &r);
}

// A seven-segment digit in a w x h cell, drawn white on black: the sheet's
// digit masks.
void Digit(DrawSurface* s, int x, int y, int w, int h, int d) {
  // Segments a..g as bits: top, upper right, lower right, bottom, lower left, upper left, middle.
  constexpr uint8_t kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  const int t = w >= 20 ? 4 : 2, mid = y + h / 2;
  const uint8_t on = kSegments[d];
  Fill(s, x, y, x + w, y + h, 0);
  if (on & 0x01) Fill(s, x + t, y + 1, x + w - t, y + 1 + t, kWhite);
  if (on & 0x02) Fill(s, x + w - t - 1, y + 1, x + w - 1, mid, kWhite);
  if (on & 0x04) Fill(s, x + w - t - 1, mid, x + w - 1, y + h - 1, kWhite);
  if (on & 0x08) Fill(s, x + t, y + h - 1 - t, x + w - t, y + h - 1, kWhite);
  if (on & 0x10) Fill(s, x + 1, mid, x + 1 + t, y + h - 1, kWhite);
  if (on & 0x20) Fill(s, x + 1, y + 1, x + 1 + t, mid, kWhite);
  if (on & 0x40) Fill(s, x + t, mid - t / 2, x + w - t, mid + t - t / 2, kWhite);
}

// The HUD sheet: every rectangle the HUD copies from, in plain shapes.
void DrawHudSheet(DrawSurface* s) {
  s->Fill(0, nullptr);
  Fill(s, 0, 0, 1024, 40, kNavy);                      // status bar and button strip
  Fill(s, 0, 38, 1024, 40, kLight);
  for (int i = 0; i < 7; i++) Fill(s, 975 - 42 * i, 4, 1007 - 42 * i, 36, kSteel);
  for (int i = 0; i < 7; i++) Fill(s, 624 - 32 * i, 246, 656 - 32 * i, 278, kLight);  // hovered buttons
  for (int k = 0; k < 4; k++) Fill(s, 528 - 32 * k, 434, 560 - 32 * k, 466, kGrey);  // greyed buttons
  Fill(s, 0, 40, 1024, 192, kNavy);                     // bottom panel
  Fill(s, 0, 40, 1024, 42, kLight);
  Fill(s, 0, 937, 1024, 1089, kSteel);                  // panel background
  Fill(s, 0, 926, 1024, 936, kGreen);                   // panel gauge
  Fill(s, 0, 938, 1024, 948, kNavy);
  Fill(s, 521, 192, 808, 214, kSteel);                  // label instead of the date
  for (int t = 0; t < 5; t++) Fill(s, 330 + 40 * t, 194, 366 + 40 * t, 212, kAmber - 0x100 * 16 * t);
  Fill(s, 946, 194, 982, 212, kAmber);
  for (int k = 0; k < 7; k++) {                          // weekdays and their masks
    Fill(s, 160 + 24 * k, 192, 184 + 24 * k, 214, kLight);
    Fill(s, 162 + 24 * k, 216, 182 + 24 * k, 234, kWhite);
  }
  Fill(s, 0, 228, 16, 250, kWhite);                     // digit colours
  Fill(s, 100, 214, 110, 228, kWhite);
  Fill(s, 0, 264, 32, 309, kWhite);
  for (int d = 0; d < 10; d++) {
    Digit(s, 16 * d, 192, 16, 22, d);
    Digit(s, 10 * d, 214, 10, 14, d);
    Digit(s, 32 * (d + 1), 264, 32, 45, d);
  }
  Fill(s, 392, 214, 432, 224, kGreen);                  // status gauge
  for (int j = 0; j < 4; j++) {                          // toggles, hovered, on, masks
    Fill(s, 656 + 72 * j, 214, 728 + 72 * j, 234, kSteel);
    Fill(s, 656 + 72 * j, 234, 728 + 72 * j, 254, kLight);
    Fill(s, 656 + 72 * j, 254, 728 + 72 * j, 274, kAmber);
    Fill(s, 658 + 72 * j, 276, 726 + 72 * j, 292, kWhite);
  }
  for (int c = 0; c < 19; c++) {                         // map result icons
    const int x = 96 * (c % 10), y = 309 + 20 * (c / 10);
    Fill(s, x + 2, y + 2, x + 94, y + 18, 0x00402000 + 0x0C0C * c);
  }
  for (int a = 0; a < 21; a++) {                         // place names
    const int x = 144 * (a % 7), y = 713 + 20 * (a / 7);
    Fill(s, x + 2, y + 2, x + 142, y + 18, 0x00203040 + 0x080400 * a);
  }
}

// The message-log sheet: backdrop, scrollbar, return and voice buttons, each
// beside its mask (white opaque, grey half-covered).
void DrawLogSheet(DrawSurface* s) {
  s->Fill(0, nullptr);
  Fill(s, 0, 0, 1024, 768, kNavy);                      // backdrop and its half-covering mask
  Fill(s, 40, 96, 984, 722, 0x00201008);
  Fill(s, 1216, 0, 2240, 768, 0x00A0A0A0);
  constexpr int kScrollRows[][2] = {{122, 144}, {148, 260}, {264, 376}, {438, 550}, {554, 666}, {670, 692}};
  for (const auto& r : kScrollRows) {                   // plain and lit, each with its mask
    Fill(s, 1024, r[0], 1064, r[1], kSteel);
    Fill(s, 1064, r[0], 1104, r[1], kWhite);
    Fill(s, 1104, r[0], 1144, r[1], kLight);
    Fill(s, 1144, r[0], 1184, r[1], kWhite);
  }
  Fill(s, 0, 768, 176, 803, kSteel);                    // return button, lit, masks
  Fill(s, 176, 768, 352, 803, kLight);
  Fill(s, 352, 768, 704, 803, kWhite);
  Fill(s, 0, 803, 16, 819, kAmber);                     // voice button: one picture, two masks
  Fill(s, 16, 803, 32, 819, kGrey);
  Fill(s, 32, 803, 48, 819, kWhite);
}

void DrawBackground(DrawSurface* s) {
  for (int y = 0; y < 768; y += 8) {
    const uint32_t v = static_cast<uint32_t>(40 + y * 120 / 768);
    Fill(s, 0, y, 1024, y + 8, (v << 16) | ((v / 2) << 8) | (v / 3));
  }
  Fill(s, 112, 420, 912, 560, 0x00304050);
}

// The compiler writes next to the game; nothing is checked against pictures.
class DemoCompilerHost : public CompilerHost {
 public:
  explicit DemoCompilerHost(std::string folder) : folder_(std::move(folder)) {}
  std::string ProgramFolder() override { return folder_; }
  void PumpMessages() override {}

 private:
  std::string folder_;
};

bool WritePictures(const std::string& cg) {
  platform::headless::Install();
  platform::RegisterWindowClass("QuilveDemo", platform::DefWindowProc);
  const platform::WindowHandle window = platform::CreateWindow("QuilveDemo", "demo", 1024, 768);
  Renderer32 renderer;
  const RendererDesc desc{kRendererDescSize, 0, 0, 1024, 768, 24, window};
  if (window == 0 || renderer.Init(&desc) != 0) return false;
  struct Picture {
    const char* name;
    int width, height;
    void (*draw)(DrawSurface*);
  } pictures[] = {{"p_message", 1024, 1089, DrawHudSheet},
                  {"p_message_log", 2240, 819, DrawLogSheet},
                  {"bg_demo", 1024, 768, DrawBackground}};
  VxpCodec codec;
  for (const auto& p : pictures) {
    DrawSurface* s = renderer.CreateDrawSurface(SURFACE_KIND_HEAP);
    if (!s || s->Create(p.width, p.height) != 0) return false;
    p.draw(s);
    if (codec.SaveFile(s, (cg + p.name).c_str()) != 0) {
      std::fprintf(stderr, "quilve-demo: cannot write %s%s.vxp\n", cg.c_str(), p.name);
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: quilve-demo SOURCE_FOLDER GAME_FOLDER\n");
    return 2;
  }
  const std::string source = std::string(argv[1]) + "/";
  // Absolute, because the compile below runs from inside the game folder.
  std::error_code ec;
  const std::filesystem::path game_path = std::filesystem::absolute(argv[2], ec);
  std::string game_utf8 = game_path.string();
  if (game_utf8.empty() || game_utf8.back() != '/') game_utf8 += '/';
  std::string game;
  if (ec || !platform::Utf8ToCp932(game_utf8, &game) || !platform::CreateFolder(game.c_str())) {
    std::fprintf(stderr, "quilve-demo: cannot make %s\n", argv[2]);
    return 1;
  }
  for (const char* folder : kFolders) platform::CreateFolder((game + folder).c_str());

  std::string scenario;
  for (const char* name : kSources) {
    std::string utf8, cp932;
    if (!ReadWhole(source + name, &utf8) || !platform::Utf8ToCp932(utf8, &cp932)) {
      std::fprintf(stderr, "quilve-demo: cannot read %s%s as UTF-8 with a CP932 form\n", source.c_str(), name);
      return 1;
    }
    if (platform::WriteFileAtomic((game + name).c_str(), cp932.data(), cp932.size()) !=
        platform::AtomicWriteResult::kOk) {
      std::fprintf(stderr, "quilve-demo: cannot write %s\n", name);
      return 1;
    }
    if (std::string(name) == "tv2_sce.txt") scenario = cp932;
  }
  if (!WritePictures(game + "cg/")) return 1;

  // compile.log goes to the current folder: the game folder.
  if (chdir(game_path.c_str()) != 0) return 1;
  DemoCompilerHost host(game);
  auto vm = std::make_unique<ScenarioVM>();
  vm->SetCompilerHost(&host);
  if (vm->SourceTokenizer().LoadFromMemory(scenario.data(), static_cast<int>(scenario.size())) != 0 ||
      vm->Compile() != 1) {
    std::fprintf(stderr, "quilve-demo: the demo scenario did not compile (see %s/compile.log)\n", argv[2]);
    return 1;
  }
  platform::ShutdownWindowSystem();
  return 0;
}
