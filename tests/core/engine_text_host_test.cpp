// engine_text_host_test.cpp: the message window's calls reach the engine's
// objects with their bounds: aliases told from missing names, the save
// comment within its field, flag numbers checked.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/engine_text_host.h"
#include "core/globals.h"

namespace {

TEST(EngineTextHost, AliasesAreToldFromMissingNames) {
  EngineTextHost host;
  ASSERT_EQ(g_scenario_vm.AddAlias("hero", "S003"), 1);
  std::string value;
  EXPECT_TRUE(host.LookupAlias("HERO", &value));
  EXPECT_EQ(value, "S003");
  EXPECT_FALSE(host.LookupAlias("nobody", &value));
}

TEST(EngineTextHost, TheSaveCommentStaysInsideItsField) {
  EngineTextHost host;
  char* comment = g_save_store.current().comment;
  std::memset(comment, 'x', kSaveCommentSize);
  host.SetSaveComment(std::string(700, 'a').c_str());
  EXPECT_EQ(strnlen(comment, kSaveCommentSize), static_cast<size_t>(kSaveCommentSize - 1));
  host.SetSaveComment("Mika");
  EXPECT_STREQ(comment, "Mika");
}

TEST(EngineTextHost, FlagNumbersAreChecked) {
  EngineTextHost host;
  g_save_store.current().play.local_flags[799] = 7;
  g_system_data.payload().global_flags[0] = -3;
  int32_t v = 0;
  EXPECT_TRUE(host.LocalFlag(799, &v));
  EXPECT_EQ(v, 7);
  EXPECT_TRUE(host.GlobalFlag(0, &v));
  EXPECT_EQ(v, -3);
  EXPECT_FALSE(host.LocalFlag(800, &v));
  EXPECT_FALSE(host.GlobalFlag(-1, &v));
  EXPECT_EQ(host.StringFlag(kStringFlagCount), nullptr);
  EXPECT_NE(host.StringFlag(0), nullptr);
}

}  // namespace
