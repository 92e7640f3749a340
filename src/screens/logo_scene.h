// logo_scene.h: LogoScene, scene 0, the first screen after start-up: the
// maker's logo and then the warning sheet, each brought in with transition 21
// and standing for a fixed time that no key or click shortens; then the title.
#pragma once

#include <cstdint>

#include "screens/screen_hosts.h"
#include "screens/screen_scene.h"
#include "screens/screen_surface.h"

class Scene;

enum LogoPhase : int {
  LOGO_PHASE_SET_UP = 0,
  LOGO_PHASE_SHOWING = 1,
  LOGO_PHASE_LEAVE = 2,
};

enum LogoStep : int {
  LOGO_STEP_LOGO_DUE = 0,
  LOGO_STEP_WARNING_DUE = 1,
  LOGO_STEP_DONE = 2,
};

class LogoScene : public ScreenScene {
 public:
  LogoScene();
  explicit LogoScene(ScreenHosts hosts);
  ~LogoScene() override;

  void Enter() override;
  void Unload() override;
  int Run() override;
  // The screen's input step; Run never calls it, so the logo cannot be skipped.
  void Input() override;

  int step() const { return step_; }
  uint32_t next_time() const { return next_time_; }
  bool loaded() const { return static_cast<bool>(logo_); }

 private:
  void SetUp();
  void Advance();

  uint32_t next_time_ = 0;
  int step_ = LOGO_STEP_LOGO_DUE;
  ScreenSurface logo_;
  ScreenSurface warning_;
};

// The scene table's entry for scene 0.
Scene* NewLogoScene();
