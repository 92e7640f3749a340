// text_system_fonts_test.cpp: fonttype.txt, the installed-face list, the
// message fonts and the text mode.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/glyphs.h"
#include "text/font_faces.h"
#include "text/font_type_settings.h"
#include "text_system_support.h"

namespace {

// Checks how the bytes of fonttype.txt become settings, and how those settings and the installed
// faces decide the font a text system starts with. A test puts the file in its rig's folder,
// starts the rig and then reads the result from the text system and the recording host. Starting a
// rig also fills the global face list, which outlives the rig and supplies the second face some
// tests need. The later tests change face, size and mode on a running system.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

TEST(FontTypeSettings, TokensAndTheirLowBytes) {
  // Numbers keep their low byte: 257 is 0x101 and reads as 1, 256 is 0x100 and reads as 0. Missing
  // or non-numeric fields read as 0. A zero byte ends the text, so the last row needs its explicit
  // length of 7 to carry one.
  struct Case {
    std::string text;
    FontTypeSettings want;
  } cases[] = {
      {"Face 1 30 1", {"Face", 1, 30, 1}},
      {"\"Two Words\" 0 0 0", {"Two Words", 0, 0, 0}},
      {"// note\nFace /* x */ 257, 256\n", {"Face", 1, 0, 0}},
      {"Face", {"Face", 0, 0, 0}},
      {"", {"", 0, 0, 0}},
      {"Face x y z", {"Face", 0, 0, 0}},
      {std::string("Fa\0ce 1", 7), {"Fa", 0, 0, 0}},
  };
  for (const auto& c : cases) {
    const FontTypeSettings s = FontTypeSettings::Parse(c.text.data(), c.text.size());
    EXPECT_EQ(s.face, c.want.face) << c.text;
    EXPECT_EQ(s.anti_alias, c.want.anti_alias) << c.text;
    EXPECT_EQ(s.size, c.want.size) << c.text;
    EXPECT_EQ(s.font_list, c.want.font_list) << c.text;
  }
  // One byte over the limit drops the whole input, whereas a long face within the limit is only
  // cut, to 1000 bytes.
  const std::string huge(kFontTypeMaxBytes + 1, 'a');
  EXPECT_EQ(FontTypeSettings::Parse(huge.data(), huge.size()).face, "");
  const std::string long_face(5000, 'f');
  EXPECT_EQ(FontTypeSettings::Parse(long_face.data(), long_face.size()).face.size(), 1000u);
}

struct FontsTest : ::testing::Test {
  FixedGlyphs glyphs;
  // A null fonttype means no file. The old file goes first so that no earlier settings leak in,
  // and the new one must be in place before the rig starts.
  void Start(TextRig& rig, const std::string* fonttype) {
    std::filesystem::remove(rig.host.folder + "fonttype.txt");
    if (fonttype) WriteFile(rig.host.folder + "fonttype.txt", *fonttype);
    rig.Start();
  }
  // An installed face other than the default one.
  static std::string OtherFace() { return g_font_face_count > 1 ? g_font_faces[1].CStr() : ""; }
};

TEST_F(FontsTest, FontTypeCases) {
  {
    // The table below needs the second face's name before its own rigs exist, so a short-lived rig
    // fills the global list first.
    TextRig probe;
    probe.Start();  // fills the face list
  }
  const std::string other = OtherFace();
  ASSERT_FALSE(other.empty()) << "needs a second installed face";
  const std::string def = platform::DefaultFaceName();
  // A size of 0, whether written, missing or wrapped from 256, ends as 24. An unknown face falls
  // back to the default without discarding the other fields, as the row with 257 shows.
  struct Case {
    const char* name;
    int bits;
    std::string file;  // "-" for none
    std::string face;
    int full_colour, size;
  } cases[] = {
      {"no file", 32, "-", def, 0, 24},
      {"face, anti-aliasing and size", 32, "\"" + other + "\" 1 30 0", other, 1, 30},
      {"an unknown face is ignored", 32, "NoSuchFace 0 0 0", def, 0, 24},
      {"a 16-bit display keeps the keyed path", 16, "NoSuchFace 1 0 0", def, 0, 24},
      {"low bytes: 257 is 1, 256 is 0", 32, "x 257 256 0", def, 1, 24},
      {"the largest size", 32, "x 0 255 0", def, 0, 255},
      {"damaged bytes", 32, std::string("\xFF\x00\x81\"\x82", 5), def, 0, 24},
      {"a huge file is ignored", 32, "\"" + other + "\" 1 30 0 " + std::string(70000, ' '), def, 0,
       24},
  };
  for (const auto& c : cases) {
    TextRig rig(c.bits);
    Start(rig, c.file == "-" ? nullptr : &c.file);
    EXPECT_EQ(std::string(rig.text.message_font(0).CStr()), c.face) << c.name;
    EXPECT_EQ(rig.host.full_colour, c.full_colour) << c.name;
    EXPECT_EQ(rig.text.base_size(), c.size) << c.name;
    EXPECT_EQ(rig.text.size(), c.size) << c.name;
    EXPECT_EQ(rig.text.font_template().height, c.size) << c.name;
    EXPECT_EQ(rig.text.text_mode(), 0) << c.name;
  }
}

TEST_F(FontsTest, TheFontListGoesToTheCurrentFolder) {
  TextRig rig;
  const auto cwd = std::filesystem::current_path();
  // The log is written under a relative name, so the process folder is switched before the start
  // and put back only after the log is read.
  std::filesystem::current_path(rig.host.folder);
  // Old content shows that the log is replaced, not appended to.
  WriteFile("fontlist.log", "stale\r\n");
  const std::string file = "x 0 0 1";
  Start(rig, &file);
  std::ifstream in("fontlist.log", std::ios::binary);
  const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::current_path(cwd);
  std::string want;
  for (int i = 0; i < g_font_face_count; ++i) want += std::string(g_font_faces[i].CStr()) + "\r\n";
  EXPECT_EQ(log, want);
}

TEST_F(FontsTest, TheFaceListLeavesOutVerticalSymbolAndHiddenFaces) {
  TextRig rig;
  rig.Start();
  ASSERT_GE(g_font_face_count, 1);
  ASSERT_LE(g_font_face_count, kFontFaceLimit);
  EXPECT_STREQ(g_font_faces[0].CStr(), platform::DefaultFaceName());
  for (int i = 0; i < g_font_face_count; ++i) {
    const char* n = g_font_faces[i].CStr();
    EXPECT_TRUE(n[0] != '@' && n[0] != '$' && n[0] != '&') << n;
    EXPECT_NE(String(n).CompareNoCase("symbol"), 0) << n;
  }
  EXPECT_EQ(rig.text.FontInstalled(platform::DefaultFaceName()), 1);
  EXPECT_EQ(rig.text.FontInstalled("NoSuchFace"), 0);
  EXPECT_EQ(rig.text.FontInstalled(nullptr), 0);
}

TEST_F(FontsTest, MessageFonts) {
  TextRig rig;
  rig.Start();
  const std::string other = OtherFace();
  ASSERT_FALSE(other.empty());
  TextSystem& t = rig.text;
  // The start fills entry 0. An unknown face still takes a slot, so the numbers of later entries
  // do not shift.
  t.AddFontFace(other.c_str());
  t.AddFontFace("NoSuchFace");
  ASSERT_EQ(t.message_font_count(), 3);
  EXPECT_EQ(std::string(t.message_font(1).CStr()), other);
  EXPECT_STREQ(t.message_font(2).CStr(), t.message_font(0).CStr());  // a copy of entry 0
  for (int i = 0; i < 120; ++i) t.AddFontFace(other.c_str());
  EXPECT_EQ(t.message_font_count(), FONT_LIST_SIZE);

  t.UseFontNumber(1);
  EXPECT_EQ(std::string(t.font_template().face_name), other);
  t.UseFontNumber(100);
  EXPECT_EQ(std::string(t.font_template().face_name), other);
  // SetFace leaves the template alone for a face that is not installed, unlike AddFontFace, which
  // stores a substitute.
  t.SetFace("NoSuchFace");
  EXPECT_EQ(std::string(t.font_template().face_name), other);
  t.SetFace(platform::DefaultFaceName());
  EXPECT_STREQ(t.font_template().face_name, platform::DefaultFaceName());

  // A face longer than its field keeps its first whole characters.
  const std::string long_name = "a" + std::string(20, '\x82') + std::string(20, '\xA0');
  // The \x82 bytes pair up as two-byte characters and \xA0 stands alone: 1 + 10 * 2 + 10 fills all
  // 31 bytes.
  t.SetString(long_name.c_str());
  EXPECT_EQ(std::strlen(t.font_template().face_name), 31u);
  // Here 2 + 14 * 2 is 30, and one more pair would need 32 bytes, so the last byte stays unused.
  t.SetString(("ab" + std::string(40, '\x82')).c_str());
  EXPECT_EQ(std::strlen(t.font_template().face_name), 30u);
}

TEST_F(FontsTest, ModesAndSizes) {
  TextRig rig;
  rig.Start();
  TextSystem& t = rig.text;
  // Ending on 0 matters below: SetMode returns even a refused value, so only text_mode() shows
  // that 5 and -1 changed nothing.
  for (int m : {3, 4, 0}) {
    EXPECT_EQ(t.SetMode(m), m);
    EXPECT_EQ(t.text_mode(), m);
  }
  EXPECT_EQ(t.SetMode(5), 5);
  EXPECT_EQ(t.SetMode(-1), -1);
  EXPECT_EQ(t.text_mode(), 0);
  t.SetSize(30);
  t.ResetLine();
  EXPECT_EQ(t.font_template().height, 30);
  EXPECT_EQ(t.font_template().width, 15);
  t.SetSize(1000);
  EXPECT_EQ(t.size(), 255);
  t.SetSize(0);
  EXPECT_EQ(t.size(), 1);
}

TEST(TextSystemStart, WithoutAHostNothingStarts) {
  TextSystem t;
  EXPECT_EQ(t.Init(), 0);
  EXPECT_EQ(t.RenderHistoryLine(0), -1);
  EXPECT_EQ(t.DrawQueuedGlyphs(nullptr), 0);
  // With no host to look up or report the alias, the reference expands to nothing and the text
  // reads back as empty, not null.
  t.PushMessage("v", "s", "@{x}", nullptr);
  EXPECT_STREQ(t.HistoryText(0), "");
  t.InitLogScreen();
  t.DragLogScrollbar();
  t.ReleaseSurfaces();
}

}  // namespace
