// choice_menu_test.cpp: the choice menu's layouts, hit areas, drawing and
// life from Open to Close, on the application's 32-bit screen.
#include "screens/choice_menu.h"

#include <string>

#include <gtest/gtest.h>

#include "screens/screen_fixture.h"

namespace {

using screen_test::Near;
using screen_test::ScreenTest;

// Works on the global g_choice_menu, g_input and g_app, so a test sees the menu through the
// pixels, hit areas and flags it leaves there.
class ChoiceMenuTest : public ScreenTest {
 protected:
  // Passes count on unclamped. With 7, the loop's last SetChoice(6) falls outside the menu's six
  // places and must be ignored.
  void Open(int count) {
    const SurfaceRect whole{0, 0, 1024, 768};
    g_choice_menu.Open(g_app.screen(), &whole, count, 0);
    for (int i = 0; i < count; ++i) g_choice_menu.SetChoice(i, "choice");
  }
  static void Paint(int x, int y, uint32_t colour) {
    const SurfaceRect r{x, y, x + 1, y + 1};
    g_app.screen()->Fill(colour, &r);
  }
  static constexpr uint32_t kBarPixel = ScreenTest::kBarPixel;
  static constexpr uint32_t kLitBarPixel = ScreenTest::kLitBarPixel;
};

TEST_F(ChoiceMenuTest, LayoutByCount) {
  struct Case {
    int count;
    // A text's y is first + step * i: the third of four choices stands at 143 + 2 * 110 = 363.
    int first, step;
  } cases[] = {{1, 303, 0}, {2, 243, 110}, {3, 188, 110}, {4, 143, 110}, {5, 40, 74}, {6, 118, 74}};
  for (const Case& c : cases) {
    for (int i = 0; i < c.count; ++i) {
      EXPECT_EQ(ChoiceMenu::LayoutY(c.count, i), c.first + c.step * i) << c.count << " " << i;
    }
    const SurfaceRect band = ChoiceMenu::RestoreRect(c.count);
    for (int i = 0; i < c.count; ++i) {
      // A bar begins 19 pixels above its text and is 60 high. It must lie inside the band Draw
      // restores, or a changed highlight would leave old pixels behind. With five choices bar 0
      // starts at 40 - 19 = 21, exactly the band's top.
      const int top = ChoiceMenu::LayoutY(c.count, i) - 19;
      EXPECT_GE(top, band.y0) << c.count << ": bar " << i << " is put back by Draw";
      EXPECT_LE(top + 60, band.y1) << c.count << ": bar " << i;
    }
  }
  // Six bars lie inside the band the picture keeps clean, as the others do.
  EXPECT_EQ(ChoiceMenu::RestoreRect(6).y0, 40);
  EXPECT_EQ(ChoiceMenu::RestoreRect(6).y1, 616);
  EXPECT_EQ(ChoiceMenu::RestoreRect(5).y0, 21);
}

// Each byte moves the start 6 pixels left of x 512: 6 bytes give 512 - 36 = 476, and 100 bytes
// give 512 - 600 = -88. The result is not held at 0.
TEST_F(ChoiceMenuTest, TextsAreCentredByTheirBytes) {
  EXPECT_EQ(ChoiceMenu::LayoutX(6), 476);
  EXPECT_EQ(ChoiceMenu::LayoutX(85), 2);
  EXPECT_EQ(ChoiceMenu::LayoutX(87), -10) << "a long text starts left of the picture";
  EXPECT_EQ(ChoiceMenu::LayoutX(86), -4);
  Open(1);
  g_choice_menu.SetChoice(0, std::string(100, 'x').c_str());
  EXPECT_EQ(g_choice_menu.ChoiceX(0), -88);
  g_choice_menu.Draw(g_app.screen(), -1);  // clipped, never written outside
}

TEST_F(ChoiceMenuTest, OneChoiceHasItsHitAreaAt284) {
  Open(1);
  const HitArea& a = g_input.area(kChoiceHitAreaFirst);
  EXPECT_EQ(a.x, 144);
  EXPECT_EQ(a.y, 284);
  EXPECT_EQ(a.width, 736);
  EXPECT_EQ(a.height, 60);
  EXPECT_EQ(a.enabled, 1);
  EXPECT_EQ(g_input.area(kChoiceHitAreaFirst + 1).enabled, 0);
}

TEST_F(ChoiceMenuTest, CountIsClampedToSixAndOtherIndicesIgnored) {
  Open(7);
  EXPECT_EQ(g_choice_menu.count(), 6);
  g_choice_menu.SetChoice(6, "seventh");
  g_choice_menu.SetChoice(-1, "none");
  // A null text leaves the old one in place, so choice 0 still reads "choice" below.
  g_choice_menu.SetChoice(0, nullptr);
  EXPECT_STREQ(g_choice_menu.Text(0), "choice");
  EXPECT_STREQ(g_choice_menu.Text(6), "");
  for (int i = 0; i < 6; ++i) EXPECT_EQ(g_input.area(kChoiceHitAreaFirst + i).enabled, 1) << i;
  EXPECT_EQ(g_input.area(kChoiceHitAreaFirst + 6).enabled, 0);
}

TEST_F(ChoiceMenuTest, OpenWithoutScreenRectangleOrChoicesChangesNothing) {
  const SurfaceRect whole{0, 0, 1024, 768};
  g_choice_menu.Open(nullptr, &whole, 2, 0);
  g_choice_menu.Open(g_app.screen(), nullptr, 2, 0);
  g_choice_menu.Open(g_app.screen(), &whole, 0, 0);
  EXPECT_EQ(g_choice_menu.IsOpen(), 0);
}

TEST_F(ChoiceMenuTest, BarsAreDrawnAboveTheirTextAndTheHighlightLit) {
  ASSERT_EQ(g_app.full_colour(), 1);
  Open(2);
  // The highlight is given as a hit area index, not as a choice number, so this lights bar 1.
  g_choice_menu.Draw(g_app.screen(), kChoiceHitAreaFirst + 1);
  const int y0 = ChoiceMenu::LayoutY(2, 0), y1 = ChoiceMenu::LayoutY(2, 1);
  EXPECT_TRUE(Near(Pixel(5, y0 - 16), kBarPixel));
  EXPECT_EQ(Pixel(5, y0 - 19), 0u) << "clear in the bar's mask";
  EXPECT_TRUE(Near(Pixel(5, y0 + 40), kBarPixel));
  // The lit bar is solid in its top row, where the unlit bar above is clear. Both reach down to y
  // + 40, the last of their 60 rows.
  EXPECT_TRUE(Near(Pixel(5, y1 - 19), kLitBarPixel));
  EXPECT_TRUE(Near(Pixel(5, y1 + 40), kLitBarPixel));
  EXPECT_EQ(Pixel(5, y0 - 20), 0u) << "the picture above the bar";
}

TEST_F(ChoiceMenuTest, ARepeatedHighlightDrawsOnceAndMinusOneAlways) {
  Open(2);
  const int y = ChoiceMenu::LayoutY(2, 0);
  g_choice_menu.Draw(g_app.screen(), kChoiceHitAreaFirst);
  // A marker inside bar 0: it survives only if the next Draw does nothing. Fill takes red in the
  // low byte, while the 32-bit pixel holds it in the high one, hence 0x00FF0000 below.
  Paint(5, y, 0x000000FF);
  g_choice_menu.Draw(g_app.screen(), kChoiceHitAreaFirst);
  EXPECT_EQ(Pixel(5, y), 0x00FF0000u) << "not drawn again";
  g_choice_menu.Draw(g_app.screen(), -1);
  EXPECT_TRUE(Near(Pixel(5, y), kBarPixel));
  Paint(5, y, 0x000000FF);
  g_choice_menu.Draw(g_app.screen(), -1);
  EXPECT_TRUE(Near(Pixel(5, y), kBarPixel));
}

TEST_F(ChoiceMenuTest, FiveChoicesPutBackTheTopOfTheFirstBar) {
  Open(5);
  // Bar 0 starts at y 21, above the band 40..616.
  g_choice_menu.Draw(g_app.screen(), kChoiceHitAreaFirst);
  EXPECT_TRUE(Near(Pixel(5, 22), kLitBarPixel));
  // Moving the highlight redraws bar 0 unlit. Its mask is clear at row 22, so only restoring the
  // background from y 21 down can remove the lit pixel there.
  g_choice_menu.Draw(g_app.screen(), kChoiceHitAreaFirst + 1);
  EXPECT_EQ(Pixel(5, 22), 0u) << "no stale highlight where the unlit bar is clear";
  EXPECT_TRUE(Near(Pixel(5, 25), kBarPixel));
}

TEST_F(ChoiceMenuTest, CloseIsHarmlessTwiceAndBeforeAnyOpen) {
  g_choice_menu.Close();
  Open(3);
  g_choice_menu.Close();
  g_choice_menu.Close();
  EXPECT_EQ(g_choice_menu.IsOpen(), 0);
  EXPECT_EQ(g_choice_menu.count(), 0);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(g_input.area(kChoiceHitAreaFirst + i).enabled, 0) << i;
  // After Close both calls must do nothing; in particular, RegisterHitAreas must not bring back
  // areas of a closed menu.
  g_choice_menu.Draw(g_app.screen(), -1);
  g_choice_menu.RegisterHitAreas();
  EXPECT_EQ(g_input.area(kChoiceHitAreaFirst).enabled, 0);
}

TEST_F(ChoiceMenuTest, HitAreasComeBackAfterTheScreenDisablesThem) {
  Open(3);
  g_input.DisableHitAreas();
  // Needs no new Open: the menu still knows its three choices and enables their areas at y 169,
  // 279 and 389.
  g_choice_menu.RegisterHitAreas();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(g_input.area(kChoiceHitAreaFirst + i).enabled, 1) << i;
    EXPECT_EQ(g_input.area(kChoiceHitAreaFirst + i).y, ChoiceMenu::LayoutY(3, i) - 19) << i;
  }
}

TEST_F(ChoiceMenuTest, TheKeyedPathDrawsNoBar) {
  g_app.SetFullColour(0);
  Open(1);
  g_choice_menu.Draw(g_app.screen(), -1);
  // Row 300 lies within the single bar's span, 284 to 343, so a drawn bar would show here.
  EXPECT_EQ(Pixel(5, 300), 0u);
  // The flag belongs to the global g_app, which outlives this test, so it is set back.
  g_app.SetFullColour(1);
}

}  // namespace
