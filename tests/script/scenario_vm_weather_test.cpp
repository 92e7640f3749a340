// scenario_vm_weather_test.cpp: the weather and blink-timing instructions
// reach the host, and the play state keeps the weather a load starts again.
#include "vm_fixture.h"

namespace {

using ScenarioVMWeather = VmTest;

TEST_F(ScenarioVMWeather, WeatherInstructionsReachTheHostAndTheRecord) {
  // Each Sleep ends one Run, which divides the scenario into the four steps below. EFE reaches the
  // host in the same way as EffectEnv.
  Load(
      "EffectEnvLoadAlpha mask_cloud\nEffectEnv 11\nFlagSet f1 1\nSleep 10\n"
      "EffectEnvStopNoCreate\nFlagSet f2 1\nSleep 10\n"
      "EFE 3\nSetMepachiTime 3000 1500 7\nFlagSet f3 1\nSleep 10\n"
      "EffectEnvStop\nSleep 10\n");
  const struct Step {
    // The local flag set at the end of the step, proving that the operands before it were read in
    // full; 0 where the step sets none.
    int flag;
    // Expected value in the play state: the type while weather runs, 0 after either kind of stop.
    int32_t weather;
    std::vector<std::string> calls;
  } steps[] = {
      {1, 11, {"WeatherMask mask_cloud", "Weather 11"}},
      {2, 0, {"WeatherRunOut"}},
      {3, 3, {"Weather 3", "BlinkTiming 3000 1500 7"}},
      {0, 0, {"WeatherStop"}},
  };
  for (const Step& s : steps) {
    vm_host_.calls.clear();
    vm_.Run(STEP_MODE_RUN);
    std::vector<std::string> got;
    for (const auto& c : vm_host_.calls)
      if (c.rfind("Weather", 0) == 0 || c.rfind("BlinkTiming", 0) == 0) got.push_back(c);
    EXPECT_EQ(got, s.calls) << "step " << s.flag;
    EXPECT_EQ(vm_host_.record.play.weather, s.weather) << "step " << s.flag;
    if (s.flag) {
      EXPECT_EQ(Local(s.flag), 1);
    }
  }
}

TEST_F(ScenarioVMWeather, SeekingPassesTheWeatherBy) {
  PayloadAssembler a;
  a.Op(83).U8(5).Op(140).I32(1).I32(2).I32(3).Op(88).Text("m").Op(221).U8(1);
  LoadBytes(a);
  vm_.SeekCase(1);
  // The code holds 2 + 13 + 5 + 2 = 22 bytes after the 12-byte header, so the seek must end at 34,
  // just past the last operand.
  EXPECT_EQ(vm_.InstructionPointer(), a.Here());
  EXPECT_TRUE(vm_host_.Calls("Weather").empty());
  EXPECT_TRUE(vm_host_.Calls("BlinkTiming").empty());
  EXPECT_EQ(vm_host_.record.play.weather, 0);
}

}  // namespace
