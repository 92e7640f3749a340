// entrance_scene.cpp: the title's phases, its menu and keys, the hand-overs,
// the new game and the quit box.
#include "screens/entrance_scene.h"

#include <new>

#include "base/game_mode.h"
#include "graphics/draw_surface.h"
#include "screens/screens_globals.h"

namespace {

// Runs the title screen as a small state machine that Run steps once per call. The first phase
// loads the pictures and starts the music, the return phase rebuilds the screen after a visit
// elsewhere or a closed box, and the other two serve the menu and the quit box. One index ties the
// parts together: the number of a hit area is also the hover, the lit row of the sheet and the
// place in the action table. Items that open another scene leave the phase at return, so the title
// restores itself when it next runs.
constexpr const char* kTitleSheet = "p_entrance";
constexpr SurfaceRect kWholeScreen{0, 0, kScreenWidth, kScreenHeight};
// The unlit menu is part of the title picture; item i is lit from sheet row
// 768 + 36 i and drawn 48 pixels below the one before.
constexpr SurfaceRect kUnlitMenu{0, 266, 344, 768};
constexpr int kLitX0 = 344, kLitX1 = 688, kLitTop = 768, kLitHeight = 36;
// For item 2 the lit picture is cut from y 768 + 72 = 840 to 876 and drawn at 266 + 96 = 362.
constexpr int kMenuTop = 266, kMenuPitch = 48;
// Hit area i: 0, 268 + 48 i, 344 x 36.
constexpr int kHitTop = 268, kHitWidth = 344, kHitHeight = 36;
constexpr int kHalfSeenPercent = 50;

constexpr int kKeyEnter = 13, kKeyEsc = 27, kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39,
              kKeyDown = 40;
constexpr int kKeyC = 'C', kKeyD = 'D', kKeyL = 'L', kKeyV = 'V';

}  // namespace

Scene* NewEntranceScene() { return new (std::nothrow) EntranceScene(); }

EntranceScene::EntranceScene() : EntranceScene(EngineScreenHosts()) {}

EntranceScene::EntranceScene(ScreenHosts hosts) : ScreenScene(SCENE_TITLE, hosts) {}

EntranceScene::~EntranceScene() { Unload(); }

// Input searches this table from the top and stops at the first match. Left and Right double as Up
// and Down, and the left button shares Activate with Enter, so both act on the item under the
// hover.
const EntranceScene::KeyAction EntranceScene::kMenuKeys[] = {
    {KEY_LBUTTON, &EntranceScene::Activate},    {kKeyEnter, &EntranceScene::Activate},
    {kKeyEsc, &EntranceScene::ShowExitConfirm}, {kKeyLeft, &EntranceScene::FocusUp},
    {kKeyUp, &EntranceScene::FocusUp},          {kKeyRight, &EntranceScene::FocusDown},
    {kKeyDown, &EntranceScene::FocusDown},      {kKeyC, &EntranceScene::OpenConfig},
    {kKeyD, &EntranceScene::OpenPlayData},      {kKeyL, &EntranceScene::KeyLoad},
    {kKeyV, &EntranceScene::OpenVolume},
};

// The order must follow TitleItem, since Activate uses the hover as the index. Entries 0 to 8 are
// the menu and 9 and 10 the answers of the quit box; moving one would make an item do another's
// work.
void (EntranceScene::*const EntranceScene::kItemActions[])() = {
    &EntranceScene::NewGame,     &EntranceScene::KeyLoad,          &EntranceScene::OpenPlayData,
    &EntranceScene::OpenGallery, &EntranceScene::OpenRecollection, &EntranceScene::OpenMusicRoom,
    &EntranceScene::OpenConfig,  &EntranceScene::OpenVolume,       &EntranceScene::ShowExitConfirm,
    &EntranceScene::Quit,        &EntranceScene::CloseBox,
};

void EntranceScene::Unload() {
  title_.Release();
  composition_.Release();
  confirm_.Unload();
  text_layout_.Release();
}

int EntranceScene::TitleMusic() const {
  const int n = hosts_.script->PictureNameCount();
  // Without any pictures there is no share to work out, and the division below would be by zero.
  if (n <= 0) return kTitleMusic;
  const SystemDataPayload& system = g_system_data.payload();
  // Keeps the loop inside cg_seen when the define table lists more pictures than the array has
  // places.
  const int counted = n < kCgSeenCount ? n : kCgSeenCount;
  int seen = 0;
  for (int i = 0; i < counted; ++i) seen += system.cg_seen[i] == 1;
  // The division rounds down. With 120 pictures, 59 seen give 5900 / 120 = 49 and the first music,
  // while 60 give exactly 50 and the later one.
  return seen * 100 / n >= kHalfSeenPercent ? kTitleMusicLater : kTitleMusic;
}

int EntranceScene::Run() {
  switch (phase_) {
    case TITLE_PHASE_FIRST: RunFirst(); break;
    case TITLE_PHASE_RETURN: RunReturn(); break;
    case TITLE_PHASE_MENU:
      Input();
      // Input may just have opened a screen or the quit box. Drawing the menu then would paint
      // over the new picture, so the phase is tested again.
      if (phase_ == TITLE_PHASE_MENU) DrawMenu(g_app.screen(), hover_);
      break;
    case TITLE_PHASE_EXIT_BOX: ConfirmInput(); break;
    default: break;
  }
  Present();
  return 0;
}

void EntranceScene::RunFirst() {
  const int music = TitleMusic();
  g_save_store.ClearCurrent();
  g_input.ClearKey();
  Load();
  ShowTitle();
  hosts_.text->FreeLines();
  hosts_.script->SetReplayMode(0);
  SetupHitAreas();
  ResetHover();
  phase_ = TITLE_PHASE_MENU;
  StopSounds();
  ScreenSoundHost& sound = *hosts_.sound;
  sound.ClearNextBgm();
  sound.FadeBgm(3);
  sound.PlayBgm(music, 1, 1);
}

void EntranceScene::RunReturn() {
  const int music = TitleMusic();
  ScreenSoundHost& sound = *hosts_.sound;
  // The title music that still plays goes on.
  if (g_save_store.current().play.music_number != music) {
    sound.ClearNextBgm();
    sound.StopBgm(1);
    sound.PlayBgm(music, 1, 1);
  }
  g_save_store.ClearCurrent();
  // Written back after the clearing, so that the next return still recognises the title music and
  // does not start it again from the beginning.
  g_save_store.current().play.music_number = static_cast<uint8_t>(music);
  g_input.ClearKey();
  hosts_.text->FreeLines();
  // Set before SetupHitAreas, which looks at the phase to choose between the menu's areas and the
  // box's.
  phase_ = TITLE_PHASE_MENU;
  StopSounds();
  ResetHover();
  hosts_.script->SetReplayMode(0);
  SetupHitAreas();
  ShowTitle();
}

void EntranceScene::Load() {
  // The title sheet stands for the whole set: once it exists, the composition and the confirm box
  // are not prepared again.
  if (title_) return;
  // A sheet that is missing is reported once; the screen draws what the surface holds.
  if (title_.Ensure(SURFACE_KIND_HEAP)) g_app.LoadImage(title_.get(), kTitleSheet);
  composition_.EnsureSized(SURFACE_KIND_HEAP, kScreenWidth, kScreenHeight);
  confirm_.Load();
}

void EntranceScene::ShowTitle() {
  DrawSurface* composition = composition_.get();
  if (!composition) return;
  if (DrawSurface* sheet = title_.get()) composition->Blt(0, 0, sheet, &kWholeScreen);
  hosts_.picture->PlayTransition(composition, kTransitionScreen, &kWholeScreen);
}

void EntranceScene::StopSounds() {
  // The background music is left alone here; both callers deal with it separately.
  ScreenSoundHost& sound = *hosts_.sound;
  sound.StopEffectA();
  sound.StopEffectB();
  sound.StopAllSe();
  sound.StopVoice();
}

void EntranceScene::DrawMenu(DrawSurface* target, int hover) {
  DrawSurface* sheet = title_.get();
  if (!target || !sheet) return;
  // Drawing the whole unlit menu first wipes the row lit before. A hover outside 0 to 8 then
  // leaves every item unlit.
  target->Blt(kUnlitMenu.x0, kUnlitMenu.y0, sheet, &kUnlitMenu);
  if (hover < 0 || hover >= kTitleMenuItems) return;
  const SurfaceRect lit{kLitX0, kLitTop + kLitHeight * hover, kLitX1,
                        kLitTop + kLitHeight * (hover + 1)};
  target->Blt(0, kMenuTop + kMenuPitch * hover, sheet, &lit);
}

void EntranceScene::SetupHitAreas() {
  g_input.DisableHitAreas();
  if (phase_ == TITLE_PHASE_EXIT_BOX) {
    const ConfirmLayout& at = ConfirmBox::Layout(ConfirmPlacement::kLower);
    g_input.SetHitArea(TITLE_BOX_YES, at.yes_x, at.yes_y, ConfirmBox::kButtonWidth,
                       ConfirmBox::kButtonHeight);
    g_input.SetHitArea(TITLE_BOX_NO, at.no_x, at.no_y, ConfirmBox::kButtonWidth,
                       ConfirmBox::kButtonHeight);
    return;
  }
  for (int i = 0; i < kTitleMenuItems; ++i)
    g_input.SetHitArea(i, 0, kHitTop + kMenuPitch * i, kHitWidth, kHitHeight);
}

void EntranceScene::Input() {
  const platform::WindowHandle window = g_app.window();
  g_input.Update();
  // Mouse movement wins over the keyboard: a step in which the mouse moved takes the item under it
  // and looks at no key.
  if (g_input.MouseMoved(window)) {
    hover_ = focus_ = g_input.HitTest(window);
    return;
  }
  const int key = g_input.GetKey();
  for (const KeyAction& k : kMenuKeys) {
    if (k.key == key) {
      (this->*k.act)();
      return;
    }
  }
  if (DisplayKey(key)) return;
  // The right button, other keys and no key only follow the mouse, and only
  // while the keyboard has chosen nothing.
  if (focus_ < 0) hover_ = focus_ = g_input.HitTest(window);
}

void EntranceScene::FocusUp() {
  drawn_ = focus_;
  // Wraps from item 0 to item 8. With nothing chosen, focus -1 also goes to 8.
  focus_ = focus_ <= 0 ? kTitleMenuItems - 1 : focus_ - 1;
  hover_ = focus_;
}

void EntranceScene::FocusDown() {
  drawn_ = focus_;
  // Wraps from item 8 to item 0, and a focus of -1 becomes 0, so the first press of Down picks the
  // top item.
  focus_ = focus_ >= kTitleMenuItems - 1 ? 0 : focus_ + 1;
  // The hover follows the focus because Activate and DrawMenu read only the hover.
  hover_ = focus_;
}

void EntranceScene::Activate() {
  constexpr int kActions = sizeof kItemActions / sizeof kItemActions[0];
  // The hover is negative when nothing is chosen, so it is checked against both ends of the table
  // before it is used as an index.
  if (hover_ >= 0 && hover_ < kActions) (this->*kItemActions[hover_])();
}

void EntranceScene::NewGame() {
  Scene* game = g_app.GetScene(SCENE_GAME);
  // Nothing has been changed up to here, so without a game scene the title simply carries on.
  if (!game) return;
  ScreenSoundHost& sound = *hosts_.sound;
  sound.ClearNextBgm();
  sound.StopBgm(1);
  g_app.SetScene(SCENE_GAME);
  game->Enter();
  game->SetMode(GAME_MODE_READ);
  phase_ = TITLE_PHASE_RETURN;
  sound.FadeBgm(1);
  g_input.ClearKey();
  // Has to come before the place flag is written below, or the clearing would take that flag with
  // it.
  g_save_store.ClearCurrent();
  hosts_.script->RefreshFlagWindow();
  g_system_data.payload().play_count += 1;
  g_save_store.current().play.local_flags[kNewGamePlaceFlag] = kNewGamePlace;
  if (DrawSurface* composition = composition_.get()) {
    // The game's first picture is a black page with status bar and buttons, brought in before the
    // script starts, so the script draws over a finished screen. The place flag is already set
    // when the status bar is drawn.
    composition->Fill(0, nullptr);
    game->DrawStatusBar(0, composition);
    game->DrawMenuButtons(composition, -1, 0, 0, 0);
    hosts_.picture->PlayTransition(composition, kTransitionScreen, &kWholeScreen);
  }
  hosts_.script->Restart();
  hosts_.script->Run();
}

void EntranceScene::OpenWithShortcut(int scene, char letter, int save_load_mode) {
  // A refused hand-over returns with the phase untouched, so the menu keeps running.
  if (!HandOver(scene, false, save_load_mode)) return;
  phase_ = TITLE_PHASE_RETURN;
  ReleaseShortcut(letter);
}

void EntranceScene::OpenVolume() { OpenWithShortcut(SCENE_VOLUME, 'V'); }
void EntranceScene::OpenConfig() { OpenWithShortcut(SCENE_CONFIG, 'C'); }
void EntranceScene::OpenPlayData() { OpenWithShortcut(SCENE_PLAY_DATA, 'D'); }
void EntranceScene::OpenLoad() { OpenWithShortcut(SCENE_SAVE_LOAD, 'L', 1); }

void EntranceScene::KeyLoad() {
  OpenLoad();
  g_input.ClearKey();
}

void EntranceScene::OpenEntered(int scene) {
  Scene* next = g_app.GetScene(scene);
  if (!next) return;
  g_app.SetScene(scene);
  next->Enter();
  phase_ = TITLE_PHASE_RETURN;
}

void EntranceScene::ShowExitConfirm() {
  OpenConfirm(CONFIRM_ROW_QUIT, ConfirmPlacement::kLower, TITLE_BOX_YES, TITLE_BOX_NO,
              TITLE_PHASE_EXIT_BOX, false, false);
}

void EntranceScene::ConfirmInput() {
  // The base class must be named here: this method without arguments hides the one that takes the
  // two answers.
  ScreenScene::ConfirmInput([this] { Quit(); }, [this] { CloseBox(); });
}

void EntranceScene::Quit() { g_app.SetScene(SCENE_QUIT); }

void EntranceScene::CloseBox() {
  // The return phase does the tidying up: it shows the title picture over the darkened screen and
  // registers the menu's hit areas in place of the two buttons.
  phase_ = TITLE_PHASE_RETURN;
  ResetHover();
  g_input.ClearKey();
}
