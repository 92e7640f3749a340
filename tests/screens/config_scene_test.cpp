// config_scene_test.cpp: the configuration screen on the fake clock: the font
// list rows, the keyboard's focus table, settings written through, the display
// keys, restoring the defaults, initialising all data with and without the
// box, the chosen face, the boxes' buttons and the way on to the volume screen.
#include "screens/config_scene.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "core/display_mode.h"
#include "screens/config_volume_fixture.h"

namespace {

using screen_test::ConfigVolumeTest;

// Windows virtual-key codes; those of the letters equal their upper-case ASCII codes.
constexpr int kEsc = 27, kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kF = 70, kW = 87, kV = 86;

// Adds the installed font list and the saved face to the fixture. Both are global data that the
// screen reads when it is entered, so tests prepare them before calling Enter.
class ConfigSceneTest : public ConfigVolumeTest {
 protected:
  void Enter() { Open(SCENE_CONFIG, SCENE_GAME); }
  // Replaces the whole list; an empty argument leaves a count of 0. The fixture's TearDown clears
  // the count again.
  void SetFaces(std::initializer_list<const char*> names) {
    g_font_face_count = 0;
    for (const char* n : names) g_font_faces[g_font_face_count++].Assign(n);
  }
  std::string SavedFace() const {
    const auto& p = g_system_data.payload();
    // The length is bounded by the field's size, so a name that fills the field without a
    // terminator is still read correctly.
    return std::string(p.font_face, strnlen(p.font_face, sizeof p.font_face));
  }
  void SaveFace(const char* face) {
    // Clearing the whole field first leaves no tail of a longer earlier name. The new name must
    // fit together with its terminator, since strcpy does not check.
    std::memset(System().font_face, 0, sizeof System().font_face);
    std::strcpy(System().font_face, face);
  }
};

// A negative top must count back from the end: -7 with 5 faces is 3, where C++'s % would give -2,
// so the rows show 3, 4, 0, 1. A short list repeats itself, and an empty one gives -1 for each
// row.
TEST_F(ConfigSceneTest, FontRowsWrapWithAFloorModulo) {
  struct Case {
    int top, count;
    int rows[4];
  } cases[] = {
      {3, 5, {3, 4, 0, 1}},  {0, 5, {0, 1, 2, 3}},      {-1, 5, {4, 0, 1, 2}},
      {-7, 5, {3, 4, 0, 1}}, {12, 5, {2, 3, 4, 0}},     {-1, 1, {0, 0, 0, 0}},
      {-7, 1, {0, 0, 0, 0}}, {-1, 0, {-1, -1, -1, -1}}, {-7, 0, {-1, -1, -1, -1}},
      {2, 3, {2, 0, 1, 2}},
  };
  for (const Case& c : cases)
    for (int r = 0; r < 4; ++r)
      EXPECT_EQ(ConfigScene::FontRowFace(c.top, r, c.count), c.rows[r])
          << "top " << c.top << " count " << c.count;
}

TEST_F(ConfigSceneTest, ArrowKeysFollowTheFocusTable) {
  struct Case {
    const char* name;
    int from, key, to;
    // 100 is the preset of button 13. The cases with 37 match no preset, so that group has no
    // shown button to receive the focus and the key leaves it where it was.
    uint32_t text_speed = 100;
  } cases[] = {
      {"display up to volume", 0, kUp, 39},
      {"effect up to the shown display", 3, kUp, 0},
      {"skip-unread up to the shown effect", 5, kUp, 3},
      {"skip-after up to the shown skip-unread", 7, kUp, 5},
      {"text speed up to the shown skip-after", 12, kUp, 8},
      {"auto up to the shown text speed", 17, kUp, 13},
      {"auto up with no text preset stays", 17, kUp, 17, 37},
      {"first font row up to the shown auto", 43, kUp, 18},
      {"font rows up", 45, kUp, 44},
      {"list up", 49, kUp, 46},
      {"defaults up to list down", 36, kUp, 50},
      {"return up", 38, kUp, 37},
      {"display down", 1, kDown, 3},
      {"skip-after down to the shown text speed", 8, kDown, 13},
      {"skip-after down with no text preset stays", 8, kDown, 8, 37},
      {"text down to the shown auto", 14, kDown, 18},
      {"auto down to the font list", 20, kDown, 43},
      {"last font row down", 46, kDown, 49},
      {"list down to defaults", 50, kDown, 36},
      {"initialise down to volume", 37, kDown, 39},
      {"volume down to the display", 39, kDown, 0},
      {"preset left wraps", 12, kLeft, 15},
      {"preset right wraps", 20, kRight, 17},
      {"pair left", 3, kLeft, 4},
      {"return right to volume", 38, kRight, 39},
      {"list left to the font list", 49, kLeft, 43},
  };
  for (const Case& c : cases) {
    g_system_data.SetDefaults();
    System().text_speed = c.text_speed;
    // Makes 8 the shown button of its pair, which the cases moving up from the text speed expect.
    System().skip_after_choice = 0;
    // Two different calls: first the scene's own Enter, then the fixture's, which makes the screen
    // current with the game as its return scene and runs three steps.
    Config().Enter();
    Enter();
    Hover(c.from);
    // A failed ASSERT inside Hover ends only Hover, so the starting point is checked here before
    // the key is pressed.
    ASSERT_EQ(Config().hover(), c.from) << c.name;
    Press(c.key);
    EXPECT_EQ(Config().focus(), c.to) << c.name;
    EXPECT_EQ(Config().hover(), c.to) << c.name;
    // Leaves the screen so that the next case opens it anew with its own settings.
    g_app.SetScene(SCENE_GAME);
  }
}

// An arrow within a group moves and applies at once. From 13 the three presses reach 14, 15 and,
// wrapping, 12, which set the text speed to 10, 1 and 200.
TEST_F(ConfigSceneTest, ArrowsOnAPresetApplyIt) {
  Enter();
  Hover(13);
  Press(kRight);
  EXPECT_EQ(System().text_speed, 10u);
  Press(kRight);
  Press(kRight);
  EXPECT_EQ(System().text_speed, 200u);
  Hover(3);
  Press(kLeft);
  EXPECT_EQ(System().effect_mode, 2);
}

TEST_F(ConfigSceneTest, ClicksWriteTheSettingsThrough) {
  struct Case {
    int index;
    // Each case sets exactly one of the two member pointers, because the speeds are 32-bit fields
    // and the switches single bytes. The other stays null and tells the loop which one to read.
    uint32_t SystemDataPayload::*speed;
    uint8_t SystemDataPayload::*byte;
    uint32_t value;
  } cases[] = {
      {12, &SystemDataPayload::text_speed, nullptr, 200},
      {13, &SystemDataPayload::text_speed, nullptr, 100},
      {14, &SystemDataPayload::text_speed, nullptr, 10},
      {15, &SystemDataPayload::text_speed, nullptr, 1},
      {17, &SystemDataPayload::auto_speed, nullptr, 50},
      {18, &SystemDataPayload::auto_speed, nullptr, 30},
      {19, &SystemDataPayload::auto_speed, nullptr, 10},
      {20, &SystemDataPayload::auto_speed, nullptr, 1},
      {4, nullptr, &SystemDataPayload::effect_mode, 2},
      {3, nullptr, &SystemDataPayload::effect_mode, 0},
      {6, nullptr, &SystemDataPayload::skip_unread, 1},
      {5, nullptr, &SystemDataPayload::skip_unread, 0},
      {7, nullptr, &SystemDataPayload::skip_after_choice, 1},
      {8, nullptr, &SystemDataPayload::skip_after_choice, 0},
  };
  Enter();
  for (const Case& c : cases) {
    // The order of the cases matters: effect_mode starts at 0, so button 4 is clicked before 3 and
    // both clicks have something to change.
    ClickOn(c.index);
    const uint32_t got = c.speed ? System().*c.speed : System().*c.byte;
    EXPECT_EQ(got, c.value) << "index " << c.index;
  }
}

TEST_F(ConfigSceneTest, ThePageShowsTheSelectedPresetsOnly) {
  Enter();
  ClickOn(14);
  // A button under the cursor is drawn lit instead of selected, so the cursor moves beside the
  // controls before the selected picture is checked.
  MouseTo(1010, 5);
  Step();
  EXPECT_EQ(ScreenPixel(282, 579), screen_test::kStatePixel) << "the chosen preset";
  EXPECT_EQ(ScreenPixel(162, 579), screen_test::kPagePixel) << "the others";
  Hover(13);
  EXPECT_EQ(ScreenPixel(162, 579), screen_test::kHoverPixel) << "the lit button";
  // Written behind the screen's back, hence the explicit Redraw. No preset matches 37, and none of
  // the four columns may look selected or lit, not even x 162, where the cursor still rests.
  System().text_speed = 37;
  Config().Redraw();
  for (const int x : {42, 162, 282, 402})
    EXPECT_EQ(ScreenPixel(x, 579), screen_test::kPagePixel) << x;
}

// The saved byte and the real display state are checked separately, since repeating a request must
// leave both as they are.
TEST_F(ConfigSceneTest, DisplayKeysAndButtonsAreIdempotent) {
  platform::headless::SetDesktop({1024, 768, 32, 60});  // the cursor maps one to one in full screen
  Enter();
  Press(kF);
  Press(kF);
  EXPECT_EQ(System().full_screen, 1);
  EXPECT_EQ(g_full_screen_active, 1);
  ClickOn(CONFIG_HIT_FULL_SCREEN);
  EXPECT_EQ(System().full_screen, 1);
  EXPECT_EQ(g_full_screen_active, 1);
  ClickOn(CONFIG_HIT_WINDOW);
  EXPECT_EQ(System().full_screen, 0);
  EXPECT_EQ(g_full_screen_active, 0);
  Press(kW);
  EXPECT_EQ(System().full_screen, 0);
  System().full_screen = 1;  // the byte says full screen while the display is windowed
  // The display has nothing to switch here, yet the byte must still be corrected.
  Press(kW);
  EXPECT_EQ(System().full_screen, 0);
}

TEST_F(ConfigSceneTest, RestoringTheDefaultsKeepsWhatThePlayerReached) {
  System().text_speed = 1;
  System().effect_mode = 2;
  System().play_seconds = 4000;
  System().play_count = 9;
  // A fresh installation has flag 12 set to 1, so a 0 that survives shows that the flags were not
  // reset along with the settings.
  System().global_flags[12] = 0;
  System().global_flags[300] = 5;
  Settings().master_volume = 20;
  // With confirmations off the click acts at once, without a box. The defaults then turn them on
  // again, which is why 1 is expected below.
  System().confirmations = 0;
  Enter();
  ClickOn(CONFIG_HIT_DEFAULTS);
  EXPECT_EQ(System().text_speed, 100u);
  EXPECT_EQ(System().effect_mode, 0);
  EXPECT_EQ(System().confirmations, 1);
  EXPECT_EQ(System().play_seconds, 4000u);
  EXPECT_EQ(System().play_count, 9u);
  EXPECT_EQ(System().global_flags[12], 0);
  EXPECT_EQ(System().global_flags[300], 5);
  EXPECT_EQ(Settings().master_volume, 20) << "the sounds are the volume screen's";
  EXPECT_EQ(Config().phase(), CONFIG_PHASE_INPUT);
}

// Both passes must end in the same state, whether the click acts directly or through the box's yes
// button.
TEST_F(ConfigSceneTest, InitialiseAllIsTheSameWithAndWithoutTheBox) {
  for (const int confirm : {0, 1}) {
    g_system_data.SetDefaults();
    // Must follow SetDefaults, which turns confirmations on.
    System().confirmations = static_cast<uint8_t>(confirm);
    System().global_flags[50] = 3;
    System().cg_seen[10] = 1;
    System().scene_seen[4] = 1;
    System().read_marks[777] = 1;
    System().play_seconds = 4000;
    Settings().master_volume = 20;
    for (const int slot : {0, 150, 299}) g_save_store.slot(slot)->used = 1;
    // Removed beforehand, so that finding the file afterwards proves the initialisation wrote it.
    std::filesystem::remove(folder_ / "tv2_save.sav");
    Config().Enter();
    Enter();
    ClickOn(CONFIG_HIT_INITIALISE);
    if (confirm == 1) {
      ASSERT_EQ(Config().phase(), CONFIG_PHASE_INITIALISE_BOX);
      ClickOn(CONFIG_HIT_BOX_YES);
    }
    EXPECT_EQ(Config().phase(), CONFIG_PHASE_INPUT) << confirm;
    EXPECT_EQ(System().global_flags[50], 0) << confirm;
    EXPECT_EQ(System().global_flags[12], 1) << "a fresh installation's flags, " << confirm;
    EXPECT_EQ(System().cg_seen[10], 0) << confirm;
    EXPECT_EQ(System().scene_seen[4], 0) << confirm;
    EXPECT_EQ(System().read_marks[777], 0) << confirm;
    EXPECT_EQ(System().play_seconds, 0u) << confirm;
    EXPECT_EQ(Settings().master_volume, 100) << "sound preset 0, " << confirm;
    // Goes through every slot, not just the three marked as used, and stops at the first one left
    // over.
    for (int slot = 0; slot < kSaveSlotCount; ++slot)
      ASSERT_EQ(g_save_store.slot(slot)->used, 0) << slot;
    EXPECT_TRUE(std::filesystem::exists(folder_ / "tv2_save.sav")) << confirm;
    g_app.SetScene(SCENE_GAME);
  }
}

// Relies on the fixture's defaults, under which confirmations are on and the click opens a box.
// The second click also shows that the page's buttons work again after No.
TEST_F(ConfigSceneTest, NoOrEscapeInABoxChangesNothing) {
  System().text_speed = 1;
  Enter();
  ClickOn(CONFIG_HIT_DEFAULTS);
  ASSERT_EQ(Config().phase(), CONFIG_PHASE_DEFAULTS_BOX);
  ClickOn(CONFIG_HIT_BOX_NO);
  EXPECT_EQ(Config().phase(), CONFIG_PHASE_INPUT);
  ClickOn(CONFIG_HIT_DEFAULTS);
  // In a box Escape closes only the box; on the page itself it would leave for the return scene,
  // so the current scene is checked too.
  Press(kEsc);
  EXPECT_EQ(Config().phase(), CONFIG_PHASE_INPUT);
  EXPECT_EQ(System().text_speed, 1u);
  EXPECT_EQ(g_app.current_scene(), SCENE_CONFIG);
}

TEST_F(ConfigSceneTest, TheBoxButtonsAreWhereTheyAreDrawn) {
  Enter();
  ClickOn(CONFIG_HIT_INITIALISE);
  // Read only after the click, because opening the box is what places these areas. The pair spans
  // x 338 to 686 and so is centred on 512.
  const HitArea& yes = g_input.area(CONFIG_HIT_BOX_YES);
  const HitArea& no = g_input.area(CONFIG_HIT_BOX_NO);
  EXPECT_EQ((std::vector<int>{yes.x, yes.y, yes.width, yes.height}),
            (std::vector<int>{338, 395, 160, 50}));
  EXPECT_EQ((std::vector<int>{no.x, no.y, no.width, no.height}),
            (std::vector<int>{526, 395, 160, 50}));
  EXPECT_EQ(g_input.area(CONFIG_HIT_DEFAULTS).enabled, 0) << "only the two buttons";
}

TEST_F(ConfigSceneTest, AChosenFaceStaysAfterEscape) {
  SetFaces({"Face A", "Face B", "Face C", "Face D", "Face E"});
  // Differs from the installed name only in case. It must still be found, at index 2, and is then
  // rewritten as the list spells it.
  SaveFace("face c");
  Enter();
  EXPECT_EQ(Config().font_top(), 2);
  EXPECT_EQ(SavedFace(), "Face C") << "the installed spelling";
  // Top 2 plus row 3 is 5, which wraps to face 0 in a list of five.
  ClickOn(CONFIG_HIT_FONT_ROW_FIRST + 3);  // rows show C, D, E, A
  EXPECT_EQ(SavedFace(), "Face A");
  EXPECT_TRUE(hosts_.Called("RenderHistoryLine 0")) << "the newest message in the new face";
  Press(kEsc);
  EXPECT_EQ(g_app.current_scene(), SCENE_GAME);
  EXPECT_EQ(SavedFace(), "Face A");
}

TEST_F(ConfigSceneTest, AFaceNotInstalledIsKeptAndTheListScrolls) {
  SetFaces({"Face A", "Face B", "Face C"});
  SaveFace("Missing Face");
  Enter();
  EXPECT_EQ(SavedFace(), "Missing Face");
  EXPECT_EQ(Config().font_top(), 0);
  ClickOn(CONFIG_HIT_LIST_UP);
  EXPECT_EQ(Config().font_top(), 2) << "-4 wraps to the end";
  // Scrolling down from 2 passes the end of the three faces and wraps to 0.
  Press(KEY_WHEEL_DOWN);
  EXPECT_EQ(Config().font_top(), 0);
  // Empties the list while the screen is open. The row can still be clicked, but its face index is
  // -1, so the saved name must stay.
  SetFaces({});
  ClickOn(CONFIG_HIT_FONT_ROW_FIRST);
  EXPECT_EQ(SavedFace(), "Missing Face") << "an empty list chooses nothing";
}

TEST_F(ConfigSceneTest, TheVolumeScreenGetsTheSoundsAndTheReturnScene) {
  Play().music_number = 5;
  std::strcpy(Play().sound_names[1], "amb_a");
  Enter();
  EXPECT_TRUE(Config().snapshot_taken());
  EXPECT_EQ(Volume().remembered_music(), 5);
  // Entering hands the music number to the volume screen and clears it in the play state. A second
  // snapshot in the same visit would therefore remember 0 instead of 5.
  EXPECT_EQ(Play().music_number, 0);
  System().confirmations = 0;
  ClickOn(CONFIG_HIT_DEFAULTS);
  EXPECT_EQ(Volume().remembered_music(), 5) << "one snapshot a visit";
  Press(kV);
  EXPECT_EQ(g_app.current_scene(), SCENE_VOLUME);
  EXPECT_EQ(Volume().return_scene(), SCENE_GAME);
  EXPECT_EQ(Volume().snapshot_taken(), 1);
  EXPECT_EQ(Volume().remembered_music(), 5);
  // Leaving resets the screen for its next visit: it will draw from the start and take a new
  // snapshot.
  EXPECT_EQ(Config().phase(), CONFIG_PHASE_DRAW);
  EXPECT_FALSE(Config().snapshot_taken());
}

TEST_F(ConfigSceneTest, ReturningGivesTheGameItsFrameBackAndFromTheTitleNothing) {
  Enter();
  // Forgets the calls made while entering, so that what is found below comes from the return
  // alone.
  hosts_.calls.clear();
  Press(KEY_RBUTTON);
  EXPECT_EQ(g_app.current_scene(), SCENE_GAME);
  EXPECT_TRUE(hosts_.Called("Transition 20 whole"));
  Open(SCENE_CONFIG, SCENE_TITLE);
  // Needed again: the Transition recorded by the first return would otherwise still be found.
  hosts_.calls.clear();
  ClickOn(CONFIG_HIT_RETURN);
  EXPECT_EQ(g_app.current_scene(), SCENE_TITLE);
  EXPECT_FALSE(hosts_.Called("Transition 20 whole"));
}

TEST_F(ConfigSceneTest, OnASixteenBitScreenTheNamesAreKeyedText) {
  // The fixture has already started the application in 32 bits, so it is released before the
  // desktop changes and then set up afresh. The format is asserted because the pixels are read
  // below as 16-bit values.
  g_app.Release();
  platform::headless::SetDesktop({1024, 768, 16, 60});
  ASSERT_EQ(g_app.InitGraphics(window_, 1024, 768), 1);
  ASSERT_EQ(g_app.Init(nullptr, nullptr, "0", 1), 1);
  ASSERT_EQ(g_app.screen()->PixelFormat(), PIXEL_FORMAT_RGB555);
  SetFaces({"Face A"});
  SaveFace("Face A");
  Enter();
  Config().Redraw();
  // White glyph pixels in the preview and in each row of the list (one face, four rows).
  auto white_in = [](int x0, int y0, int x1, int y1) {
    // ScreenPixel reads 32-bit pixels and cannot serve here. Pitch counts pixels, not bytes, as it
    // is added to a uint16_t pointer. The mask keeps the fifteen colour bits, all set for white,
    // and ignores the top one.
    DrawSurface* s = g_app.screen();
    const auto* p = static_cast<const uint16_t*>(s->Lock());
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        n += (p[static_cast<ptrdiff_t>(y) * s->Pitch() + x] & 0x7FFF) == 0x7FFF;
    s->Unlock();
    return n;
  };
  EXPECT_GT(white_in(584, 192, 982, 222), 20) << "the preview";
  // Rows are 24 pixels high from y 274, so row 3 covers 346 to 370. With one face installed all
  // four rows repeat it, and each must show text.
  for (int r = 0; r < 4; ++r)
    EXPECT_GT(white_in(586, 274 + 24 * r, 936, 298 + 24 * r), 10) << "row " << r;
  EXPECT_EQ(white_in(40, 100, 500, 180), 0) << "the key colour never shows";
  // The strip between the preview, which ends at 222, and the first row at 274 holds no text.
  EXPECT_EQ(white_in(586, 226, 936, 270), 0);
}

}  // namespace
