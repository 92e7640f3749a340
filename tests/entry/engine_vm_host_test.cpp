// engine_vm_host_test.cpp: the interpreter's waits as the application sees them.
#include <gtest/gtest.h>

#include "core/globals.h"
#include "entry/engine_vm_host.h"
#include "platform/clock.h"

namespace {

// A wait in skip mode sets only the deadline; the game screen holds for the
// wait-on flag, which only a real wait raises.
TEST(EngineVmHost, WaitDeadlineAndWaitFlagAreApart) {
  platform::ScopedFakeClock clock(1000);
  VmHost& host = EngineVmHost();
  g_app.ClearWait();
  host.SetWaitDeadline(1);
  EXPECT_EQ(g_app.wait_deadline(), 1001u);
  EXPECT_EQ(g_app.wait_on(), 0);
  host.SetScriptWait(1);
  host.SetWaitDeadline(500);
  EXPECT_EQ(g_app.wait_on(), 1);
  EXPECT_EQ(g_app.wait_deadline(), 1500u);
  g_app.ClearWait();
  g_app.SetWaitDeadline(0);
}

}  // namespace
