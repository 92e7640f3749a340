// volume_scene_test.cpp: the volume screen on the fake clock and the real
// sound system (a mixer pulled by hand): slider values and knob positions,
// speakers shown by their flags, the tests heard or silent under the mutes,
// a volume change heard in the output, the game's music and ambient sounds
// remembered and restarted, the default settings and the round trip through
// the configuration screen.
#include "screens/volume_scene.h"

#include <cstring>

#include <gtest/gtest.h>

#include "screens/config_volume_fixture.h"

namespace {

using screen_test::ConfigVolumeTest;

constexpr int kEsc = 27, kLeft = 37, kUp = 38, kDown = 40, kC = 67;
// Test rows count from 1 but hit areas from 0, hence the 3 for row 4. test_flag() takes the row
// number, as in test_flag(4).
constexpr int kTestRow4 = VOLUME_HIT_TEST_FIRST + 3;  // "test_bgv" on 0x50000
constexpr SoundHandle kRow4Channel = 0x50000;

class VolumeSceneTest : public ConfigVolumeTest {
 protected:
  void Enter(int from = SCENE_GAME) { Open(SCENE_VOLUME, from); }
  // Call this before opening a screen: the volume screen starts its test loops as it opens, and
  // they need the files and the sound system by then.
  void WithSound() {
    WriteTestSounds();
    StartSound();
  }
  int Playing(SoundHandle handle) { return g_app.sound_system().IsPlaying(handle); }
  // A click with the cursor at x on the slider of the row.
  void ClickSlider(int row, int x) {
    // Rows are 70 pixels apart from y 149, and the 10 puts the cursor inside the row: row 2 gives
    // 149 + 140 + 10 = 299. The move gets its own Step, since a frame that sees the mouse move
    // leaves a click waiting.
    MouseTo(x, 149 + 70 * row + 10);
    Step();
    Press(KEY_LBUTTON);
  }
};

TEST_F(VolumeSceneTest, SliderValuesAndKnobPositions) {
  struct Case {
    // The slider starts at x 39 with four pixels to a unit, so 43 gives 1, and positions beyond
    // either end are held to 0 and 100. At 155 the cursor is 116 pixels in, exactly 29 units, yet
    // 28 is expected: 0.29 * 100 in floating point falls just below 29 and is cut. 271 gives 57
    // for the same reason.
    int x, value;
  } values[] = {{39, 0}, {155, 28}, {271, 57}, {440, 100}, {0, 0}, {1000, 100}, {43, 1}};
  for (const Case& c : values) EXPECT_EQ(VolumeScene::SliderValue(c.x), c.value) << "x " << c.x;
  struct Knob {
    // The knob sits at 32 + 4 * value, so 50 gives 232. The values 29 and 58 land one pixel lower,
    // at 147 and 263, again because the fraction is cut. Rounding instead would break these cases.
    int value, x;
  } knobs[] = {{29, 147}, {58, 263}, {0, 32}, {50, 232}, {100, 432}, {28, 144}};
  for (const Knob& k : knobs) EXPECT_EQ(VolumeScene::KnobX(k.value), k.x) << "value " << k.value;
}

TEST_F(VolumeSceneTest, ClicksAndArrowsSetTheSliders) {
  Enter();
  ClickSlider(2, 155);
  EXPECT_EQ(Settings().voice_volume, 28);
  // An arrow key changes the row under the cursor by one: 28 becomes 27.
  Hover(2);
  Press(kLeft);
  EXPECT_EQ(Settings().voice_volume, 27);
  // Enter on a row chosen with the arrow keys takes the cursor's x: right of the
  // slider gives 100, left of it 0.
  MouseTo(900, 5);
  Step();
  // The cursor at (900, 5) is on no row, so the first Down picks row 0 and the second row 1, the
  // music volume.
  Press(kDown);
  Press(kDown);
  ASSERT_EQ(Volume().hover(), 1);
  Press(13);
  EXPECT_EQ(Settings().music_volume, 100);
  MouseTo(10, 5);
  // The mouse move drops the row chosen by keyboard, which is why a single Down now reaches row 0.
  Step();
  Press(kDown);
  ASSERT_EQ(Volume().hover(), 0);
  Press(13);
  EXPECT_EQ(Settings().master_volume, 0);
  // Up from the top row leaves the sliders for the configuration button.
  Press(kUp);
  EXPECT_EQ(Volume().hover(), VOLUME_HIT_CONFIG);
}

TEST_F(VolumeSceneTest, ADragFollowsTheCursorWithinTheSlider) {
  Enter();
  // y 230 is in row 1, whose clicks are aimed at 149 + 70 + 10 = 229, so this drag sets the music
  // volume.
  MouseTo(300, 230);
  Step();
  Key(KEY_LBUTTON);
  Step();
  MouseTo(320, 230);
  Key(KEY_DRAG);
  Step();
  ASSERT_EQ(Volume().phase(), VOLUME_PHASE_DRAG);
  // 200 is 161 pixels in and gives 40. 10 and 700 lie outside the slider; the drag goes on there
  // and the value stops at 0 and 100.
  for (const int x : {200, 10, 700}) {
    MouseTo(x, 230);
    Step();
    EXPECT_EQ(Settings().music_volume, VolumeScene::SliderValue(x)) << x;
  }
  // Letting the button go is what ends the drag, not leaving the slider.
  g_input.KeyUp(KEY_LBUTTON);
  Step();
  EXPECT_EQ(Volume().phase(), VOLUME_PHASE_INPUT);
}

TEST_F(VolumeSceneTest, SpeakersAreShownByTheirFlags) {
  System().global_flags[20] = 1;  // speaker 0
  System().global_flags[36] = 2;  // speakers 15, 16 and 17
  Enter();
  for (int c = 0; c < kVolumeSpeakers; ++c) {
    // Speaker 20 is expected too, though this test sets no flag for it. The enabled hit area and
    // SpeakerShown() must agree for each speaker, or a hidden one could be clicked.
    const bool shown = c == 0 || c == 15 || c == 16 || c == 17 || c == 20;
    EXPECT_EQ(g_input.area(VOLUME_HIT_SPEAKER_FIRST + c).enabled, shown ? 1 : 0) << c;
    EXPECT_EQ(VolumeScene::SpeakerShown(c), shown) << c;
  }
  ClickOn(VOLUME_HIT_SPEAKER_FIRST + 20);
  EXPECT_EQ(System().voice_off[20], 1);
  ClickOn(VOLUME_HIT_SPEAKER_FIRST + 20);
  EXPECT_EQ(System().voice_off[20], 0);
}

TEST_F(VolumeSceneTest, TheTestsLoopSilentlyUntilTheirButtonsAreOn) {
  WithSound();
  Enter();
  // The tests are already playing when the screen opens, but at no volume. A button changes how
  // loud its loop is rather than starting it, so playing and being heard are checked separately.
  for (const SoundHandle h :
       {CHANNEL_VOICE, CHANNEL_EFFECT_B, 0x50000u, 0x60000u, 0x70000u, 0x80000u})
    EXPECT_EQ(Playing(h), 1) << std::hex << h;
  EXPECT_EQ(Play().music_number, TEST_BGM_TRACK);
  EXPECT_EQ(Loudness(), 0) << "every test silent";
  ClickOn(kTestRow4);
  EXPECT_EQ(Volume().test_flag(4), 1);
  EXPECT_GT(Loudness(), 0);
  ClickOn(kTestRow4);
  EXPECT_EQ(Loudness(), 0);
}

TEST_F(VolumeSceneTest, AVolumeChangeIsHeardInTheOutput) {
  WithSound();
  Enter();
  ClickOn(kTestRow4);
  const int loud = Loudness();
  // x is 39 + 160 = 199, and 160 / 400 is 40 per cent. The checks below want the output quieter
  // but above 0, so plain silence wouldn't pass.
  ClickSlider(4, 39 + 4 * 40);  // category 0 down to 40
  EXPECT_EQ(Settings().category_volume[0], 40);
  const int quieter = Loudness();
  EXPECT_GT(loud, 0);
  EXPECT_LT(quieter, loud);
  EXPECT_GT(quieter, 0);
  // Two pixels in is half a unit, which is cut to 0.
  ClickSlider(0, 41);  // the master volume to 0
  EXPECT_EQ(Loudness(), 0);
}

TEST_F(VolumeSceneTest, TheMasterMuteKeepsEveryTestSilent) {
  WithSound();
  Enter();
  ClickOn(VOLUME_HIT_MASTER_MUTE);
  EXPECT_EQ(Settings().master_mute, 1);
  // The buttons still switch while the master mute is on, they just can't be heard. That is why
  // sound appears as soon as the mute is lifted, with no further click on a test.
  for (int k = 0; k < kVolumeTests; ++k) ClickOn(VOLUME_HIT_TEST_FIRST + k);
  EXPECT_EQ(Loudness(), 0) << "muted: every test on and nothing heard";
  ClickOn(VOLUME_HIT_MASTER_MUTE);
  EXPECT_GT(Loudness(), 0);
  ClickOn(VOLUME_HIT_MUTE_FIRST + 3);  // row 4's own mute
  EXPECT_EQ(Settings().category_mute[0], 1);
  // A second click turns the other tests off. Row 4 is left as the one test that is on, and its
  // own mute keeps it silent.
  for (int k = 0; k < kVolumeTests; ++k)
    if (k != 3) ClickOn(VOLUME_HIT_TEST_FIRST + k);
  EXPECT_EQ(Loudness(), 0) << "the muted row stays silent, the others are off";
}

TEST_F(VolumeSceneTest, TestSoundsIgnoreTheSpeakerSwitches) {
  WithSound();
  System().voice_off[20] = 1;  // "test_bgv" ends in v, speaker 20
  // The voice mute and the switch of speaker 20 are both set, and the row 4 test must still be
  // heard, as it is there to judge that row's volume.
  Settings().voice_mute = 1;
  Enter();
  EXPECT_EQ(Playing(kRow4Channel), 1);
  ClickOn(kTestRow4);
  EXPECT_GT(Loudness(), 0);
}

TEST_F(VolumeSceneTest, LeavingRestartsTheGamesMusicAndAmbientSounds) {
  WithSound();
  g_app.PlayBgm(5, 1, 1);
  g_app.PlaySe("amb_a", 0x50000);
  g_app.PlaySe("amb_b", 0x150000);  // ambient channel 17, the last the screen stops
  // The name index is the channel number less 4: 0x50000 is channel 5 and name 1, 0x150000 is
  // channel 21 and name 17. remembered_sound() counts from 0, so name 1 is remembered as sound 0.
  std::strcpy(Play().sound_names[1], "amb_a");
  std::strcpy(Play().sound_names[17], "amb_b");
  Enter();
  EXPECT_EQ(Volume().remembered_music(), 5);
  EXPECT_STREQ(Volume().remembered_sound(0), "amb_a");
  EXPECT_EQ(Playing(0x150000), 0) << "silenced while the screen is up";
  Press(kEsc);
  EXPECT_EQ(g_app.current_scene(), SCENE_GAME);
  EXPECT_EQ(Play().music_number, 5);
  EXPECT_EQ(g_app.IsBgmPlaying(), 1);
  EXPECT_EQ(Playing(0x50000), 1);
  EXPECT_EQ(Playing(0x150000), 1);
  EXPECT_STREQ(Play().sound_names[1], "amb_a");
  EXPECT_STREQ(Play().sound_names[17], "amb_b");
}

TEST_F(VolumeSceneTest, TheSnapshotFollowsTheMusicState) {
  // A track that is fading out with nothing behind it counts as no music, so it isn't brought
  // back. With a track queued behind the fade, the queued one is remembered and restarted.
  struct Case {
    const char* name;
    int remembered, after;
    bool playing_after;
  } cases[] = {{"fading alone", 0, 0, false},
               {"queued behind a fade", 7, 7, true},
               {"nothing", 0, 0, false}};
  WithSound();
  for (const Case& c : cases) {
    g_app.StopBgm(1);
    if (c.remembered == 7 || std::strcmp(c.name, "fading alone") == 0) {
      g_app.PlayBgm(5, 1, 1);
      if (c.remembered == 7)
        g_app.PlayBgm(7, 1, 1);  // queued, the old track fades
      else
        g_app.FadeBgm(3);
    }
    // One scene object serves all the cases. The scene's own Enter() resets it before the
    // fixture's Enter() opens the screen.
    Volume().Enter();
    Enter();
    EXPECT_EQ(Volume().remembered_music(), c.remembered) << c.name;
    Press(kEsc);
    EXPECT_EQ(Play().music_number, c.after) << c.name;
    EXPECT_EQ(g_app.IsBgmPlaying() == 1, c.playing_after) << c.name;
  }
}

TEST_F(VolumeSceneTest, DefaultSettingsAfterYesOnly) {
  WithSound();
  Enter();
  // A test switched on, a changed volume and a mute give the defaults something to undo: all three
  // must survive a refusal and be reset after Yes.
  ClickOn(kTestRow4);
  Settings().effect_volume = 5;
  Settings().music_mute = 1;
  ClickOn(VOLUME_HIT_DEFAULTS);
  ASSERT_EQ(Volume().phase(), VOLUME_PHASE_CONFIRM);
  const HitArea& yes = g_input.area(VOLUME_HIT_BOX_YES);
  EXPECT_EQ((std::vector<int>{yes.x, yes.y, yes.width, yes.height}),
            (std::vector<int>{338, 395, 160, 50}));
  Press(KEY_RBUTTON);
  Step();
  EXPECT_EQ(Volume().phase(), VOLUME_PHASE_INPUT);
  EXPECT_EQ(Settings().effect_volume, 5) << "right click changes nothing";
  ClickOn(VOLUME_HIT_DEFAULTS);
  Press(kLeft);
  EXPECT_EQ(Volume().focus(), -1) << "arrows keep the box's focus";
  ClickOn(VOLUME_HIT_BOX_YES);
  Step();
  EXPECT_EQ(Volume().phase(), VOLUME_PHASE_INPUT);
  EXPECT_EQ(Settings().effect_volume, 80);
  EXPECT_EQ(Settings().music_mute, 0);
  EXPECT_EQ(Volume().test_flag(4), 0);
  EXPECT_EQ(Loudness(), 0) << "every test silenced";
}

TEST_F(VolumeSceneTest, TheRoundTripThroughTheConfigurationKeepsTheMusic) {
  WithSound();
  g_app.PlayBgm(5, 1, 1);
  Open(SCENE_CONFIG, SCENE_GAME);
  // The configuration screen has the music remembered before the volume screen opens, because the
  // test track then takes over music_number.
  EXPECT_EQ(Volume().remembered_music(), 5);
  ClickOn(CONFIG_HIT_VOLUME);
  Steps(2);
  ASSERT_EQ(g_app.current_scene(), SCENE_VOLUME);
  EXPECT_EQ(Play().music_number, TEST_BGM_TRACK);
  Press(kC);
  ASSERT_EQ(g_app.current_scene(), SCENE_CONFIG);
  // The configuration keeps its first return scene. If the volume screen had replaced it, leaving
  // the configuration would lead back there instead of to the game.
  EXPECT_EQ(Config().return_scene(), SCENE_GAME);
  EXPECT_EQ(Play().music_number, 5);
  Steps(2);
  ClickOn(CONFIG_HIT_VOLUME);
  Steps(2);
  Press(kEsc);
  // Esc goes straight to the game although the volume screen was opened from the configuration.
  EXPECT_EQ(g_app.current_scene(), SCENE_GAME);
  EXPECT_EQ(Play().music_number, 5);
  EXPECT_EQ(g_app.IsBgmPlaying(), 1);
}

TEST_F(VolumeSceneTest, ReturningToTheConfigurationOrTheTitlePlaysNoGameFrame) {
  for (const int from : {SCENE_CONFIG, SCENE_TITLE}) {
    Volume().Enter();
    Enter(from);
    // Opening the screen may add calls of its own, so the record is emptied to hold just those
    // made on leaving.
    hosts_.calls.clear();
    ClickOn(VOLUME_HIT_RETURN);
    EXPECT_EQ(g_app.current_scene(), from);
    EXPECT_FALSE(hosts_.Called("RenderHistoryLine 0")) << from;
  }
}

}  // namespace
