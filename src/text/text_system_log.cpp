// text_system_log.cpp: the message log view: four history entries over a
// darkened copy of the game screen, the scrollbar buttons, the voice buttons
// and the return button, all from the sheet "p_message_log".
#include <algorithm>

#include "graphics/draw_surface.h"
#include "text/text_host.h"
#include "text/text_system.h"

namespace {

// A sprite of the sheet: its picture, its mask and where it is drawn; lit
// versions lie lit_dx to the right of the picture and of the mask.
struct LogSprite {
  SurfaceRect sheet;
  int mask_x, mask_y;
  int x, y;
  int lit_dx;
};

constexpr LogSprite kBackdrop{{0, 0, 1024, 768}, 1216, 0, 0, 0, 0};
// Hit areas 0 to 5: scroll up, the four track segments, scroll down.
constexpr LogSprite kScrollbar[] = {
    {{1024, 122, 1064, 144}, 1064, 122, 942, 122, 80},
    {{1024, 148, 1064, 260}, 1064, 148, 942, 148, 80},
    {{1024, 264, 1064, 376}, 1064, 264, 942, 264, 80},
    {{1024, 438, 1064, 550}, 1064, 438, 942, 438, 80},
    {{1024, 554, 1064, 666}, 1064, 554, 942, 554, 80},
    {{1024, 670, 1064, 692}, 1064, 670, 942, 670, 80},
};
constexpr LogSprite kReturn{{0, 768, 176, 803}, 352, 768, 829, 715, 176};
// One picture, two masks.
constexpr SurfaceRect kVoiceButton{0, 803, 16, 819};
constexpr int kVoiceMaskX = 16, kVoiceLitMaskX = 32, kVoiceMaskY = 803, kVoiceX = 20,
              kVoiceSize = 16;

constexpr int kRows = 4;
// Row 0 is the bottom row and shows the entry at the scroll position.
constexpr SurfaceRect kRowText[kRows] = {
    {50, 571, 780, 616}, {50, 426, 780, 471}, {50, 281, 780, 326}, {50, 136, 780, 181}};
constexpr int kRowVoiceY[kRows] = {581, 436, 291, 146};

constexpr int kHitScrollFirst = 0;
constexpr int kHitVoiceFirst = 7;
constexpr int kHitReturn = 11;

constexpr SurfaceRect kPageArea{50, 103, 940, 715};
constexpr SurfaceRect kScrollColumn{942, 122, 982, 712};
constexpr uint32_t kDarken = 0x88888888;

// The drag follows the drawn track: x 942..981, y from the top of segment 1
// to the bottom of segment 4.
constexpr int kTrackLeft = 942, kTrackRight = 982, kTrackTop = 148, kTrackBottom = 666;

int Width(const SurfaceRect& r) { return r.x1 - r.x0; }
int Height(const SurfaceRect& r) { return r.y1 - r.y0; }

bool Empty(const char* s) { return !s || !*s; }

}  // namespace

void TextSystem::InitLogScreen() {
  DrawSurface* screen = host_ ? host_->Screen() : nullptr;
  if (!screen) return;
  screen->MulColor(kDarken, nullptr);
  if (log_sheet_) {
    screen->BltMasked(kBackdrop.x, kBackdrop.y, log_sheet_, &kBackdrop.sheet, log_sheet_,
                      kBackdrop.mask_x, kBackdrop.mask_y);
  }
  if (log_background_) log_background_->Blt(0, 0, screen, nullptr);
  host_->DisableHitAreas();
  log_count_ = 0;
  while (log_count_ < HISTORY_SIZE &&
         !(Empty(HistoryVoice(log_count_)) && Empty(HistorySpeaker(log_count_)) &&
           Empty(HistoryText(log_count_))))
    ++log_count_;
  log_scroll_ = 0;
  for (int i = 0; i < static_cast<int>(std::size(kScrollbar)); ++i) {
    const LogSprite& s = kScrollbar[i];
    host_->SetHitArea(kHitScrollFirst + i, s.x, s.y, Width(s.sheet), Height(s.sheet));
  }
  for (int row = 0; row < kRows; ++row)
    host_->SetHitArea(kHitVoiceFirst + row, kVoiceX, kRowVoiceY[row], kVoiceSize, kVoiceSize);
  host_->SetHitArea(kHitReturn, kReturn.x, kReturn.y, Width(kReturn.sheet), Height(kReturn.sheet));
  host_->SetHitMask(0);
}

void TextSystem::DrawLogPage(int) {
  DrawSurface* screen = host_ ? host_->Screen() : nullptr;
  if (!screen) return;
  if (log_background_) screen->Blt(kPageArea.x0, kPageArea.y0, log_background_, &kPageArea);
  for (int row = 0; row < kRows; ++row) {
    const int k = log_scroll_ + row;
    if (k >= log_count_ || RenderHistoryLine(k) != 1) continue;
    text_rect_ = kRowText[row];
    glyph_cursor_ = glyph_list_;
    while (DrawQueuedGlyphs(screen, k, 1) != 0) {}
  }
}

void TextSystem::DrawLogSprite(DrawSurface* screen, int index, bool lit) {
  const LogSprite& s = index < 0 ? kReturn : kScrollbar[index];
  const int dx = lit ? s.lit_dx : 0;
  const SurfaceRect r{s.sheet.x0 + dx, s.sheet.y0, s.sheet.x1 + dx, s.sheet.y1};
  screen->BltMasked(s.x, s.y, log_sheet_, &r, log_sheet_, s.mask_x + dx, s.mask_y);
}

void TextSystem::DrawVoiceButton(DrawSurface* screen, int row, bool lit) {
  screen->BltMasked(kVoiceX, kRowVoiceY[row], log_sheet_, &kVoiceButton, log_sheet_,
                    lit ? kVoiceLitMaskX : kVoiceMaskX, kVoiceMaskY);
}

void TextSystem::DrawLogFrame(DrawSurface* target, int highlighted, int, int) {
  if (!target && host_) target = host_->Screen();
  if (!target || !log_sheet_ || !log_background_) return;
  auto restore = [&](const SurfaceRect& r) { target->Blt(r.x0, r.y0, log_background_, &r); };
  for (int row = 0; row < kRows; ++row)
    restore({kVoiceX, kRowVoiceY[row], kVoiceX + kVoiceSize, kRowVoiceY[row] + kVoiceSize});
  restore(
      {kReturn.x, kReturn.y, kReturn.x + Width(kReturn.sheet), kReturn.y + Height(kReturn.sheet)});
  restore(kScrollColumn);
  for (int i = 0; i < static_cast<int>(std::size(kScrollbar)); ++i)
    DrawLogSprite(target, i, highlighted == kHitScrollFirst + i);
  auto has_voice = [&](int row) {
    const int k = log_scroll_ + row;
    return k < log_count_ && !Empty(HistoryVoice(k));
  };
  const int lit_row = highlighted - kHitVoiceFirst;
  if (lit_row >= 0 && lit_row < kRows && has_voice(lit_row)) DrawVoiceButton(target, lit_row, true);
  DrawLogSprite(target, -1, highlighted == kHitReturn);
  for (int row = 0; row < kRows; ++row)
    if (row != lit_row && has_voice(row)) DrawVoiceButton(target, row, false);
}

int TextSystem::LogScrollMax() const { return std::max(0, log_count_ - kRows); }

void TextSystem::LogScrollStep() {
  if (log_scroll_ + 1 <= LogScrollMax()) ++log_scroll_;
}

void TextSystem::LogScrollToLast() { log_scroll_ = LogScrollMax(); }

void TextSystem::SetLogScroll(int scroll) { log_scroll_ = std::clamp(scroll, 0, LogScrollMax()); }

void TextSystem::DragLogScrollbar() {
  const int max = LogScrollMax();
  int x = 0, y = 0;
  if (max == 0 || !host_ || !host_->CursorClientPos(&x, &y)) return;
  if (x < kTrackLeft || x >= kTrackRight) return;
  y = std::clamp(y, kTrackTop, kTrackBottom - 1);
  // The track's top shows the oldest page, its bottom the newest; each page
  // owns an equal share of the track.
  const int t = (y - kTrackTop) * (max + 1) / (kTrackBottom - kTrackTop);
  log_scroll_ = max - t;
  DrawLogPage(0);
}

void TextSystem::PlayLogVoiceForKey(int index) {
  const int offset =
      index >= kHitVoiceFirst + 1 && index < kHitVoiceFirst + kRows ? index - kHitVoiceFirst : 0;
  const int k = log_scroll_ + offset;
  if (k < log_count_ && !Empty(HistoryVoice(k)) && host_) host_->PlayVoice(HistoryVoice(k));
}
