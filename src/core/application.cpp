// application.cpp: Application start-up, data locations, pictures, graphics,
// window placement, the snapshot, the game frame, the tick and release.
#include "core/application.h"

#include <cstring>
#include <new>
#include <string>

#include "core/scene.h"
#include "graphics/draw_surface.h"
#include "graphics/renderer16.h"
#include "graphics/renderer32.h"
#include "graphics/vxp_codec.h"
#include "platform/data_disc.h"
#include "platform/display.h"
#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/sj_literal.h"
#include "script/fatal_exit.h"

namespace {

constexpr const char* kTitle = u8"ＱＵＩＬＶＥ　Ver 1.00"_sj;
constexpr const char* kDiscLabel = "KESTRAVO";
constexpr const char* kSoundPackName = "tv2_wave.pck";
constexpr const char* kGraphicsPackName = "tv2_gra.pck";
constexpr const char* kSaveFile = "tv2_save.sav";
// The sound system's start-up: 100 channels, no 3D listener, priority
// cooperation, a 44.1 kHz 16-bit stereo primary buffer.
constexpr int kSoundChannelCount = 100;
constexpr int kSoundNo3D = 0;
constexpr int kSoundCooperativePriority = 2;
constexpr int kSoundOutputChannels = 2;
constexpr int kSoundOutputRate = 44100;
constexpr int kSoundOutputBits = 16;
constexpr const char* kImageMissingHead = u8"画像ファイル「"_sj;
constexpr const char* kImageMissingTail =
    u8"」は存在しません。\r\n\r\n正常にインストールされていない可能性などがあるので、連絡おねがいします。"_sj;
constexpr const char* kLowColourWarning =
    u8"このゲームは、フルカラーでプレイすることを前提としているため、現在の設定では、正しくプレイできない場合がございます。\r\n設定をフルカラーに変更して、お楽しみ下さい。"_sj;
constexpr const char* kRendererFailed =
    u8"画面の初期化に失敗しました。\r\n\r\n正常にインストールされていない可能性などがあるので、連絡おねがいします。"_sj;

bool CanOpen(const std::string& path) {
  if (path.empty()) return false;
  platform::FileHandle* f = platform::OpenFile(path.c_str(), platform::OpenMode::kReadExisting);
  if (!f) return false;
  platform::CloseFile(f);
  return true;
}

void CopyName(char* out, size_t size, const char* name) {
  std::strncpy(out, name, size - 1);
  out[size - 1] = '\0';
}

}  // namespace

Application::Application() = default;

Application::~Application() { Release(); }

int Application::Init(void* instance, void* previous_instance, const char* command_line,
                      int show_command) {
  instance_ = instance;
  previous_instance_ = previous_instance;
  show_command_ = show_command;
  const char* text = command_line ? command_line : "";
  command_line_.reset(new (std::nothrow) char[std::strlen(text) + 1]);
  if (!command_line_) FatalOutOfMemory(kTitle);
  std::strcpy(command_line_.get(), text);

  const std::string path = platform::ProgramPath();
  if (!path.empty()) {
    SplitProgramPath(path);
    disc_label_.Assign(kDiscLabel);
    CopyName(sound_pack_name_, sizeof sound_pack_name_, kSoundPackName);
    CopyName(graphics_pack_name_, sizeof graphics_pack_name_, kGraphicsPackName);
    title_.Assign(kTitle);
    CopyName(save_file_name_, sizeof save_file_name_, kSaveFile);
  }
  CreateScenes();
  current_scene_ = SCENE_LOGO;
  LocateGraphics();
  return 1;
}

void Application::SplitProgramPath(const std::string& path) {
  // The file is what follows the last separator; '\' can be a trail byte, so
  // the walk goes by characters.
  size_t file_start = 0;
  for (size_t i = 0; i < path.size(); i++) {
    if (platform::IsLeadByte(path[i]) && i + 1 < path.size()) {
      i++;
      continue;
    }
    if (path[i] == '\\' || path[i] == '/') file_start = i + 1;
  }
  program_file_.Assign(path.substr(file_start).c_str());
  program_folder_.Assign(path.substr(0, file_start).c_str());
}

void Application::CreateScenes() {
  for (int i = 0; i < SCENE_COUNT; i++) {
    scenes_[i].reset();  // the old screen goes before its successor is made
    scenes_[i].reset(scene_factory_ ? scene_factory_(i) : nullptr);
  }
  for (const std::unique_ptr<Scene>& s : scenes_) {
    if (s) s->Enter();
  }
}

int Application::SetScene(int index) {
  if (index < 0 || index >= SCENE_COUNT) return 0;
  current_scene_ = index;
  return 1;
}

Scene* Application::GetScene(int index) const {
  return index >= 0 && index < SCENE_COUNT ? scenes_[index].get() : nullptr;
}

std::string Application::FindDataDisc() const {
  return disc_label_.Length() > 0 ? platform::FindDataDisc(disc_label_.CStr()) : std::string();
}

std::string Application::DiscPath(const char* folder, const char* name) const {
  const std::string disc = FindDataDisc();
  if (disc.empty()) return {};
  return disc + "setup/" + folder + "/" + name;
}

void Application::LocateGraphics() {
  std::string candidate = std::string(program_folder_.CStr()) + "\\cg\\" + graphics_pack_name_;
  if (!CanOpen(candidate)) candidate = DiscPath("cg", graphics_pack_name_);
  image_folder_.Assign((std::string(program_folder_.CStr()) + "\\cg\\").c_str());
  graphics_pack_path_ = candidate;
  // A missing pack is not reported: pictures come from the cg folder.
  if (!candidate.empty() && graphics_pack_name_[0] != '\0') graphics_pack_.Open(candidate.c_str());
}

void Application::LocateSound() {
  std::string candidate = std::string(program_folder_.CStr()) + "\\voice\\" + sound_pack_name_;
  if (!CanOpen(candidate)) candidate = DiscPath("voice", sound_pack_name_);
  sound_pack_found_ = sound_pack_name_[0] != '\0' && CanOpen(candidate) ? 1 : 0;
  sound_pack_path_ = candidate;
  voice_folder_.Assign((std::string(program_folder_.CStr()) + "\\voice\\").c_str());
  // Without an output device Init fails quietly and every later sound call is
  // refused: the game runs silent.
  sound_system_.Init(window_, candidate.c_str(), kSoundNo3D, kSoundChannelCount,
                     kSoundCooperativePriority, kSoundOutputChannels, kSoundOutputRate,
                     kSoundOutputBits);
}

int Application::LoadImage(Surface* surface, const char* name) {
  if (!surface || !name) return 0;
  surface->Destroy();
  VxpCodec codec;
  // Names come from scripts: one that would leave the cg folder is never opened.
  for (const char* ext : {".vxp", ".bmp"}) {
    if (!platform::IsSafeDataName(name)) break;
    const std::string path = std::string(image_folder_.CStr()) + name + ext;
    if (codec.LoadFile(surface, path.c_str()) == kStreamOk) return 1;
  }
  const std::string text = std::string(kImageMissingHead) + name + kImageMissingTail;
  platform::MessageBox(0, text.c_str(), title_.CStr(), platform::kMbIconWarning);
  return 0;
}

int Application::ImageExists(const char* name) const {
  if (!name || !platform::IsSafeDataName(name)) return 0;
  for (const char* ext : {".bmp", ".vxp"}) {
    if (CanOpen(std::string(image_folder_.CStr()) + name + ext)) return 1;
  }
  return 0;
}

int Application::InitGraphics(platform::WindowHandle window, int width, int height) {
  if (window == 0 || width < 1 || height < 1) return 0;
  window_ = window;
  const int depth = platform::GetDesktopDepth();
  if (!renderer_) {
    const bool low = depth <= 16;
    std::unique_ptr<Renderer> r(low ? static_cast<Renderer*>(new (std::nothrow) Renderer16)
                                    : static_cast<Renderer*>(new (std::nothrow) Renderer32));
    if (!r) FatalOutOfMemory(kTitle);
    const RendererDesc desc{kRendererDescSize, 0, 0, width, height, low ? 16 : 24, window};
    if (r->Init(&desc) != kStreamOk || !r->GetPrimarySurface()) {
      // Nothing could be shown: say so instead of failing later.
      platform::MessageBox(window, kRendererFailed, title_.CStr(), platform::kMbIconWarning);
      return 0;
    }
    renderer_ = std::move(r);
    bits_per_pixel_ = low ? 16 : 24;
    full_colour_ = low ? 0 : 1;
    if (low)
      platform::MessageBox(window, kLowColourWarning, title_.CStr(), platform::kMbIconWarning);
  }
  screen_ = renderer_->GetPrimarySurface();
  if (!snapshot_) {
    snapshot_ = renderer_->CreateDrawSurface(SURFACE_KIND_HEAP);
    if (snapshot_ && snapshot_->Create(kScreenWidth, kScreenHeight) != 0) {
      renderer_->DestroySurface(snapshot_);
      snapshot_ = nullptr;
    }
  }
  return 1;
}

void Application::CenterWindow() {
  if (window_) platform::CenterWindow(window_);
}

void Application::SnapshotScreen() {
  if (!screen_ || !snapshot_) return;
  const SurfaceRect all{0, 0, kScreenWidth, kScreenHeight};
  snapshot_->Blt(0, 0, screen_, &all);
}

DrawSurface* Application::RenderGameFrame() {
  if (!snapshot_) return nullptr;
  if (game_frame_drawer_) game_frame_drawer_(snapshot_);
  return snapshot_;
}

int Application::Tick() {
  for (;;) {
    const int index = current_scene_;
    if (!GetScene(index)) return 0;
    // The index is read afresh before every call: a screen that switches and
    // returns non-zero hands straight on to the new screen's Run. A switch to
    // an index without a screen stops there instead of calling through it.
    for (Scene* s = GetScene(current_scene_); s && s->Run() != 0; s = GetScene(current_scene_)) {}
    BgmService(0);
    if (current_scene_ == index) return 1;
  }
}

void Application::Release() {
  // Movies hold the window and the mixer; both go after this.
  movie_player_.Shutdown(1);
  command_line_.reset();
  if (renderer_ && snapshot_) renderer_->DestroySurface(snapshot_);
  snapshot_ = nullptr;
  for (std::unique_ptr<Scene>& s : scenes_) s.reset();
  renderer_.reset();
  screen_ = nullptr;
}
