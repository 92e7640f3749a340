// engine_save_host_test.cpp: a load's weather on the engine's weather object:
// the record's weather runs afterwards, over the loaded picture.
#include <gtest/gtest.h>

#include "core/globals.h"
#include "entry/engine_save_host.h"
#include "graphics/picture_host_fake.h"
#include "platform/clock.h"

namespace {

class EngineSaveHostWeather : public ::testing::Test {
 protected:
  void SetUp() override {
    g_particle_effect.SetHost(&host_);
    g_particle_effect.Create();
    Paint(host_.Screen(), [](int32_t x, int32_t y) { return static_cast<uint32_t>(x * 7 + y); });
    g_particle_effect.Start(2);
    // The rebuilt picture of the loaded record.
    Paint(host_.Screen(),
          [](int32_t x, int32_t y) { return static_cast<uint32_t>(x + y * 5) << 8; });
    loaded_ = SurfaceChecksum(host_.Screen());
  }
  void TearDown() override {
    g_particle_effect.Stop();
    g_particle_effect.Release();
    g_particle_effect.SetHost(nullptr);
  }

  platform::ScopedFakeClock clock_{1000};
  FakePictureHost host_{false};
  EngineSaveHost save_host_;
  uint32_t loaded_ = 0;
};

TEST_F(EngineSaveHostWeather, ARecordWithoutWeatherStopsItAndKeepsTheLoadedPicture) {
  save_host_.RestoreWeather(0);
  EXPECT_EQ(g_particle_effect.type(), 0);
  EXPECT_EQ(SurfaceChecksum(host_.Screen()), loaded_);
}

TEST_F(EngineSaveHostWeather, TheRecordsWeatherRunsOverTheLoadedPicture) {
  for (const int32_t weather : {3, 2}) {
    save_host_.RestoreWeather(weather);
    EXPECT_EQ(g_particle_effect.type(), weather);
    g_particle_effect.Update();
    g_particle_effect.DrawSprites();
    g_particle_effect.Draw();
    EXPECT_EQ(SurfaceChecksum(g_particle_effect.background()), loaded_);
  }
  save_host_.RestoreWeather(-4);  // no weather can have that number
  EXPECT_EQ(g_particle_effect.type(), 0);
}

}  // namespace
