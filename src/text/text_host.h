// text_host.h: TextHost, what the message window asks of the rest of the game:
// the renderer and pictures, the flags, aliases and system messages, the game
// screen's mode and wait, the wait cursor, the voice channel, the hit areas and
// message boxes. Core implements it; tests pass a recording fake.
#pragma once

#include <cstdint>
#include <string>

class DrawSurface;
class Renderer;
class Surface;

class TextHost {
 public:
  virtual ~TextHost() = default;

  // ---- Start-up and pictures.
  virtual Renderer* GetRenderer() = 0;
  // Application::LoadImage: 1 when the picture loaded (a missing one is reported).
  virtual int LoadImage(Surface* into, const char* name) = 0;
  // Where fonttype.txt lives, ending in '/'.
  virtual std::string ProgramFolder() = 0;
  // The application's full-colour flag: 1 selects the anti-aliased glyph path.
  virtual int FullColour() = 0;
  virtual void SetFullColour(int on) = 0;

  // ---- Flags and script values. Out-of-range numbers give false or null.
  virtual const char* StringFlag(int n) = 0;
  virtual bool LocalFlag(int n, int32_t* value) = 0;
  virtual bool GlobalFlag(int n, int32_t* value) = 0;
  // ScenarioVM::LookupAlias; false when no alias has the name.
  virtual bool LookupAlias(const char* name, std::string* value) = 0;
  virtual void WriteAliasLog() = 0;
  // The define table's system message i ("" when none).
  virtual const char* SystemMessage(int i) = 0;
  // The current save record's comment; the text fits the field.
  virtual void SetSaveComment(const char* text) = 0;

  // ---- The game screen.
  // Scene 7's Scene::DrawBottomPanel (0, null, target, style); null target: the screen.
  virtual void DrawBottomPanel(DrawSurface* target, int style) = 0;
  // Scene::SetMode on the current scene.
  virtual void SetSceneMode(int mode) = 0;
  // Scene 7's SetWaitOverride.
  virtual void SetWaitOverride(int ms) = 0;
  // The screen surface, where glyphs go when no target is given.
  virtual DrawSurface* Screen() = 0;

  // ---- The wait cursor.
  virtual void SetCursorPos(int x, int y) = 0;
  virtual void RestartCursor() = 0;
  virtual void ShowCursor() = 0;

  // ---- Voice, input, boxes.
  // Application::PlayVoice (name, 0).
  virtual void PlayVoice(const char* name) = 0;
  virtual void DisableHitAreas() = 0;
  virtual void SetHitArea(int index, int x, int y, int width, int height) = 0;
  virtual void SetHitMask(int on) = 0;
  // The mouse in client coordinates; false when it cannot be read.
  virtual bool CursorClientPos(int* x, int* y) = 0;
  // A modal box over the main window; a null caption means the title string.
  virtual void ShowMessageBox(const char* text, const char* caption, uint32_t style) = 0;
  // The one fatal path: the out-of-memory box, then the process ends.
  virtual void OutOfMemory() = 0;
};
