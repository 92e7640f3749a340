// logo_scene.cpp: the logo and warning sheets, timed from the moment before
// each transition starts, so that each stands its full time including its fade.
#include "screens/logo_scene.h"

#include <new>

#include "graphics/draw_surface.h"
#include "platform/clock.h"
#include "screens/screens_globals.h"

namespace {

// Shows two full-screen sheets one after the other and then hands over to the title scene. Run
// sets up on its first pass and afterwards calls Advance, which starts the next step once
// next_time_ is reached. phase_ tells loading, showing and leaving apart, while step_ says which
// sheet is due.
constexpr int kLogoTransition = 21;
constexpr const char* kLogoSheet = "plogo";
constexpr const char* kWarningSheet = "pwarn";
constexpr uint32_t kLogoMs = 3000;
constexpr uint32_t kWarningMs = 8000;
constexpr SurfaceRect kWholeScreen{0, 0, kScreenWidth, kScreenHeight};

// Unsigned difference: the millisecond clock wraps.
bool Reached(uint32_t now, uint32_t deadline) { return static_cast<int32_t>(now - deadline) >= 0; }

}  // namespace

Scene* NewLogoScene() { return new (std::nothrow) LogoScene(); }

LogoScene::LogoScene() : LogoScene(EngineScreenHosts()) {}

LogoScene::LogoScene(ScreenHosts hosts) : ScreenScene(SCENE_LOGO, hosts) {}

LogoScene::~LogoScene() { Unload(); }

void LogoScene::Enter() {
  EnterResetPhase();
  step_ = LOGO_STEP_LOGO_DUE;
}

// Also called by SetUp before loading and by the destructor, so it has to work when nothing is
// loaded.
void LogoScene::Unload() {
  logo_.Release();
  warning_.Release();
}

int LogoScene::Run() {
  switch (phase_) {
    case LOGO_PHASE_SET_UP:
      SetUp();
      // Called in the same pass, so the logo starts without waiting for another Run.
      Advance();
      break;
    case LOGO_PHASE_SHOWING: Advance(); break;
    case LOGO_PHASE_LEAVE:
      g_app.SetScene(SCENE_TITLE);
      Unload();
      break;
    default: break;
  }
  return 0;
}

void LogoScene::Input() {
  g_input.Update();
  g_input.GetKey();
}

void LogoScene::SetUp() {
  Unload();
  if (DrawSurface* screen = g_app.screen()) {
    screen->Fill(0, nullptr);
    Present();
  }
  if (logo_.Ensure(SURFACE_KIND_HEAP)) g_app.LoadImage(logo_.get(), kLogoSheet);
  if (warning_.Ensure(SURFACE_KIND_HEAP)) g_app.LoadImage(warning_.get(), kWarningSheet);
  step_ = LOGO_STEP_LOGO_DUE;
  // Zero makes the logo due in the first Advance.
  next_time_ = 0;
  phase_ = LOGO_PHASE_SHOWING;
}

void LogoScene::Advance() {
  g_input.Update();
  // Read before the transition: if the fade took 1000 ms, the logo would stand for the remaining
  // 2000 of its 3000.
  const uint32_t now = platform::TimeGetTime();
  // The first deadline is 0: due at once, whatever the clock reads.
  if (next_time_ != 0 && !Reached(now, next_time_)) return;
  switch (step_) {
    case LOGO_STEP_LOGO_DUE:
      next_time_ = now + kLogoMs;
      hosts_.picture->PlayTransition(logo_.get(), kLogoTransition, &kWholeScreen);
      step_ = LOGO_STEP_WARNING_DUE;
      break;
    case LOGO_STEP_WARNING_DUE:
      next_time_ = now + kWarningMs;
      hosts_.picture->PlayTransition(warning_.get(), kLogoTransition, &kWholeScreen);
      step_ = LOGO_STEP_DONE;
      break;
    // Reached when the warning's time is up; the scene change itself happens in the next Run.
    default: phase_ = LOGO_PHASE_LEAVE; break;
  }
}
