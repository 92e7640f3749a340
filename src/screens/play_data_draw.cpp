// play_data_draw.cpp: the play-data page drawn from "p_playdata", "medal",
// "p_playdata2" and the profile pictures. Every flag and saved value that
// picks a picture or a digit is clamped to what the sheets hold.
#include <algorithm>

#include "graphics/draw_surface.h"
#include "platform/clock.h"
#include "screens/play_data_scene.h"
#include "screens/screens_globals.h"
#include "screens/sheet_draw.h"

namespace {

// Local flags of the current game.
constexpr int kCalendarShownFlag = 61;
constexpr int kDayFlag = 400;
constexpr int kWeekdayFlag = 401;
constexpr int kMonthFlag = 402;
constexpr int kTimeOfDayFlag = 403;
constexpr int kSmallCounterFlag = 60;
constexpr int kLargeCounterFlag = 406;
// Global flags.
constexpr int kTwoDigitFlag = 18;
constexpr int kCappedFlag = 19;
constexpr int kSeparateFlag = 49;
constexpr int kFirstMedalFlag = 43;
constexpr int kFirstNameFlag = 12;

// "p_playdata".
constexpr SurfaceRect kDigitColour{352, 768, 362, 782};
// The ten digit masks follow the colour block on the same sheet row, from x 362 to 462.
constexpr int kDigitShapeX = 362, kDigitShapeY = 768, kDigitWidth = 10;
constexpr int kWeekdayCount = 7, kTimeOfDayCount = 6;
constexpr SurfaceRect kNoDate{766, 768, 966, 782};
constexpr int kCalendarWidth = 216, kCalendarHeight = 182, kCalendarY = 908;
constexpr int kFirstMonth = 5, kLastMonth = 7;
constexpr int kMonthOffset[] = {4, 0, 2};  // weekday column of day 1 in months 5, 6, 7
constexpr SurfaceRect kDayMarker{0, 1210, 32, 1242};
constexpr int kDayMarkerMaskX = 32, kDayMarkerMaskY = 1210;
constexpr int kLastDay = 31;
constexpr int kIconUnlitY = 1090, kIconLitY = 1130, kIconHoverY = 1170;
constexpr SurfaceRect kCloseLit{152, 1210, 240, 1250};
constexpr SurfaceRect kBackLit{176, 768, 352, 803};
constexpr SurfaceRect kLockedName[kPlayDataNameCount] = {{0, 803, 88, 824},
                                                         {0, 824, 136, 845},
                                                         {0, 845, 120, 866},
                                                         {0, 866, 106, 887},
                                                         {0, 887, 106, 908}};
constexpr SurfaceRect kLitName[kPlayDataNameCount] = {{176, 803, 264, 824},
                                                      {272, 824, 408, 845},
                                                      {240, 845, 360, 866},
                                                      {212, 866, 318, 887},
                                                      {212, 887, 318, 908}};
constexpr SurfaceRect kChosenName[kPlayDataNameCount] = {{264, 803, 352, 824},
                                                         {408, 824, 544, 845},
                                                         {360, 845, 480, 866},
                                                         {318, 866, 424, 887},
                                                         {318, 887, 424, 908}};
constexpr int kNameX = 844, kNameY = 198, kNameStep = 30;
// Areas restored from the page before the hover is drawn. The medal row
// covers all six medals, its last column and row included.
constexpr SurfaceRect kMedalRow{351, 451, 927, 547};
constexpr SurfaceRect kCloseButton{829, 659, 917, 699};
constexpr SurfaceRect kBackButton{829, 715, 1005, 750};
constexpr SurfaceRect kNameList{844, 198, 980, 339};
constexpr SurfaceRect kLeftArea{0, 0, 344, 768};
constexpr SurfaceRect kPlayTimeArea{684, 307, 761, 321};

// "medal": 96 x 96 cells, frames along x; not earned, earned, masks by row.
constexpr int kMedalSize = 96, kMedalX = 351, kMedalY = 451;
// Earned and unearned medals share this one row of masks, so their frames must have the same
// outlines.
constexpr int kMedalEarnedY = 96, kMedalMaskY = 192;

// "p_playdata2": captions of 632 x 63 at 356, 66.
constexpr int kCaptionWidth = 632, kCaptionHeight = 63, kCaptionX = 356, kCaptionY = 66;
// Both ends of the range belong to it. A step of 0 gives the whole range one picture, as for
// hovers 17 to 41.
struct CaptionRange {
  int first, last;
  int x, y, step;  // the caption of hover h lies at x, y + step (h - first)
};
constexpr CaptionRange kMedalCaptions[] = {{1, 5, 1896, 63, 63}, {6, 6, 1896, 378, 0}};
constexpr CaptionRange kEarnedMedalCaptions[] = {{1, 5, 1264, 315, 63}, {6, 6, 1896, 0, 0}};
constexpr CaptionRange kCaptions[] = {
    {7, 11, 632, 315, 63}, {12, 16, 1264, 0, 63}, {17, 41, 0, 315, 0}, {43, 43, 0, 63, 0},
    {44, 44, 0, 378, 0},   {45, 45, 0, 441, 0},   {46, 46, 0, 504, 0}, {47, 47, 0, 567, 0},
    {48, 52, 632, 0, 63},  {53, 53, 0, 126, 0},   {54, 54, 0, 189, 0}, {55, 55, 0, 252, 0},
    {56, 56, 0, 315, 0},
};

// The profile pictures: the preview in the left half, the open page in the right.
constexpr SurfaceRect kProfilePreview{0, 0, 344, 768};
constexpr SurfaceRect kProfilePage{344, 0, 688, 768};

// These flags belong to the current game, while Global reads the system data. Neither helper
// checks n, so callers must pass a valid flag number.
int32_t Local(int n) { return g_save_store.current().play.local_flags[n]; }
int32_t Global(int n) { return g_system_data.payload().global_flags[n]; }
// Medals count from 1, so medals 1 to 6 read global flags 43 to 48.
bool MedalEarned(int medal) { return Global(kFirstMedalFlag + medal - 1) >= 1; }

// Taking the table by reference lets the compiler supply its length. The first matching range
// wins, and a hover outside the table gives null.
template <size_t N>
const CaptionRange* FindCaption(const CaptionRange (&table)[N], int hover) {
  for (const CaptionRange& c : table)
    if (hover >= c.first && hover <= c.last) return &c;
  return nullptr;
}

}  // namespace

// Medals have two sets of captions. Hover 3 reads 1896, 189 while the medal is not earned and
// 1264, 441 once it is. A hover without an entry, such as -1 or 42, falls back to the picture at
// 0, 0.
SurfaceRect PlayDataScene::CaptionSource(int hover, bool medal_earned) {
  const CaptionRange* c =
      hover >= 1 && hover <= kPlayDataMedalCount
          ? FindCaption(medal_earned ? kEarnedMedalCaptions : kMedalCaptions, hover)
          : FindCaption(kCaptions, hover);
  const int x = c ? c->x : 0, y = c ? c->y + c->step * (hover - c->first) : 0;
  return SheetRect(x, y, kCaptionWidth, kCaptionHeight);
}

// The clamp keeps the mask inside the ten digit cells, so a value such as 12 is drawn as 9.
// Callers split larger numbers into single digits first.
void PlayDataScene::DrawDigit(DrawSurface* target, int x, int y, int64_t digit) {
  const int d = static_cast<int>(std::clamp<int64_t>(digit, 0, 9));
  SheetMasked(target, x, y, page_.get(), kDigitColour, kDigitShapeX + kDigitWidth * d,
              kDigitShapeY);
}

// Draws onto a fresh copy of the page. The calendar, date and counters are drawn only here, once
// per setup, while Run repeats the play time, medals and icons every frame.
void PlayDataScene::Draw(DrawSurface* target) {
  DrawCalendar(target);
  DrawDate(target);
  DrawCounters(target);
  DrawPlayTime(target);
  DrawMedals(target, -1);
  DrawIcons(target);
}

void PlayDataScene::DrawCalendar(DrawSurface* target) {
  if (Local(kCalendarShownFlag) == 0) return;
  const int32_t month = Local(kMonthFlag);
  int offset = 0;
  // Only months 5 to 7 have a calendar picture, side by side on the sheet. In another month no
  // calendar is copied and the offset stays 0, but a valid day still gets its marker.
  if (month >= kFirstMonth && month <= kLastMonth) {
    const int m = month - kFirstMonth;
    offset = kMonthOffset[m];
    SheetCopy(target, 357, 201, page_.get(),
              SheetRect(kCalendarWidth * m, kCalendarY, kCalendarWidth, kCalendarHeight));
  }
  // No date (0) or a nonsense one places no marker outside the calendar.
  const int32_t day = Local(kDayFlag);
  if (day < 1) return;
  // The cell counts from 0 across rows of seven. Day 1 of month 5 has offset 4, so cell 4 lies in
  // column 4 of row 0, at 480, 266. Day 31 gives cell 34, column 6 of row 4, at 542, 358.
  const int cell = std::min<int32_t>(day, kLastDay) + offset - 1;
  SheetMasked(target, 356 + 31 * (cell % 7), 266 + 23 * (cell / 7), page_.get(), kDayMarker,
              kDayMarkerMaskX, kDayMarkerMaskY);
}

void PlayDataScene::DrawDate(DrawSurface* target) {
  constexpr int y = 244;
  const int32_t day = Local(kDayFlag);
  // Exactly 0 means no date. A negative day goes on and is clamped to 00 below.
  if (day == 0) {
    SheetCopy(target, 612, y, page_.get(), kNoDate);
    return;
  }
  // The year is fixed and not read from a flag. The month follows with a fixed leading 0, so month
  // 5 reads 05, and DrawDigit limits it to one digit.
  constexpr int kYear[] = {2, 0, 0, 8};
  for (int i = 0; i < 4; ++i) DrawDigit(target, 615 + 11 * i, y, kYear[i]);
  DrawDigit(target, 673, y, 0);
  DrawDigit(target, 684, y, Local(kMonthFlag));
  const int32_t d = std::clamp<int32_t>(day, 0, 99);
  DrawDigit(target, 710, y, d / 10);
  DrawDigit(target, 721, y, d % 10);
  const int weekday = std::clamp<int32_t>(Local(kWeekdayFlag), 0, kWeekdayCount - 1);
  // The pictures on the sheet run from weekday 1 at x 462 to weekday 6 at 542, with weekday 0
  // after them at 558.
  const int weekday_x = weekday == 0 ? 558 : 446 + 16 * weekday;
  SheetCopy(target, 751, y, page_.get(), SheetRect(weekday_x, 768, 16, 14));
  // The six times of day start where the weekdays end: 0 at x 574, 5 at 734. The clamp keeps a
  // larger value from reaching the no-date picture at 766.
  const int time = std::clamp<int32_t>(Local(kTimeOfDayFlag), 0, kTimeOfDayCount - 1);
  SheetCopy(target, 776, y, page_.get(), SheetRect(574 + 32 * time, 768, 32, 14));
}

void PlayDataScene::DrawCounters(DrawSurface* target) {
  // This counter keeps its leading zero, so 7 reads 07. The capped and the small counter leave an
  // empty tens place instead.
  const int32_t two = std::clamp<int32_t>(Global(kTwoDigitFlag), 0, 99);
  DrawDigit(target, 640, 223, two / 10);
  DrawDigit(target, 651, 223, two % 10);
  const int32_t capped = std::clamp<int32_t>(Global(kCappedFlag), 0, 99);
  if (capped >= 10) DrawDigit(target, 711, 223, capped / 10);
  DrawDigit(target, 722, 223, capped % 10);

  const int32_t small = std::clamp<int32_t>(Local(kSmallCounterFlag), 0, 99);
  if (small >= 10) DrawDigit(target, 615, 265, small / 10);
  DrawDigit(target, 626, 265, small % 10);

  const int32_t large = std::clamp<int32_t>(Local(kLargeCounterFlag), 0, 99999);
  // The last three digits are drawn even when they are zero, and a wider gap separates the
  // hundreds from the tens. 1234 puts 1 and 2 at 653 and 664, then 3 and 4 at 681 and 692, while 7
  // appears as 0, gap, 07.
  if (large >= 10000) DrawDigit(target, 642, 286, large / 10000);
  if (large >= 1000) DrawDigit(target, 653, 286, large / 1000 % 10);
  DrawDigit(target, 664, 286, large / 100 % 10);
  DrawDigit(target, 681, 286, large / 10 % 10);
  DrawDigit(target, 692, 286, large % 10);

  // Four digits each; the sum of an unsigned count and a flag is taken in 64 bits.
  const int64_t separate = std::clamp<int64_t>(Global(kSeparateFlag), 0, 9999);
  const int64_t count = std::clamp<int64_t>(
      int64_t{g_system_data.payload().play_count} + Global(kSeparateFlag), 0, 9999);
  // Both numbers share one divisor, from 1000 down to 1, and keep leading zeros. With a play count
  // of 120 and a flag of 5 the upper line reads 0125 and the lower 0005.
  for (int i = 0, div = 1000; i < 4; ++i, div /= 10) {
    DrawDigit(target, 684 + 11 * i, 328, count / div % 10);
    DrawDigit(target, 684 + 11 * i, 349, separate / div % 10);
  }

  const int completion = Completion(g_system_data.payload().global_flags);
  // 100 is the one value that needs a third digit, so it is written out; below it the tens stay
  // empty under 10.
  if (completion == 100) {
    DrawDigit(target, 734, 370, 1);
    DrawDigit(target, 745, 370, 0);
    DrawDigit(target, 756, 370, 0);
  } else {
    if (completion >= 10) DrawDigit(target, 745, 370, completion / 10);
    DrawDigit(target, 756, 370, completion % 10);
  }
}

void PlayDataScene::DrawPlayTime(DrawSurface* target) {
  const PlayTime t = PlayTimeOf(g_system_data.payload().play_seconds, *g_app.start_time(),
                                platform::TimeGetTime());
  // Digits are masked, so the previous ones must be wiped with the page's own background or they
  // would show through. Run calls this every frame to keep the clock moving.
  SheetRestore(target, page_.get(), kPlayTimeArea);
  constexpr int y = 307;
  DrawDigit(target, 684, y, t.hours / 10);
  DrawDigit(target, 695, y, t.hours % 10);
  DrawDigit(target, 712, y, t.minutes / 10);
  DrawDigit(target, 723, y, t.minutes % 10);
  DrawDigit(target, 740, y, t.seconds / 10);
  DrawDigit(target, 751, y, t.seconds % 10);
}

// Advances the animation for the hovered medal, then redraws the whole row. The row is restored
// first because the medals are masked and an earlier frame would remain visible around a new one.
void PlayDataScene::DrawMedals(DrawSurface* target, int hover) {
  medal_animation_.Update(hover, platform::TimeGetTime());
  SheetRestore(target, page_.get(), kMedalRow);
  for (int i = 1; i <= kPlayDataMedalCount; ++i) {
    const bool animated = medal_animation_.running() && medal_animation_.medal() == i;
    // A medal that is not running shows frame 0. The mask uses the same frame_x, so picture and
    // outline change together.
    const int frame_x = animated ? kMedalSize * medal_animation_.frame() : 0;
    const int row = MedalEarned(i) ? kMedalEarnedY : 0;
    SheetMasked(target, kMedalX + kMedalSize * (i - 1), kMedalY, medal_.get(),
                SheetRect(frame_x, row, kMedalSize, kMedalSize), frame_x, kMedalMaskY);
  }
}

// The icons are copied without a mask, so redrawing them also removes the hover picture of the
// last frame without a restore.
void PlayDataScene::DrawIcons(DrawSurface* target) {
  for (int i = 0; i < kPlayDataIconCount; ++i) {
    const SurfaceRect at = IconPlace(i);
    const int row = Global(kPlayDataIconFlags[i]) != 0 ? kIconLitY : kIconUnlitY;
    SheetCopy(target, at.x0, at.y0, page_.get(), SheetRect(40 * i, row, 40, 40));
  }
}

// The order decides what is seen: the page's own names, the locked versions over them, the hovered
// name, and the chosen one last, so the chosen name keeps its look under the pointer.
void PlayDataScene::DrawNames(DrawSurface* target, int hover) {
  SheetRestore(target, page_.get(), kNameList);
  for (int k = 0; k < kPlayDataNameCount; ++k) {
    if (Global(kFirstNameFlag + k) < 1)
      SheetCopy(target, kNameX, kNameY + kNameStep * k, page_.get(), kLockedName[k]);
  }
  if (hover >= kPlayDataFirstName && hover < kPlayDataFirstName + kPlayDataNameCount) {
    const int k = hover - kPlayDataFirstName;
    SheetCopy(target, kNameX, kNameY + kNameStep * k, page_.get(), kLitName[k]);
  }
  // Seen from the title there is no game whose choice it would be.
  if (return_scene_ != SCENE_TITLE) {
    // The flag picks an array entry, so a value outside the list is brought to the nearest name.
    const int k = std::clamp<int32_t>(Local(kPlayDataNameFlag), 0, kPlayDataNameCount - 1);
    SheetCopy(target, kNameX, kNameY + kNameStep * k, page_.get(), kChosenName[k]);
  }
}

// Redraws every part that depends on the hover, so nothing of the previous hover needs to be
// remembered. The background is restored first and an open profile page goes on last, over the
// left area.
void PlayDataScene::DrawProfile(DrawSurface* target, int hover) {
  DrawMedals(target, hover);
  DrawIcons(target);
  SheetRestore(target, page_.get(), kCloseButton);
  SheetRestore(target, page_.get(), kBackButton);
  SheetRestore(target, page_.get(), kLeftArea);
  DrawNames(target, hover);
  if (hover >= kPlayDataFirstIcon && hover <= kPlayDataLastIcon) {
    const int i = hover - kPlayDataFirstIcon;
    const SurfaceRect at = IconPlace(i);
    SheetCopy(target, at.x0, at.y0, page_.get(), SheetRect(40 * i, kIconHoverY, 40, 40));
    // A preview shares the single profile surface with the open page, so it is loaded only while
    // no page is open; otherwise it would replace that page's picture. Icons count from 0, profile
    // pages from 1.
    if (profile_page_ < 0 && LoadProfile(i + 1))
      SheetCopy(target, 0, 0, profile_.get(), kProfilePreview);
  } else if (hover == kPlayDataClose) {
    SheetCopy(target, kCloseButton.x0, kCloseButton.y0, page_.get(), kCloseLit);
  } else if (hover == kPlayDataBack) {
    SheetCopy(target, kBackButton.x0, kBackButton.y0, page_.get(), kBackLit);
  }
  const bool earned = hover >= 1 && hover <= kPlayDataMedalCount && MedalEarned(hover);
  SheetCopy(target, kCaptionX, kCaptionY, caption_.get(), CaptionSource(hover, earned));
  // The surface must hold this very page. If loading it failed, the left area keeps the plain page
  // background.
  if (profile_page_ > 0 && profile_loaded_ == profile_page_)
    SheetCopy(target, 0, 0, profile_.get(), kProfilePage);
}
