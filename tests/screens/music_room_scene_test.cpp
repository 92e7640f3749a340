// music_room_scene_test.cpp: the music room's focus cycle, its music calls on
// opening, playing, replaying the playing row, stopping and leaving, and the
// strips it draws.
#include "screens/music_room_scene.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "screens/title_menu_fixture.h"

namespace {

using screen_test::TitleMenuTest;

constexpr int kEnter = 13, kEsc = 27, kUp = 38, kDown = 40;
constexpr uint32_t kPage = 0x00302010, kReturnLit = 0x0000C0C0, kStopLit = 0x00C000C0;
constexpr uint32_t kRowPlain = 0x00404040, kRowHover = 0x00C0C000, kRowPlaying = 0x0000C000;

// A point ten pixels into a row's strip; rows are 30 apart, so row 19 is read at 124 + 570 + 10 =
// 704.
int RowY(int row) { return 124 + 30 * row + 10; }

// Starts each test in a room that is already open and silent in the record, so that a test sees
// just the calls it causes itself.
class MusicRoomTest : public TitleMenuTest {
 protected:
  void SetUp() override {
    TitleMenuTest::SetUp();
    Sheet("p_music", 1024, 843, kPage,
          {{{176, 768, 352, 803}, kReturnLit}, {{216, 803, 432, 843}, kStopLit}});
    // Three columns of 880 pixels hold the rows' plain, hovered and playing looks.
    Sheet("p_music2", 2640, 560, kRowPlain,
          {{{880, 0, 1760, 560}, kRowHover}, {{1760, 0, 2640, 560}, kRowPlaying}});
    g_app.SetScene(SCENE_MUSIC_ROOM);
    // Enter and one frame carry the room through its opening. The calls this makes are dropped
    // afterwards.
    room_.Enter();
    RunFrame(room_);
    hosts_.calls.clear();
  }
  // The calls of the music and the click sound, in order.
  std::vector<std::string> SoundCalls() const {
    // Keeps click sounds and whatever concerns the music, in order, and leaves out calls such as
    // transitions.
    std::vector<std::string> out;
    for (const std::string& c : hosts_.calls)
      if (c.rfind("Effect", 0) == 0 || c.find("Bgm") != std::string::npos) out.push_back(c);
    return out;
  }

  MusicRoomScene room_{hosts_.hosts()};
};

// Down runs through rows 0 to 19, then the return button, then the stop button, and back to row 0;
// up goes the opposite way. With no focus, down starts at row 0 and up at the return button. Left
// and right (37 and 39) change nothing.
TEST(MusicRoomFocus, CyclesThroughTheRowsAndBothButtons) {
  struct Case {
    int key, focus, after;
  } cases[] = {
      {kUp, 0, kMusicRoomStop},
      {kUp, kMusicRoomStop, kMusicRoomReturn},
      {kUp, kMusicRoomReturn, 19},
      {kUp, 7, 6},
      {kUp, -1, kMusicRoomReturn},
      {kDown, 19, kMusicRoomReturn},
      {kDown, kMusicRoomReturn, kMusicRoomStop},
      {kDown, kMusicRoomStop, 0},
      {kDown, 7, 8},
      {kDown, -1, 0},
      {37, 7, 7},
      {39, kMusicRoomStop, kMusicRoomStop},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MusicRoomScene::FocusAfter(c.key, c.focus), c.after) << c.key << " from " << c.focus;
}

TEST_F(MusicRoomTest, OpeningStopsTheTitleMusicAfterItsTransition) {
  // Uses a room of its own, because the fixture's has already opened and its calls were cleared.
  MusicRoomScene room{hosts_.hosts()};
  room.Enter();
  RunFrame(room);
  const std::vector<std::string> expected{"Transition 20 whole", "StopBgm 1"};
  EXPECT_EQ(hosts_.calls, expected);
  EXPECT_EQ(room.phase(), 3);
  // Tracks are numbered from 1 and rows from 0, so row 4 asks for track 5 in the tests below.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(room.track(i), i + 1);
  for (int i : {0, 19, kMusicRoomReturn, kMusicRoomStop})
    EXPECT_EQ(g_input.area(i).enabled, 1) << i;
  EXPECT_NE(g_input.area(20).enabled, 1);
  // A row that is neither hovered nor playing shows the page itself.
  EXPECT_TRUE(Shows(500, RowY(3), kPage));
}

TEST_F(MusicRoomTest, TheChosenRowPlaysAndChoosingItAgainDoesNothing) {
  ClickAt(room_, 400, RowY(4));
  EXPECT_EQ(SoundCalls(),
            (std::vector<std::string>{"Effect SE403 0", "FadeBgm 1", "PlayBgm 5 1 0"}));
  EXPECT_EQ(room_.playing_row(), 4);
  EXPECT_TRUE(Shows(400, RowY(4), kRowPlaying));
  hosts_.calls.clear();
  // The mouse has not moved, so this click lands on the row that is already playing.
  KeyFrame(room_, KEY_LBUTTON);
  EXPECT_TRUE(SoundCalls().empty()) << "no restart, no click sound";
  HoverFrame(room_, 400, RowY(5));
  EXPECT_TRUE(Shows(400, RowY(5), kRowHover));
  EXPECT_TRUE(Shows(400, RowY(4), kRowPlaying))
      << "the playing row stays marked under another hover";
  KeyFrame(room_, KEY_LBUTTON);
  EXPECT_EQ(SoundCalls(),
            (std::vector<std::string>{"Effect SE403 0", "FadeBgm 1", "PlayBgm 6 1 0"}));
  // Row 4 loses its mark as soon as row 5 plays, so there is one playing row at a time.
  EXPECT_TRUE(Shows(400, RowY(4), kPage));
}

TEST_F(MusicRoomTest, StopFadesTheMusicAndTheRedrawShowsNoPlayingRow) {
  ClickAt(room_, 400, RowY(2));
  hosts_.calls.clear();
  // The stop button lies at the top right, outside the rows.
  ClickAt(room_, 800, 40);
  EXPECT_EQ(SoundCalls(), (std::vector<std::string>{"Effect SE403 0", "FadeBgm 1"}));
  EXPECT_EQ(room_.playing_row(), -1);
  EXPECT_TRUE(Shows(400, RowY(2), kPage));
  EXPECT_TRUE(Shows(800, 40, kStopLit));
  hosts_.calls.clear();
  // Stopping cleared the playing row, so the rule against restarting the same row no longer
  // applies.
  ClickAt(room_, 400, RowY(2));  // the stopped row plays again
  EXPECT_EQ(SoundCalls(),
            (std::vector<std::string>{"Effect SE403 0", "FadeBgm 1", "PlayBgm 3 1 0"}));
}

TEST_F(MusicRoomTest, KeyboardFromTheLastRowToTheReturnButtonAndBack) {
  HoverFrame(room_, 1000, 400);  // beside every row
  // With no focus the first key reaches row 0, so twenty of them end on row 19.
  for (int i = 0; i < 20; ++i) KeyFrame(room_, kDown);
  EXPECT_EQ(room_.focus(), 19);
  EXPECT_TRUE(Shows(400, RowY(19), kRowHover));
  KeyFrame(room_, kDown);
  EXPECT_EQ(room_.focus(), kMusicRoomReturn);
  EXPECT_TRUE(Shows(900, 730, kReturnLit));
  KeyFrame(room_, kUp);
  EXPECT_EQ(room_.hover(), 19);
  KeyFrame(room_, kEnter);
  EXPECT_EQ(SoundCalls(),
            (std::vector<std::string>{"Effect SE403 0", "FadeBgm 1", "PlayBgm 20 1 0"}));
}

// Leaving by the button adds a click sound, while Esc is silent. Both stop the music at once,
// where choosing a row or the stop button fades it.
TEST_F(MusicRoomTest, LeavingStopsTheMusicAndTheNextVisitOpensAgain) {
  struct Case {
    bool button;
    std::vector<std::string> sounds;
  } cases[] = {{true, {"Effect SE403 0", "StopBgm 1"}}, {false, {"StopBgm 1"}}};
  for (const Case& c : cases) {
    MusicRoomScene room{hosts_.hosts()};
    g_app.SetScene(SCENE_MUSIC_ROOM);
    room.Enter();
    RunFrame(room);
    ClickAt(room, 400, RowY(0));
    hosts_.calls.clear();
    if (c.button)
      ClickAt(room, 900, 730);
    else
      KeyFrame(room, kEsc);
    EXPECT_EQ(g_app.current_scene(), SCENE_TITLE) << c.button;
    EXPECT_EQ(SoundCalls(), c.sounds) << c.button;
    EXPECT_EQ(room.phase(), 0);
    // The next visit loads and opens again.
    g_app.SetScene(SCENE_MUSIC_ROOM);
    // The same object is used again. The cleared list must then hold one StopBgm, which shows that
    // the opening ran a second time, and the row played before is forgotten.
    room.Enter();
    hosts_.calls.clear();
    RunFrame(room);
    EXPECT_EQ(room.playing_row(), -1);
    EXPECT_EQ(hosts_.Count("StopBgm 1"), 1);
  }
}

}  // namespace
