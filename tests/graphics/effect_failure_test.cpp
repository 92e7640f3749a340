// effect_failure_test.cpp: failed allocations inside effects: the fatal path
// of the random tiles' order table and of the pattern wipe's level lists.
#include <atomic>
#include <cstring>
#include <new>

#include "effect_fixture.h"

namespace {

// The next nothrow array allocation of exactly this many bytes fails.
std::atomic<size_t> g_fail_array_bytes{0};

}  // namespace

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  size_t armed = size;
  if (g_fail_array_bytes.compare_exchange_strong(armed, 0)) return nullptr;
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
    g_fail_array_bytes = 0;
    EffectTest::TearDown();
  }
};

class EffectFailureDepth : public EffectFailure, public ::testing::WithParamInterface<int> {};

}  // namespace

TEST_P(EffectFailureDepth, RandomTilesWithoutTheirOrderTableTakeTheFatalPath) {
  Start(GetParam());
  const int surfaces = renderer_->SurfaceCount();
  g_fail_array_bytes = 320 * sizeof(int);
  EXPECT_EQ(Play(42), 1);
  EXPECT_EQ(host_.calls, std::vector<std::string>{"out of memory"});
  EXPECT_TRUE(host_.presents.empty());
  EXPECT_EQ(player_.busy(), 0);
  EXPECT_EQ(renderer_->SurfaceCount(), surfaces);
}

// The RGB555 wipe copies level by level and keeps no lists.
TEST_F(EffectFailure, PatternWipeWithoutItsLevelListsTakesTheFatalPath) {
  Start(32);
  const int surfaces = renderer_->SurfaceCount();
  host_.load_image = [](Surface* into, const char*) { return into->Create(kW, kH) == 0 ? 1 : 0; };  // all level 0
  EffectParams params{};
  std::strcpy(params.name, "p");
  g_fail_array_bytes = (static_cast<size_t>(kW) * (kH - 40) + 1) * sizeof(uint32_t);
  EXPECT_EQ(Play(50, &params), 1);
  EXPECT_EQ(host_.calls, (std::vector<std::string>{"load p", "out of memory"}));
  EXPECT_TRUE(host_.presents.empty());
  EXPECT_EQ(player_.work()->Width(), 0);
  EXPECT_EQ(renderer_->SurfaceCount(), surfaces);
}

INSTANTIATE_TEST_SUITE_P(Depths, EffectFailureDepth, ::testing::Values(16, 32));
