// save_load_scene_files.cpp: what the save and load screen does to the save
// store and the system data: saving with the slot's thumbnail, loading,
// deleting, telling the player when the files could not be written, and the
// way back.
#include <cstdio>

#include "core/thumbnail_scaler.h"
#include "graphics/draw_surface.h"
#include "graphics/vxp_codec.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/sj_literal.h"
#include "screens/game_scene.h"
#include "screens/save_load_layout.h"
#include "screens/save_load_scene.h"
#include "screens/screens_globals.h"

namespace {

namespace layout = save_load_layout;

constexpr SurfaceRect kWholeScreen{0, 0, kScreenWidth, kScreenHeight};
constexpr SurfaceRect kWholeThumbnail{0, 0, layout::kThumbnailWidth, layout::kThumbnailHeight};

const char* const kSaveFailed =
    u8"セーブデータを書き込めませんでした。\r\nこのスロットは以前のままです。"_sj;
const char* const kDeleteFailed =
    u8"セーブデータの削除を書き込めませんでした。\r\nセーブデータは以前のままです。"_sj;

}  // namespace

std::string SaveLoadScene::ThumbnailName(int slot) {
  char name[24];
  std::snprintf(name, sizeof name, "p_SaveThumb%03d", (slot % 1000 + 1000) % 1000);
  return name;
}

std::string SaveLoadScene::ThumbnailPath(int slot) {
  return std::string(g_app.program_folder().CStr()) + "cg\\" + ThumbnailName(slot) + ".vxp";
}

void SaveLoadScene::ReportFailure(const char* text) {
  platform::MessageBox(g_app.window(), text, g_app.title().CStr(), platform::kMbIconWarning);
}

void SaveLoadScene::Save(int slot) {
  g_system_data.Save();
  if (g_save_store.SaveSlot(slot) != 1) {
    // The store kept the slot as it was: the page shows that, then the box.
    WriteThumbnail(-1);
    Present();
    ReportFailure(kSaveFailed);
    return;
  }
  MakeSlotThumbnail();
  WriteThumbnail(slot);
}

// The frame the caller left, scaled to 768 x 576 into the thumbnail; black
// when there is none, so a slot never shows an older save's picture.
void SaveLoadScene::MakeSlotThumbnail() {
  if (!thumbnail_.EnsureSized(SURFACE_KIND_HEAP, layout::kThumbnailWidth, layout::kThumbnailHeight))
    return;
  DrawSurface* thumbnail = thumbnail_.get();
  thumbnail->Fill(0, nullptr);
  DrawSurface* snapshot = g_app.snapshot();
  DrawSurface* frame = frame_copy_.get();
  DrawSurface* scaled = scaled_.get();
  if (!snapshot || !frame || !scaled) return;
  frame->Blt(0, 0, snapshot, &kWholeScreen);
  if (MakeThumbnail(frame, scaled, layout::kThumbnailWidth, layout::kThumbnailHeight) == 1)
    thumbnail->Blt(0, 0, scaled, &kWholeThumbnail);
}

void SaveLoadScene::WriteThumbnail(int saved_slot) {
  if (saved_slot >= 0 && thumbnail_) SaveThumbnailFile(thumbnail_.get(), saved_slot);
  ShowPage();
}

void SaveLoadScene::SaveThumbnailFile(DrawSurface* thumbnail, int slot) {
  VxpCodec codec;
  const std::string path = ThumbnailPath(slot);
  // The codec writes 32-bit pictures only, so a 16-bit screen's thumbnail is
  // not written; an older save's picture must not stand in for it.
  if (codec.SaveFile(thumbnail, path.c_str()) != kStreamOk) platform::DeleteFile(path.c_str());
}

void SaveLoadScene::DeleteConfirmed(bool all) {
  if (all) {
    for (int i = 0; i < kSaveSlotCount; ++i) g_save_store.ClearSlot(i);
  } else if (pending_delete_ >= 0) {
    g_save_store.ClearSlot(pending_delete_);
    pending_delete_ = -1;
  }
  const bool written = g_save_store.WriteFile() == 1;
  // The slots go back to what the file still holds, so the page does not
  // show as deleted what a restart would bring back.
  if (!written) g_save_store.ReadFile();
  g_system_data.Save();
  // A deletion writes no thumbnail: the files of other slots stay as they are.
  WriteThumbnail(-1);
  if (!written) {
    Present();
    ReportFailure(kDeleteFailed);
  }
}

void SaveLoadScene::LoadGame(int slot) {
  // A slot the store cannot load has been reported by the store; the page
  // shows what the file holds now and the player stays here.
  if (g_save_store.LoadSlot(slot) < 0) {
    DrawSlotDetail(g_app.screen(), hover_);
    return;
  }
  // The store has closed the left game's choice menu before resuming; a menu
  // open now belongs to the loaded game and stays.
  ++g_system_data.payload().play_count;
  g_input.ClearKey();
  if (FromTitle()) {
    g_app.SetScene(SCENE_GAME);
    if (Scene* game = g_app.GetScene(SCENE_GAME)) {
      game->Enter();
      game->SetMode(GAME_MODE_READ_AFTER_LOAD);
    }
  } else if (return_scene_ == SCENE_PART_MENU) {
    if (Scene* menu = g_app.GetScene(SCENE_PART_MENU)) menu->SetMode(0);  // its phase
  }
  Return(true);
}

void SaveLoadScene::Return(bool loaded) {
  if (loaded) {
    g_app.SetScene(return_scene_);
    g_app.SetScene(SCENE_GAME);
    if (Scene* game = g_app.GetScene(SCENE_GAME)) game->SetPhase(0);
    if (return_scene_ == SCENE_MAP) {
      if (Scene* map = g_app.GetScene(SCENE_MAP)) map->SetMode(0);  // its phase
    }
    ResetHover();
    g_input.ClearKey();
  } else {
    ReturnWithSnapshot(frame_copy_.get(), source_.get(), false);
  }
  phase_ = SAVELOAD_PHASE_LOAD;
}
