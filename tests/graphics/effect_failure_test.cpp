// effect_failure_test.cpp: failed allocations inside effects: the fatal path
// of the random tiles' order table and of the pattern wipe's level runs.
#include <atomic>
#include <cstring>
#include <new>

#include "effect_fixture.h"

namespace {

// While set, the next nothrow array allocation fails. The order table and
// the pattern's runs are the first such allocations of their effects.
std::atomic<bool> g_fail_next_array{false};

}  // namespace

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  if (g_fail_next_array.exchange(false)) return nullptr;
  try {
    return ::operator new[](size);
  } catch (...) {
    return nullptr;
  }
}

namespace {

class EffectFailure : public EffectTest {
 protected:
  void TearDown() override {
    g_fail_next_array = false;
    EffectTest::TearDown();
  }
};

class EffectFailureDepth : public EffectFailure, public ::testing::WithParamInterface<int> {};

}  // namespace

TEST_P(EffectFailureDepth, RandomTilesWithoutTheirOrderTableTakeTheFatalPath) {
  Start(GetParam());
  const int surfaces = renderer_->SurfaceCount();
  g_fail_next_array = true;
  EXPECT_EQ(Play(42), 1);
  EXPECT_EQ(host_.calls, std::vector<std::string>{"out of memory"});
  EXPECT_TRUE(host_.presents.empty());
  EXPECT_EQ(player_.busy(), 0);
  EXPECT_EQ(renderer_->SurfaceCount(), surfaces);
}

// The RGB555 wipe copies level by level and keeps no runs.
TEST_F(EffectFailure, PatternWipeWithoutItsLevelRunsTakesTheFatalPath) {
  Start(32);
  const int surfaces = renderer_->SurfaceCount();
  host_.load_image = [](Surface* into, const char*) {
    return into->Create(kW, kH) == 0 ? 1 : 0;
  };  // all level 0
  EffectParams params{};
  std::strcpy(params.name, "p");
  g_fail_next_array = true;
  EXPECT_EQ(Play(50, &params), 1);
  EXPECT_EQ(host_.calls, (std::vector<std::string>{"load p", "out of memory"}));
  EXPECT_TRUE(host_.presents.empty());
  EXPECT_EQ(player_.work()->Width(), 0);
  EXPECT_EQ(renderer_->SurfaceCount(), surfaces);
}

INSTANTIATE_TEST_SUITE_P(Depths, EffectFailureDepth, ::testing::Values(16, 32));
