// engine_text_host.h: EngineTextHost, the message window's calls into the
// running engine, each forwarded to its owner.
#pragma once

#include "text/text_host.h"

// Stands between the message window and the engine: text code calls through TextHost, and these
// overrides reach the global objects, so the text side needs no knowledge of them. It adds no
// fields, so any two instances behave alike. Lookups returning bool write through their pointer
// only when they return true, while StringFlag signals a bad index with null. Callers must check
// either before using the value.
class EngineTextHost : public TextHost {
 public:
  Renderer* GetRenderer() override;
  int LoadImage(Surface* into, const char* name) override;
  std::string ProgramFolder() override;
  int FullColour() override;
  void SetFullColour(int on) override;
  const char* StringFlag(int n) override;
  bool LocalFlag(int n, int32_t* value) override;
  bool GlobalFlag(int n, int32_t* value) override;
  bool LookupAlias(const char* name, std::string* value) override;
  void WriteAliasLog() override;
  const char* SystemMessage(int i) override;
  void SetSaveComment(const char* text) override;
  void DrawBottomPanel(DrawSurface* target, int style) override;
  void SetSceneMode(int mode) override;
  void SetWaitOverride(int ms) override;
  DrawSurface* Screen() override;
  void SetCursorPos(int x, int y) override;
  void RestartCursor() override;
  void ShowCursor() override;
  void PlayVoice(const char* name) override;
  void DisableHitAreas() override;
  void SetHitArea(int index, int x, int y, int width, int height) override;
  void SetHitMask(int on) override;
  bool CursorClientPos(int* x, int* y) override;
  void ShowMessageBox(const char* text, const char* caption, uint32_t style) override;
  void OutOfMemory() override;
};
