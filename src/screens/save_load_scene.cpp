// save_load_scene.cpp: the save and load screen's phases, hit areas, keys,
// the arrow table, mode switches and the boxes.
#include "screens/save_load_scene.h"

#include <new>

#include "graphics/draw_surface.h"
#include "screens/save_load_layout.h"
#include "screens/screens_globals.h"
#include "text/text_layout.h"

namespace {

namespace layout = save_load_layout;

// Virtual-key codes as Windows numbers them; the letter keys carry the code of their capital.
constexpr int kKeyPageUp = 33;
constexpr int kKeyPageDown = 34;
constexpr int kKeyLeft = 37;
constexpr int kKeyUp = 38;
constexpr int kKeyRight = 39;
constexpr int kKeyL = 76;
constexpr int kKeyS = 83;
constexpr SurfaceRect kWholeScreen{0, 0, kScreenWidth, kScreenHeight};

// Indexed by mode_, so the order must follow SAVELOAD_MODE_SAVE (0) and SAVELOAD_MODE_LOAD (1).
constexpr const char* kSheetNames[] = {"p_save", "p_load"};

// Arrow moves: a hit index, or one of these.
constexpr int kStay = -100;
// The special moves lie far below zero, so they collide neither with a hit index nor with -1, the
// focus value for none.
constexpr int kBack1 = -101;   // index - 1
constexpr int kNext1 = -102;   // index + 1
constexpr int kTabOf = -103;   // the current page's tab
constexpr int kSwitch = -104;  // the mode switch button

struct ArrowRow {
  int first, last;  // focus values the row covers; -1 is none
  int up, down, left, right;
};
// Hit indexes are written as numbers: 0-9 delete boxes, 10-19 rows, 20-29 tabs, 30 and 31 the mode
// switch, 32 delete all, 33 back. The ranges do not overlap, so a focus value matches one row at
// most. Left and right run in a ring through the tabs and delete all: 29 goes right to 32, and 32
// right to 20. Renumbering SaveLoadHit means rewriting this table.
constexpr ArrowRow kArrows[] = {
    {-1, -1, 19, 10, 10, 10},
    {0, 0, kTabOf, 1, kStay, kStay},
    {1, 8, kBack1, kNext1, kStay, kStay},
    {9, 9, 8, 33, kStay, kStay},
    {10, 10, kTabOf, 11, kStay, kStay},
    {11, 18, kBack1, kNext1, kStay, kStay},
    {19, 19, 18, 33, kStay, kStay},
    {20, 20, 33, 10, 32, 21},
    {21, 28, 33, 10, kBack1, kNext1},
    {29, 29, 33, 10, 28, 32},
    {30, 31, 19, kTabOf, 33, 33},
    {32, 32, 33, 10, 29, 20},
    {33, 33, 19, kTabOf, kSwitch, kSwitch},
};

void SetArea(int index, const layout::Place& p, int dx, int dy) {
  g_input.SetHitArea(index, p.x + dx, p.y + dy, p.width, p.height);
}

}  // namespace

Scene* NewSaveLoadScene() { return new (std::nothrow) SaveLoadScene(); }

SaveLoadScene::SaveLoadScene() : SaveLoadScene(EngineScreenHosts()) {}

// The layout object is made here but gets its renderer only when Load calls AttachCommentLayout.
SaveLoadScene::SaveLoadScene(ScreenHosts hosts)
    : ScreenScene(SCENE_SAVE_LOAD, hosts), comment_layout_(std::make_unique<TextLayout>()) {}

SaveLoadScene::~SaveLoadScene() { Unload(); }

// Load looks at compose_ alone to decide whether the sized surfaces and the confirm box need
// setting up, so all of them are given up together here.
void SaveLoadScene::Unload() {
  source_.Release();
  compose_.Release();
  sheet_.Release();
  thumbnail_.Release();
  frame_copy_.Release();
  scaled_.Release();
  ReleaseCommentLayout();
  confirm_.Unload();
}

// Other values leave the mode as it was, which keeps mode_ a valid index into kSheetNames.
void SaveLoadScene::SetSaveLoadMode(int mode) {
  if (mode == SAVELOAD_MODE_SAVE || mode == SAVELOAD_MODE_LOAD) mode_ = mode;
}

// A null record counts as an unused slot, so callers may dereference the record once this has
// returned true.
bool SaveLoadScene::SlotUsed(int slot) {
  const SaveRecord* record = g_save_store.slot(slot);
  return record && record->used == 1;
}

// Does one step per call. Loading falls through to drawing, so the page appears in the same call,
// and ShowPage itself moves the phase on to input. A phase without a case, such as 2, starts over
// with loading at the next call.
int SaveLoadScene::Run() {
  switch (phase_) {
    case SAVELOAD_PHASE_LOAD: Load(); [[fallthrough]];
    case SAVELOAD_PHASE_DRAW: ShowPage(); break;
    case SAVELOAD_PHASE_INPUT: Input(); break;
    case SAVELOAD_PHASE_OVERWRITE_BOX:
    case SAVELOAD_PHASE_DELETE_ALL_BOX:
    case SAVELOAD_PHASE_DELETE_BOX: ConfirmInput([this] { BoxYes(); }, [this] { BoxNo(); }); break;
    default: phase_ = SAVELOAD_PHASE_LOAD; break;
  }
  Present();
  return 0;
}

void SaveLoadScene::Load() {
  // The title can only load: whatever mode its caller left is ignored.
  if (FromTitle()) mode_ = SAVELOAD_MODE_LOAD;
  // Done once until the next Unload; the sheet below is read at every Load because the mode may
  // have changed since the last one.
  if (!compose_) {
    confirm_.Load();
    thumbnail_.EnsureSized(SURFACE_KIND_HEAP, layout::kThumbnailWidth, layout::kThumbnailHeight);
    source_.EnsureSized(SURFACE_KIND_HEAP, kScreenWidth, kScreenHeight);
    compose_.EnsureSized(SURFACE_KIND_HEAP, kScreenWidth, kScreenHeight);
    frame_copy_.EnsureSized(SURFACE_KIND_HEAP, kScreenWidth, kScreenHeight);
    scaled_.EnsureSized(SURFACE_KIND_HEAP, layout::kThumbnailWidth, layout::kThumbnailHeight);
  }
  if (sheet_.Ensure(SURFACE_KIND_HEAP)) {
    g_app.LoadImage(sheet_.get(), kSheetNames[mode_]);
    if (DrawSurface* source = source_.get()) source->Blt(0, 0, sheet_.get(), &layout::kPagePicture);
  }
  AttachCommentLayout();
}

// Everything is switched off first, or the mode switch button of the other mode would stay active.
// Row 3, for example, has its row area at y 114 + 59 x 3 = 291 and its delete box, which lies
// inside the row, at y 325. Opened from the title, the screen gets no mode switch area.
void SaveLoadScene::SetupHitAreas() {
  g_input.DisableHitAreas();
  for (int r = 0; r < kRows; ++r) {
    SetArea(SAVELOAD_HIT_DELETE + r, layout::kDeleteBox, 0, layout::kRowPitch * r);
    SetArea(SAVELOAD_HIT_ROW + r, layout::kRow, 0, layout::kRowPitch * r);
  }
  for (int t = 0; t < kPages; ++t)
    SetArea(SAVELOAD_HIT_TAB + t, layout::kTab, layout::kTabPitch * t, 0);
  if (mode_ == SAVELOAD_MODE_SAVE)
    SetArea(SAVELOAD_HIT_TO_LOAD, layout::kModeSwitch, 0, 0);
  else if (!FromTitle())
    SetArea(SAVELOAD_HIT_TO_SAVE, layout::kModeSwitch, 0, 0);
  SetArea(SAVELOAD_HIT_DELETE_ALL, layout::kDeleteAll, 0, 0);
  SetArea(SAVELOAD_HIT_BACK, layout::kBack, 0, 0);
}

// The whole page, composed off screen and shown with the transition.
void SaveLoadScene::ShowPage() {
  // Every caller relies on the whole reset: the areas follow the current mode, and the hover and
  // the chosen row are dropped. A caller that still needs row_ must read it before this.
  SetupHitAreas();
  ResetHover();
  row_ = -1;
  DrawSurface* compose = compose_.get();
  DrawSurface* source = source_.get();
  if (compose && source) {
    DrawSlotDetail(compose, -1);
    source->Blt(0, 0, compose, &kWholeScreen);
    hosts_.picture->PlayTransition(source, kTransitionScreen, &kWholeScreen);
  }
  // Set even when a surface is missing, since this is also what ends a box phase after an answer.
  phase_ = SAVELOAD_PHASE_INPUT;
}

void SaveLoadScene::Input() {
  InputActions actions;
  actions.redraw = [this](int hover) { DrawSlotDetail(g_app.screen(), hover); };
  // Activate returns false where nothing changed or where the action has already shown its own
  // result, so only a tab change is redrawn here.
  actions.activate = [this] {
    if (Activate()) DrawSlotDetail(g_app.screen(), hover_);
  };
  actions.back = [this] { Return(false); };
  actions.move_focus = [this](int key) { MoveFocus(key); };
  actions.own_key = [this](int key) { return OwnKey(key); };
  StepInput(actions);
}

bool SaveLoadScene::OwnKey(int key) {
  switch (key) {
    case kKeyPageUp:
    case KEY_WHEEL_UP:
    case kKeyPageDown:
    case KEY_WHEEL_DOWN: {
      const bool up = key == kKeyPageUp || key == KEY_WHEEL_UP;
      // Adding kPages - 1 steps back without going negative: page 0 up gives 9 % 10 = 9, and page
      // 9 down gives 10 % 10 = 0.
      page_ = (page_ + (up ? kPages - 1 : 1)) % kPages;
      // A row chosen on the old page would name another slot on the new one.
      row_ = -1;
      DrawSlotDetail(g_app.screen(), hover_);
      return true;
    }
    case kKeyL: SwitchMode(SAVELOAD_MODE_LOAD); return true;
    case kKeyS: SwitchMode(SAVELOAD_MODE_SAVE); return true;
    default: return false;
  }
}

void SaveLoadScene::MoveFocus(int key) {
  const ArrowRow* row = nullptr;
  for (const ArrowRow& r : kArrows)
    if (focus_ >= r.first && focus_ <= r.last) row = &r;
  drawn_ = focus_;
  if (!row) return;  // a box's buttons: nothing to move to here
  // Every key other than up, left and right counts as down.
  const int move = key == kKeyUp      ? row->up
                   : key == kKeyLeft  ? row->left
                   : key == kKeyRight ? row->right
                                      : row->down;
  switch (move) {
    case kStay: break;
    case kBack1: focus_ -= 1; break;
    case kNext1: focus_ += 1; break;
    // Leads to the tab of the page shown, not the first one: on page 4 the focus becomes 24.
    case kTabOf: focus_ = SAVELOAD_HIT_TAB + page_; break;
    case kSwitch:
      // Opened from the title there is no way to save, so nothing to go to.
      if (mode_ == SAVELOAD_MODE_SAVE)
        focus_ = SAVELOAD_HIT_TO_LOAD;
      else if (!FromTitle())
        focus_ = SAVELOAD_HIT_TO_SAVE;
      break;
    default: focus_ = move; break;
  }
}

bool SaveLoadScene::Activate() {
  const int h = hover_;
  if (h >= SAVELOAD_HIT_DELETE && h < SAVELOAD_HIT_DELETE + kRows) {
    const int slot = SlotOfRow(h - SAVELOAD_HIT_DELETE);
    if (!SlotUsed(slot)) return false;
    // Remembered across the box: DeleteConfirmed reads and clears it after a yes, and BoxNo clears
    // it after a no.
    pending_delete_ = slot;
    if (g_system_data.payload().confirmations == 0)
      DeleteConfirmed(false);
    else
      OpenBox(CONFIRM_ROW_DELETE, SAVELOAD_PHASE_DELETE_BOX);
    return false;
  }
  if (h >= SAVELOAD_HIT_ROW && h < SAVELOAD_HIT_ROW + kRows) {
    // Kept because the slot may be needed only later, when BoxYes answers the overwrite question.
    row_ = h - SAVELOAD_HIT_ROW;
    SelectSlot();
    return false;
  }
  if (h >= SAVELOAD_HIT_TAB && h < SAVELOAD_HIT_TAB + kPages) {
    page_ = h - SAVELOAD_HIT_TAB;
    return true;
  }
  switch (h) {
    case SAVELOAD_HIT_TO_LOAD: SwitchMode(SAVELOAD_MODE_LOAD); break;
    case SAVELOAD_HIT_TO_SAVE: SwitchMode(SAVELOAD_MODE_SAVE); break;
    case SAVELOAD_HIT_DELETE_ALL:
      if (g_system_data.payload().confirmations == 0)
        DeleteConfirmed(true);
      else
        OpenBox(CONFIRM_ROW_DELETE_ALL, SAVELOAD_PHASE_DELETE_ALL_BOX);
      break;
    case SAVELOAD_HIT_BACK: Return(false); break;
    default: break;
  }
  return false;
}

// Loading an unused slot does nothing, and saving into one never asks. Row 7 of page 3 is slot 37,
// which the list shows as 038.
void SaveLoadScene::SelectSlot() {
  const int slot = SlotOfRow(row_);
  const bool used = SlotUsed(slot);
  if (mode_ == SAVELOAD_MODE_LOAD) {
    if (used) LoadGame(slot);  // loading never asks
    return;
  }
  if (used && g_system_data.payload().confirmations != 0)
    OpenBox(CONFIRM_ROW_OVERWRITE, SAVELOAD_PHASE_OVERWRITE_BOX);
  else
    Save(slot);
}

void SaveLoadScene::SwitchMode(int mode) {
  if (mode == mode_) return;
  if (mode == SAVELOAD_MODE_SAVE && FromTitle()) return;
  mode_ = mode;
  if (sheet_.Ensure(SURFACE_KIND_HEAP)) {
    g_app.LoadImage(sheet_.get(), kSheetNames[mode_]);
    if (DrawSurface* compose = compose_.get())
      compose->Blt(0, 0, sheet_.get(), &layout::kPagePicture);
  }
  // Sets up the hit areas again, so the button for the way back to the other mode becomes active.
  ShowPage();
}

// The three questions share their place and button indexes; the phase passed here is what BoxYes
// later uses to tell them apart.
void SaveLoadScene::OpenBox(ConfirmRow row, int phase) {
  OpenConfirm(row, ConfirmPlacement::kLower, SAVELOAD_HIT_YES, SAVELOAD_HIT_NO, phase, false,
              false);
}

// Each answer ends in WriteThumbnail and so in ShowPage, which closes the box by returning to the
// input phase.
void SaveLoadScene::BoxYes() {
  switch (phase_) {
    case SAVELOAD_PHASE_OVERWRITE_BOX: Save(SlotOfRow(row_)); break;
    case SAVELOAD_PHASE_DELETE_ALL_BOX: DeleteConfirmed(true); break;
    case SAVELOAD_PHASE_DELETE_BOX: DeleteConfirmed(false); break;
    default: break;
  }
}

// With -1 no thumbnail file is written; the call only shows the page again.
void SaveLoadScene::BoxNo() {
  pending_delete_ = -1;
  WriteThumbnail(-1);
}
