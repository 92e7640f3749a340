// memory_scene.cpp: the recollection screen: its pages of thumbnails, the
// hovered scene's text, the keys, and the start of a replay.
#include "screens/memory_scene.h"

#include <cstdio>
#include <new>
#include <string>

#include "graphics/draw_surface.h"
#include "graphics/renderer.h"
#include "screens/screens_globals.h"

namespace {

constexpr int kKeyPageUp = 33, kKeyPageDown = 34;
constexpr int kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40;
constexpr int kTitleFade = 1;

// The sheet "p_memory": the background in its top left, the parts below it.
constexpr const char* kSheetName = "p_memory";
constexpr const char* kThumbnailPrefix = "p_metn";
constexpr SurfaceRect kBackground{0, 0, 1024, 768};
// This cell is also the mask for thumbnails and locked tiles: its corner is kEntryMaskX,
// kEntryMaskY. Move them together.
constexpr SurfaceRect kReachedFrame{712, 843, 928, 965};
constexpr SurfaceRect kLockedTile{496, 843, 712, 965};
constexpr int kEntryMaskX = 712, kEntryMaskY = 843;  // thumbnails and the locked tile
constexpr int kLitLockedMaskX = 712, kLitLockedMaskY = 965;
constexpr int kTabRowTop = 768, kTabPitch = 35, kTabHeight = 35, kTabWidth = 48;
constexpr int kCurrentTabX = 448, kLitTabX = 400;
constexpr SurfaceRect kLitReturn{176, 768, 352, 803};

// Where things go on the screen.
constexpr SurfaceRect kEntryArea{54, 131, 966, 527};
constexpr int kEntryWidth = 216, kEntryHeight = 122, kEntryColumns = 4;
// The last column ends at 54 + 3 * 232 + 216 = 966, the right edge of kEntryArea.
constexpr int kEntryX = 54, kEntryY = 131, kEntryPitchX = 232, kEntryPitchY = 136;
constexpr int kTabX = 233, kTabY = 24, kTabPitchX = 58;
constexpr int kReturnX = 829, kReturnY = 715, kReturnWidth = 176, kReturnHeight = 35;

// The hovered scene's text.
constexpr int kTextWidth = 912, kTextHeight = 132;
constexpr int kTextX = 64, kTextY = 558;
constexpr SurfaceRect kTextCopy{0, 0, 1024, 200};  // clipped to the layout's surface
constexpr int kFontHeight = 18, kFontWidth = 9, kLineHeight = 18;
constexpr uint32_t kTextColour = 0x00FFFFFF;
constexpr const char* kTitleBreak = "@n@nh";

struct Cell {
  int x, y;
};
// Entry 6 is column 2, row 1, so it goes to 518, 267 on the screen.
Cell EntryCell(int i) {
  return {kEntryX + kEntryPitchX * (i % kEntryColumns),
          kEntryY + kEntryPitchY * (i / kEntryColumns)};
}
// On the thumbnail sheet the cells touch, unlike on the screen. Entry 6 is read from 432, 122 to
// 648, 244.
SurfaceRect ThumbnailRect(int i) {
  const int c = i % kEntryColumns, r = i / kEntryColumns;
  return {kEntryWidth * c, kEntryHeight * r, kEntryWidth * c + kEntryWidth,
          kEntryHeight * r + kEntryHeight};
}
// The page picks the row and x picks the look. Page 2 lies at y 838 to 873 in either column.
SurfaceRect TabRect(int x, int page) {
  const int y = kTabRowTop + kTabPitch * page;
  return {x, y, x + kTabWidth, y + kTabHeight};
}

}  // namespace

Scene* NewMemoryScene() { return new (std::nothrow) MemoryScene(); }

MemoryScene::MemoryScene() : MemoryScene(EngineScreenHosts()) {}

MemoryScene::MemoryScene(ScreenHosts hosts) : ScreenScene(SCENE_MEMORY, hosts) {}

MemoryScene::~MemoryScene() { Unload(); }

// The range is tested before the array is read, because page and entry can give a number past the
// table. Only the value 1 counts as reached.
bool MemoryScene::Reached(int n) {
  return n >= 0 && n < kReplaySceneCount && g_system_data.payload().scene_seen[n] == 1;
}

// A scene inside the replay table may still lack a text. Such a cell stays empty unless the scene
// was reached.
bool MemoryScene::HasEntry(int n) {
  return n >= 0 && n < kReplaySceneCount && n < g_define_table.MemoryTextCount();
}

// The last page holds only the table's last four scenes: its first entry
// keeps the focus on Left and Right and leads down to the return button.
int MemoryScene::MoveFocus(int key, int f, int page) {
  const bool last_page = page == kMemoryPages - 1;
  constexpr int kLastEntry = kMemoryEntries - 1;
  if (f < 0) return key == kKeyLeft ? -1 : 0;  // Left from nothing stays nothing
  if (f <= kLastEntry) {
    switch (key) {
      // Left from the first thumbnail wraps to the twelfth, except on the last page, where focus 0
      // stays put.
      case kKeyLeft: return f == 0 ? (last_page ? 0 : kLastEntry) : f - 1;
      case kKeyRight: return (f == 0 && last_page) || f == kLastEntry ? 0 : f + 1;
      // Up from any column of the top row leads to the first tab. Lower down it goes one row up,
      // such as 6 to 2.
      case kKeyUp: return f < kEntryColumns ? kMemoryFirstTab : f - kEntryColumns;
      default:
        // Down from the bottom row, 8 to 11, reaches the return button. Elsewhere it goes one row
        // down, such as 5 to 9.
        return (f == 0 && last_page) || f >= kMemoryEntries - kEntryColumns ? kMemoryReturn
                                                                            : f + kEntryColumns;
    }
  }
  // The tabs are 12 to 20 and form a ring for Left and Right. Up goes to the return button and
  // Down to the first thumbnail.
  if (f <= kMemoryLastTab) {
    switch (key) {
      case kKeyLeft: return f == kMemoryFirstTab ? kMemoryLastTab : f - 1;
      case kKeyRight: return f == kMemoryLastTab ? kMemoryFirstTab : f + 1;
      case kKeyUp: return kMemoryReturn;
      default: return 0;
    }
  }
  // The return button closes the vertical loop: Up enters the thumbnails from below and Down
  // starts again at the tabs. Left and Right leave the focus where it is.
  if (key == kKeyUp) return last_page ? 0 : kLastEntry;
  return key == kKeyDown ? kMemoryFirstTab : f;
}

// The number isn't checked here. DrawEntry asks for a text only after Reached has accepted the
// scene.
std::string MemoryScene::EntryText(int n) {
  return std::string(g_define_table.MemoryTitle(n)) + kTitleBreak + g_define_table.MemoryText(n);
}

// ---- Surfaces.

void MemoryScene::Load() {
  clean_copy_.EnsureSized(SURFACE_KIND_HEAP, kScreenWidth, kScreenHeight);
  sheet_.Ensure(SURFACE_KIND_HEAP);
  thumbnails_.Ensure(SURFACE_KIND_HEAP);
  if (sheet_) g_app.LoadImage(sheet_.get(), kSheetName);
  // The clean copy holds the bare background, from which DrawThumbnails restores the entry area.
  if (clean_copy_ && sheet_) clean_copy_.get()->Blt(0, 0, sheet_.get(), &kBackground);

  text_layout_.Attach(g_app.renderer(), kTextWidth, kTextHeight);
  TextStyle style{};
  // Without a default style to start from, the layout is left as attached and none of the settings
  // below are applied.
  if (text_layout_.GetDefaultStyle(&style) != 0) return;
  LogFont& font = style.font.log_font;
  font.height = kFontHeight;
  font.width = kFontWidth;
  SetLogFontFace(&font, g_text_system.message_font(0).CStr());
  style.font.text_colour = kTextColour;
  style.font.shadow_colour = 0;
  style.font.shadow = 1;
  style.font.bold = 1;
  style.line_height = kLineHeight;
  text_layout_.SetStyle(&style);
}

void MemoryScene::Unload() {
  clean_copy_.Release();
  sheet_.Release();
  thumbnails_.Release();
  text_layout_.Release();
}

// The hit indices are the same numbers as the focus values in MoveFocus: 0 to 11, 12 to 20, and
// 21. All twelve cells get an area whatever the page holds, so StartReplay has to check that the
// scene was reached.
void MemoryScene::SetupHitAreas() {
  g_input.DisableHitAreas();
  for (int i = 0; i < kMemoryEntries; ++i) {
    const Cell at = EntryCell(i);
    g_input.SetHitArea(i, at.x, at.y, kEntryWidth, kEntryHeight);
  }
  for (int k = 0; k < kMemoryPages; ++k)
    g_input.SetHitArea(kMemoryFirstTab + k, kTabX + kTabPitchX * k, kTabY, kTabWidth, kTabHeight);
  g_input.SetHitArea(kMemoryReturn, kReturnX, kReturnY, kReturnWidth, kReturnHeight);
}

void MemoryScene::LoadThumbnailPage() {
  if (!thumbnails_) return;
  char name[24];
  // Pages count from 0 but the image names from 1: page 0 loads "p_metn01" and page 8 "p_metn09".
  std::snprintf(name, sizeof name, "%s%02d", kThumbnailPrefix, page_ + 1);
  g_app.LoadImage(thumbnails_.get(), name);
}

// ---- Drawing.

void MemoryScene::DrawPageTab(DrawSurface* target) {
  // The sheet isn't tested here, so callers must do it first, as DrawEntry and WrapPage do.
  const SurfaceRect tab = TabRect(kCurrentTabX, page_);
  target->Blt(kTabX + kTabPitchX * page_, kTabY, sheet_.get(), &tab);
}

void MemoryScene::DrawThumbnails(DrawSurface* target) {
  // Clears the cells to the bare background first. When the target is the clean copy itself there
  // is nothing to restore from, and DrawEntry has just painted the background there.
  if (target != clean_copy_.get())
    target->Blt(kEntryArea.x0, kEntryArea.y0, clean_copy_.get(), &kEntryArea);
  for (int i = 0; i < kMemoryEntries; ++i) {
    // On page 2, cell 5 is scene 29.
    const int n = EntryAt(i);
    const Cell at = EntryCell(i);
    if (Reached(n)) {
      const SurfaceRect thumb = ThumbnailRect(i);
      // The frame goes down first, and the masked thumbnail is then laid over it.
      target->Blt(at.x, at.y, sheet_.get(), &kReachedFrame);
      target->BltMasked(at.x, at.y, thumbnails_.get(), &thumb, sheet_.get(), kEntryMaskX,
                        kEntryMaskY);
    } else if (HasEntry(n)) {
      target->BltMasked(at.x, at.y, sheet_.get(), &kLockedTile, sheet_.get(), kEntryMaskX,
                        kEntryMaskY);
    }
  }
}

// Repaints the whole picture, so the light of the previous hover needs no erasing. Nothing is
// drawn unless all three surfaces exist. An element of -1 gives the page with nothing lit.
void MemoryScene::DrawEntry(DrawSurface* target, int element) {
  if (!target || !sheet_ || !clean_copy_ || !thumbnails_) return;
  target->Blt(0, 0, sheet_.get(), &kBackground);
  DrawThumbnails(target);
  DrawPageTab(target);
  if (element >= 0 && element < kMemoryEntries) {
    const int n = EntryAt(element);
    const Cell at = EntryCell(element);
    if (Reached(n)) {
      const SurfaceRect thumb = ThumbnailRect(element);
      // Copied without the mask, so the lit thumbnail fills the whole cell and covers the frame
      // drawn under it.
      target->Blt(at.x, at.y, thumbnails_.get(), &thumb);
      DrawEntryText(target, n);
    } else if (HasEntry(n)) {
      // The tile's pixels are the same as before. Only the second mask makes it look lit.
      target->BltMasked(at.x, at.y, sheet_.get(), &kLockedTile, sheet_.get(), kLitLockedMaskX,
                        kLitLockedMaskY);
    }
  } else if (element >= kMemoryFirstTab && element <= kMemoryLastTab) {
    const int k = element - kMemoryFirstTab;
    const SurfaceRect tab = TabRect(kLitTabX, k);
    // Drawn after DrawPageTab, so a hovered tab shows the lit look even when it is the current
    // page.
    target->Blt(kTabX + kTabPitchX * k, kTabY, sheet_.get(), &tab);
  } else if (element == kMemoryReturn) {
    target->Blt(kReturnX, kReturnY, sheet_.get(), &kLitReturn);
  }
}

// The text is rendered again at each call, then copied with the key colour left out so that the
// background shows between the letters.
void MemoryScene::DrawEntryText(DrawSurface* target, int n) {
  DrawSurface* text = text_layout_.GetSurface();
  if (!text) return;
  text_layout_.ClearAndRender(EntryText(n).c_str());
  target->BltKey(kTextX, kTextY, text, &kTextCopy, kLayoutKeyColour);
}

void MemoryScene::Redraw(int hover) { DrawEntry(g_app.screen(), hover); }

// Corrects by one round only: 9 becomes 0 and -1 becomes 8, so a step must not exceed nine pages.
// PageKey and StartReplay call this after changing page_, which keeps the loaded thumbnails in
// line with it.
void MemoryScene::WrapPage() {
  if (page_ >= kMemoryPages) page_ -= kMemoryPages;
  if (page_ < 0) page_ += kMemoryPages;
  LoadThumbnailPage();
  if (DrawSurface* screen = g_app.screen(); screen && sheet_) DrawPageTab(screen);
}

// ---- Frames.

int MemoryScene::Run() {
  // The first call loads, plays the transition and switches to the input phase. Input itself first
  // runs on the next call.
  if (phase_ == 0) {
    Load();
    SetupHitAreas();
    LoadThumbnailPage();
    // The first picture is composed on the clean copy only to serve as the transition's target.
    DrawEntry(clean_copy_.get(), -1);
    if (clean_copy_) {
      hosts_.picture->PlayTransition(clean_copy_.get(), kTransitionScreen, &kBackground);
      // Puts the bare background back. Otherwise DrawThumbnails would restore the first page's
      // thumbnails into cells that have no entry on a later page.
      if (sheet_) clean_copy_.get()->Blt(0, 0, sheet_.get(), &kBackground);
    }
    ResetHover();
    phase_ = kMemoryPhaseInput;
    ScreenSoundHost& sound = *hosts_.sound;
    sound.StopEffectA();
    sound.StopEffectB();
    sound.StopAllSe();
    sound.StopVoice();
    sound.ClearNextBgm();
    sound.StopBgm(1);
  } else if (phase_ == kMemoryPhaseInput) {
    Input();
  }
  // Comes after Input, since that may have switched to another scene.
  UnloadIfLeft();
  Present();
  return 0;
}

// Gives StepInput this screen's actions. The focus moves by the page shown, because the last page
// has its own rules in MoveFocus.
void MemoryScene::Input() {
  InputActions actions;
  actions.redraw = [this](int hover) { Redraw(hover); };
  actions.activate = [this] {
    StartReplay();
    g_input.ClearKey();
  };
  actions.back = [this] {
    BackToTitle();
    g_input.ClearKey();
  };
  actions.move_focus = [this](int key) { focus_ = MoveFocus(key, focus_, page_); };
  actions.own_key = [this](int key) { return PageKey(key); };
  StepInput(actions);
}

// A key without a page step is handed back with false. For the others WrapPage must run before
// Redraw, which draws from the thumbnail sheet it loads.
bool MemoryScene::PageKey(int key) {
  const int step = PageStep(key);
  if (step == 0) return false;
  page_ += step;
  WrapPage();
  g_input.ClearKey();
  Redraw(hover_);
  return true;
}

void MemoryScene::BackToTitle() {
  g_app.SetScene(SCENE_TITLE);
  hosts_.sound->FadeBgm(kTitleFade);
  // The next visit starts over with Load and a new transition.
  phase_ = 0;
}

void MemoryScene::StartReplay() {
  if (hover_ >= 0 && hover_ < kMemoryEntries) {
    // A click on a locked or empty cell does nothing.
    if (Reached(EntryAt(hover_))) ReplayEntry(EntryAt(hover_));
  } else if (hover_ >= kMemoryFirstTab && hover_ <= kMemoryLastTab) {
    // Hit 14 is the third tab and gives page 2.
    page_ = hover_ - kMemoryFirstTab;
    WrapPage();
    Redraw(hover_);
  } else if (hover_ == kMemoryReturn) {
    BackToTitle();
  }
}

void MemoryScene::ReplayEntry(int n) {
  // The interpreter clears the play state, seeks to the scene's start, starts
  // its music and makes the game screen current in the replay mode.
  if (hosts_.script->StartReplay(n) == 0) return;
  // Reached only when the replay has started. After a failure the screen stays in its input phase,
  // while here the return from the replay will load everything again.
  phase_ = 0;
  hosts_.script->RefreshFlagWindow();
  DrawSurface* clean = clean_copy_.get();
  // The replay already runs at this point, so a missing surface costs only the transition.
  if (!clean) return;
  clean->Fill(0, nullptr);
  // Must come after StartReplay, which clears the play state, and before the status bar is drawn
  // with this place.
  g_save_store.current().play.local_flags[kReplayPlaceFlag] = kReplayPlace;
  if (Scene* game = g_app.GetScene(SCENE_GAME)) {
    game->DrawStatusBar(0, clean);
    game->DrawMenuButtons(clean, -1, 0, 0, 0);
  }
  hosts_.picture->PlayTransition(clean, kTransitionScreen, &kBackground);
}
