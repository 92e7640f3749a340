// cg_gallery_scene.cpp: the CG gallery's phases, pages, keys and viewer.
#include "screens/cg_gallery_scene.h"

#include <algorithm>
#include <new>
#include <string>

#include "graphics/draw_surface.h"
#include "platform/encoding.h"
#include "platform/message_box.h"
#include "platform/sj_literal.h"
#include "screens/screens_globals.h"
#include "screens/sheet_draw.h"

namespace {

// Runs the gallery as a state machine: each Run call handles one phase. Loading leads to the grid,
// Activate sends a chosen group to the show phase, and ShowCg hands over to the viewer, from which
// the user steps through seen pictures or returns to a rebuilt grid. Pages, focus and current_ are
// kept between calls. Picture indexes are the same in the define table, cg_seen and groups_, and
// that agreement holds the parts together.
constexpr const char* kSheetName = "p_cg";
constexpr const char* kThumbnailPrefix = "p_cgtn";
constexpr SurfaceRect kWholeScreen{0, 0, kScreenWidth, kScreenHeight};
constexpr uint32_t kCanvasColour = 0x00FF0000;  // COLORREF blue
constexpr int kPictureY = 40;
constexpr int kLastPage = CgGroups::kPageCount - 1;

constexpr int kKeyEnter = 13, kKeyEsc = 27;
constexpr int kKeyPageUp = 33, kKeyPageDown = 34;
constexpr int kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40;
// The viewer: keys that step to the next seen picture, keys that show the
// same one again.
constexpr int kViewerNextKeys[] = {KEY_LBUTTON, kKeyEnter, kKeyPageDown,
                                   kKeyRight,   kKeyDown,  KEY_WHEEL_DOWN};
constexpr int kViewerAgainKeys[] = {kKeyPageUp, kKeyLeft, kKeyUp, KEY_WHEEL_UP};

constexpr const char* kRefusedName =
    u8"CG の名前にフォルダの区切りか「..」があるため開きません：\n"_sj;

template <size_t N>
bool OneOf(const int (&keys)[N], int key) {
  return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

}  // namespace

// Returns null when memory runs out instead of throwing.
Scene* NewCgGalleryScene() { return new (std::nothrow) CgGalleryScene(); }

CgGalleryScene::CgGalleryScene() : CgGalleryScene(EngineScreenHosts()) {}

CgGalleryScene::CgGalleryScene(ScreenHosts hosts) : ScreenScene(SCENE_CG_GALLERY, hosts) {}

CgGalleryScene::~CgGalleryScene() { Unload(); }

// Releasing work_ also makes the next Load set up all five surfaces again, since Load tests that
// one.
void CgGalleryScene::Unload() {
  for (ScreenSurface* s : {&work_, &sheet_, &thumbs_, &picture_, &canvas_}) s->Release();
}

int CgGalleryScene::CompletionPercent(const int32_t* seen, int n) {
  if (n <= 0) return 0;
  int count = 0;
  for (int i = 0; i < n; ++i) count += seen[i] == 1;
  // The division rounds down, so 199 of 200 gives 99, and 100 appears only when all are seen.
  return count * 100 / n;
}

// Glyphs are laid out from the right in steps of 16. 3 of 12 gives 2 at 198, 1 at 182, the slash
// at 166 and 3 at 150; 3 of 8 gives 8 at 198, the slash at 182 and 3 at 166. At most five glyphs
// are written, and hundreds are dropped.
int CgGalleryScene::CountGlyphs(int seen, int total, CgCountGlyph out[kCgCountGlyphMax]) {
  int n = 0;
  out[n++] = {198, total % 10};
  // Without tens the slash and the seen count move one place right.
  const int shift = total >= 10 ? 0 : 16;
  if (total >= 10) out[n++] = {182, total / 10 % 10};
  out[n++] = {166 + shift, kCgCountSlash};
  out[n++] = {150 + shift, seen % 10};
  if (seen >= 10) out[n++] = {134 + shift, seen / 10 % 10};
  return n;
}

// Searches after current, then from the start up to and including current. With seen = {1, 0, 1}
// and current 2 the result is 0. A lone seen picture returns itself, and with none seen current
// comes back unchanged. The search runs over all pictures, not just one group.
int CgGalleryScene::NextVariant(const int32_t* seen, int n, int current) {
  for (int i = std::max(current + 1, 0); i < n; ++i)
    if (seen[i] == 1) return i;
  for (int i = 0; i <= current && i < n; ++i)
    if (seen[i] == 1) return i;
  return current;
}

int CgGalleryScene::FocusAfter(int key, int focus, int page) {
  const int tab = kCgFirstTab + std::clamp(page, 0, kLastPage);
  // With nothing focused, whichever key was pressed goes to the first slot.
  if (focus < 0) return kCgFirstSlot;
  if (focus < kCgFirstSlot) {  // a page tab
    const int t = focus - kCgFirstTab;
    switch (key) {
      // Adding the page count less one before the remainder steps left without going negative: tab
      // 0 wraps to the last.
      case kKeyLeft: return kCgFirstTab + (t + CgGroups::kPageCount - 1) % CgGroups::kPageCount;
      case kKeyRight: return kCgFirstTab + (t + 1) % CgGroups::kPageCount;
      case kKeyUp: return kCgBack;
      default: return kCgFirstSlot;
    }
  }
  if (focus == kCgBack) {
    if (key == kKeyUp) return kCgLastSlot;
    // Down wraps round to the tab of the current page; left and right stay on the back button.
    return key == kKeyDown ? tab : kCgBack;
  }
  const int column = (focus - kCgFirstSlot) % 4;
  switch (key) {
    // Left and right wrap within the row: slot 4 goes left to slot 7, and slot 7 right to slot 4.
    case kKeyLeft: return column == 0 ? focus + 3 : focus - 1;
    case kKeyRight: return column == 3 ? focus - 3 : focus + 1;
    // Up from the top row reaches the current page's tab, and down from the bottom row the back
    // button.
    case kKeyUp: return focus < kCgFirstSlot + 4 ? tab : focus - 4;
    default: return focus > kCgLastSlot - 4 ? kCgBack : focus + 4;
  }
}

// Refuses separators, drive colons and two dots in a row, so a name cannot lead out of its folder;
// a single dot passes. Null and empty names are refused too.
bool CgGalleryScene::IsPlainPictureName(const char* name) {
  if (!name || !name[0]) return false;
  for (const char* p = name; *p;) {
    // The test of p[1] keeps a lone lead byte at the end from carrying p past the terminator.
    if (platform::IsLeadByte(*p) && p[1] != '\0') {
      p += 2;  // a trail byte of 0x5C is no separator
      continue;
    }
    if (*p == '/' || *p == '\\' || *p == ':' || (p[0] == '.' && p[1] == '.')) return false;
    ++p;
  }
  return true;
}

// The count is capped by both limits, so an index from groups_ fits the name table and cg_seen
// alike. Names are added in table order to keep the indexes equal.
void CgGalleryScene::BuildGroups() {
  groups_.Clear();
  const int n =
      std::clamp(g_define_table.PictureNameCount(), 0, std::min(kPictureNameCount, kCgSeenCount));
  for (int i = 0; i < n; ++i) groups_.Add(g_define_table.PictureName(i));
}

void CgGalleryScene::Load() {
  // True on the first visit and after Unload; otherwise the surfaces are kept and only their
  // contents are refreshed.
  if (!work_) {
    for (ScreenSurface* s : {&work_, &sheet_, &thumbs_, &picture_, &canvas_})
      s->Ensure(SURFACE_KIND_HEAP);
  }
  work_.EnsureSized(SURFACE_KIND_HEAP, kScreenWidth, kScreenHeight);
  if (sheet_.Ensure(SURFACE_KIND_HEAP)) g_app.LoadImage(sheet_.get(), kSheetName);
  if (canvas_.EnsureSized(SURFACE_KIND_HEAP, kScreenWidth, kScreenHeight))
    canvas_.get()->Fill(kCanvasColour, nullptr);
  BuildGroups();
}

// These rectangles repeat the positions used for drawing the tiles, tabs and back button; change
// both together or clicks will miss what is shown.
void CgGalleryScene::SetupHitAreas() {
  g_input.DisableHitAreas();
  for (int s = 0; s < CgGroups::kSlotsPerPage; ++s)
    g_input.SetHitArea(kCgFirstSlot + s, 54 + 232 * (s % 4), 131 + 136 * (s / 4), 216, 122);
  for (int t = 0; t < CgGroups::kPageCount; ++t)
    g_input.SetHitArea(kCgFirstTab + t, 233 + 58 * t, 24, 48, 35);
  g_input.SetHitArea(kCgBack, 829, 715, 176, 35);
}

// k counts from 1, as in the sheet's name, while GroupAt takes a page from 0.
void CgGalleryScene::LoadThumbnailPage(int k) {
  if (!thumbs_.Ensure(SURFACE_KIND_HEAP)) return;
  // The last page's thumbnails are dropped first, so they cannot show on a page that loads none.
  thumbs_.get()->Destroy();
  // A page without groups shows no thumbnail: its sheet need not exist.
  if (groups_.GroupAt(k - 1, 0) < 0) return;
  const std::string name = NumberedSheet(kThumbnailPrefix, k);
  g_app.LoadImage(thumbs_.get(), name.c_str());
}

// One step past either end wraps round: -1 becomes the last page, and kPageCount becomes 0. The
// clamp catches larger jumps. The new page is loaded here, so callers only have to draw.
void CgGalleryScene::WrapPage() {
  if (page_ > kLastPage) page_ -= CgGroups::kPageCount;
  if (page_ < 0) page_ += CgGroups::kPageCount;
  page_ = std::clamp(page_, 0, kLastPage);
  LoadCurrentPage();
}

void CgGalleryScene::ShowGrid(bool from_background) {
  SetupHitAreas();
  if (from_background) SheetCopy(canvas_.get(), 0, 0, sheet_.get(), kWholeScreen);
  // The page must be loaded before DrawHover, which reads the thumbnails.
  LoadCurrentPage();
  DrawHover(canvas_.get(), -1);
  // The transition plays from work_, so the finished canvas is copied there first.
  SheetCopy(work_.get(), 0, 0, canvas_.get(), kWholeScreen);
  hosts_.picture->PlayTransition(work_.get(), kTransitionScreen, &kWholeScreen);
  ResetHover();
  phase_ = CG_PHASE_GRID;
}

void CgGalleryScene::ShowCg() {
  // An index out of range becomes an empty name, which shows black without the warning.
  const char* name =
      current_ >= 0 && current_ < PictureCount() ? g_define_table.PictureName(current_) : "";
  if (picture_.Ensure(SURFACE_KIND_HEAP)) {
    if (IsPlainPictureName(name)) {
      g_app.LoadImage(picture_.get(), name);
    } else {
      picture_.get()->Destroy();  // shown black
      if (name[0] != '\0') {
        const std::string text = std::string(kRefusedName) + name;
        platform::MessageBox(0, text.c_str(), g_app.title().CStr(), platform::kMbIconWarning);
      }
    }
  }
  if (DrawSurface* work = work_.get()) {
    // The black fill covers the rows above the picture and whatever the last picture left; a
    // surface with no width is not copied at all.
    work->Fill(0, nullptr);
    DrawSurface* picture = picture_.get();
    if (picture && picture->Width() > 0) work->Blt(0, kPictureY, picture, &kWholeScreen);
  }
  hosts_.picture->PlayTransition(work_.get(), kTransitionScreen, &kWholeScreen);
  phase_ = CG_PHASE_VIEWER;
}

int CgGalleryScene::Run() {
  switch (phase_) {
    case CG_PHASE_LOAD:
      Load();
      ShowGrid(true);
      break;
    case CG_PHASE_BUILD: ShowGrid(true); break;
    case CG_PHASE_REBUILD: ShowGrid(false); break;
    case CG_PHASE_SHOW: ShowCg(); break;
    case CG_PHASE_VIEWER: ViewerInput(); break;
    case CG_PHASE_GRID: Input(); break;
    // An unknown phase recovers by loading again on the next call.
    default: phase_ = CG_PHASE_LOAD; break;
  }
  // Comes after the phase's work because that may just have left for the title.
  UnloadIfLeft();
  Present();
  return 0;
}

// Paints the screen directly, without a transition or a highlight.
void CgGalleryScene::Redraw() {
  if (DrawSurface* screen = g_app.screen()) screen->Fill(0, nullptr);
  SetupHitAreas();
  DrawHover(g_app.screen(), -1);
}

void CgGalleryScene::Input() {
  InputActions actions;
  actions.redraw = [this](int hover) { DrawHover(g_app.screen(), hover); };
  actions.activate = [this] {
    Activate();
    g_input.ClearKey();
    // Activate may have changed the phase to the viewer or the title; the grid is drawn again only
    // if it is still showing.
    if (phase_ == CG_PHASE_GRID) DrawHover(g_app.screen(), hover_);
  };
  actions.back = [this] { LeaveToTitle(); };
  actions.move_focus = [this](int key) {
    // drawn_ keeps the old focus, so it must be set before focus_ moves.
    drawn_ = focus_;
    focus_ = FocusAfter(key, focus_, page_);
  };
  actions.own_key = [this](int key) {
    const int step = PageStep(key);
    // A zero step means the key does not turn pages, and false tells StepInput that it was not
    // used here.
    if (step == 0) return false;
    page_ += step;
    WrapPage();
    g_input.ClearKey();
    DrawHover(g_app.screen(), hover_);
    return true;
  };
  StepInput(actions);
}

void CgGalleryScene::Activate() {
  if (hover_ >= kCgFirstTab && hover_ < kCgFirstSlot) {
    page_ = hover_ - kCgFirstTab;
    WrapPage();
  } else if (hover_ >= kCgFirstSlot && hover_ <= kCgLastSlot) {
    const int g = groups_.GroupAt(page_, hover_ - kCgFirstSlot);
    const int32_t* seen = g_system_data.payload().cg_seen;
    // Opens the first seen picture of the group. A locked group or an empty slot, where g is
    // negative, falls through and nothing happens.
    for (int i = groups_.GroupStart(g); g >= 0 && i < groups_.GroupEnd(g); ++i) {
      if (seen[i] != 1) continue;
      current_ = i;
      phase_ = CG_PHASE_SHOW;
      // Keeps the grid's tiles from being hit under the viewer; ShowGrid sets the areas up again.
      g_input.DisableHitAreas();
      ResetHover();
      return;
    }
  } else if (hover_ == kCgBack) {
    LeaveToTitle();
  }
}

void CgGalleryScene::LeaveToTitle() {
  g_app.SetScene(SCENE_TITLE);
  // The next visit starts from loading, so newly seen pictures and surfaces are fresh.
  phase_ = CG_PHASE_LOAD;
  g_input.ClearKey();
}

void CgGalleryScene::ViewerInput() {
  const platform::WindowHandle window = g_app.window();
  g_input.Update();
  const bool moved = g_input.MouseMoved(window) != 0;
  // Mouse movement wins over a key in the same call: the key counts as 0 and is cleared at the
  // end.
  const int key = moved ? 0 : g_input.GetKey();
  if (moved) {
    hover_ = focus_ = g_input.HitTest(window);
  } else if (OneOf(kViewerNextKeys, key)) {
    current_ = NextVariant(g_system_data.payload().cg_seen, PictureCount(), current_);
    phase_ = CG_PHASE_SHOW;
  } else if (OneOf(kViewerAgainKeys, key)) {
    // current_ stays, so the same picture is loaded and its transition played again.
    phase_ = CG_PHASE_SHOW;
  } else if (key == KEY_RBUTTON || key == kKeyEsc) {
    // Back on the picture's page; pictures of groups past the last page
    // (or before the first group) open the nearest page there is.
    phase_ = CG_PHASE_REBUILD;
    page_ = std::clamp(groups_.GroupOf(current_) / CgGroups::kSlotsPerPage, 0, kLastPage);
  } else if (!DisplayKey(key) && focus_ < 0) {
    hover_ = focus_ = g_input.HitTest(window);
  }
  g_input.ClearKey();
}
