// volume_scene_draw.cpp: the volume screen's page: portraits, switches,
// knobs, the lit control and its caption.
#include "graphics/draw_surface.h"
#include "screens/screens_globals.h"
#include "screens/volume_layout.h"
#include "screens/volume_scene.h"

using namespace volume_layout;

namespace {

// Paints the volume screen in layers: the finished page, then switches and knobs, then the lit
// control, then its caption. Later layers cover earlier ones, so the order in DrawPage matters.
// ComposePortraits fills page_, which DrawPage merely copies, so a change in which speakers are
// shown needs a new composition first. Switch pictures follow the scene's own mute and speaker
// copies, while knob positions come straight from the current sound settings.
constexpr SurfaceRect kWholeScreen{0, 0, kScreenWidth, kScreenHeight};

SoundSettings& Settings() { return g_system_data.payload().sound_current; }

void Put(DrawSurface* target, DrawSurface* sheet, int x, int y, const SurfaceRect& r) {
  target->Blt(x, y, sheet, &r);
}

}  // namespace

// The clean page: the sheet's page with every speaker's portrait, shown or hidden.
void VolumeScene::ComposePortraits() {
  DrawSurface* page = page_.get();
  DrawSurface* sheet = sheet_.get();
  if (!page || !sheet) return;
  page->Blt(0, 0, sheet, &kWholeScreen);
  for (int c = 0; c < kVolumeSpeakers; ++c) {
    // The sheet has two portrait columns, hidden at x 0 and shown at kPortraitW, with one row per
    // speaker: speaker 2 is cut from kPortraitSheetY + 2 x kPortraitH.
    const int x = SpeakerShown(c) ? kPortraitW : 0, y = kPortraitSheetY + kPortraitH * c;
    Put(page, sheet, PortraitX(c), PortraitY(c), {x, y, x + kPortraitW, y + kPortraitH});
  }
}

void VolumeScene::DrawPage(DrawSurface* target, int hover) {
  if (!target) return;
  if (DrawSurface* page = page_.get()) target->Blt(0, 0, page, &kWholeScreen);
  DrawSliders(target, hover);
  DrawHighlight(target, hover);
  DrawCaption(target, hover);
}

void VolumeScene::DrawSliders(DrawSurface* target, int hover) {
  DrawSurface* sheet = sheet_.get();
  if (!sheet) return;
  for (int k = 1; k < kVolumeRows; ++k) {
    const int y = RowSheetY(k);
    Put(target, sheet, kMuteX, ButtonRowY(k),
        SheetButton(mute_copies_[k - 1] == 1 ? kSwitchOffX : kSwitchOnX, y));
    // A test that is off gets no picture, so the page underneath supplies that look; the master
    // mute below works the same way.
    if (test_flags_[k - 1] == 1)
      Put(target, sheet, kTestX, ButtonRowY(k), SheetButton(kTestOnX, y));
  }
  for (int c = 0; c < kVolumeSpeakers; ++c) {
    if (!SpeakerShown(c)) continue;
    const int x = voice_switches_[c] == 1 ? kSwitchOffX : kSwitchOnX;
    Put(target, sheet, SwitchX(c), SwitchY(c), SheetButton(x, SpeakerSheetY(c)));
  }
  if (master_mute_copy_ == 1)
    Put(target, sheet, kMuteX, ButtonRowY(0), SheetButton(kSwitchOffX, kMasterSheetY));
  SoundSettings& s = Settings();
  for (int r = 0; r < kVolumeRows; ++r) {
    const bool lit = hover == VOLUME_HIT_SLIDER_FIRST + r;
    const SurfaceRect& knob = lit ? kKnobLit : kKnob;
    // The mask lies in the same sheet as the knob, at its own x but the same y. A volume of 50
    // puts the knob at x 32 + 200 = 232.
    target->BltMasked(KnobX(*RowVolume(s, r)), kKnobY + kRowPitch * r, sheet, &knob, sheet,
                      lit ? kKnobLitMaskX : kKnobMaskX, knob.y0);
  }
}

void VolumeScene::DrawHighlight(DrawSurface* target, int hover) {
  DrawSurface* sheet = sheet_.get();
  if (!sheet || hover < 0) return;
  if (hover >= VOLUME_HIT_TEST_FIRST && hover < VOLUME_HIT_TEST_FIRST + kVolumeTests) {
    // Hit numbers map onto rows 1 to 7: 18 gives row 1, 20 gives row 3.
    const int k = hover - VOLUME_HIT_TEST_FIRST + 1;
    Put(target, sheet, kTestX, ButtonRowY(k), SheetButton(kTestLitX, RowSheetY(k)));
  } else if (hover == VOLUME_HIT_MASTER_MUTE) {
    const int x = master_mute_copy_ == 1 ? kSwitchLitOffX : kSwitchLitOnX;
    Put(target, sheet, kMuteX, ButtonRowY(0), SheetButton(x, kMasterSheetY));
  } else if (hover >= VOLUME_HIT_MUTE_FIRST && hover < VOLUME_HIT_MUTE_FIRST + kVolumeTests) {
    const int k = hover - VOLUME_HIT_MUTE_FIRST + 1;
    const int x = mute_copies_[k - 1] == 1 ? kSwitchLitOffX : kSwitchLitOnX;
    Put(target, sheet, kMuteX, ButtonRowY(k), SheetButton(x, RowSheetY(k)));
  } else if (hover >= VOLUME_HIT_SPEAKER_FIRST &&
             hover < VOLUME_HIT_SPEAKER_FIRST + kVolumeSpeakers) {
    const int c = hover - VOLUME_HIT_SPEAKER_FIRST;
    // DrawSliders paints no switch for a hidden speaker, so a lit one must not appear either.
    if (!SpeakerShown(c)) return;
    const int x = voice_switches_[c] == 1 ? kSwitchLitOffX : kSwitchLitOnX;
    Put(target, sheet, SwitchX(c), SwitchY(c), SheetButton(x, SpeakerSheetY(c)));
  } else {
    for (const LitButton& b : kButtons)
      if (b.index == hover) Put(target, sheet, b.x, b.y, b.lit);
  }
}

void VolumeScene::DrawCaption(DrawSurface* target, int hover) {
  DrawSurface* captions = captions_.get();
  if (!captions || hover < 0) return;
  // -1 means no caption. The slider of row 3 takes the strip at 3 x kCaptionH, the tests share one
  // strip, and hits 34 to 62 share another.
  int y = -1;
  if (hover < kVolumeRows)
    y = kCaptionH * hover;
  else if (hover >= VOLUME_HIT_TEST_FIRST && hover < VOLUME_HIT_TEST_FIRST + kVolumeTests)
    y = kCaptionTestsY;
  else if (hover >= VOLUME_HIT_MASTER_MUTE && hover < VOLUME_HIT_SPEAKER_FIRST + kVolumeSpeakers)
    y = kCaptionSwitchesY;
  if (y >= 0) Put(target, captions, kCaptionX, kCaptionY, {0, y, kCaptionW, y + kCaptionH});
}
