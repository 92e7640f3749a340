// vm_fixture.h: the interpreter run headless: a recording fake of its host,
// scenarios compiled by our compiler, and a small assembler for payloads the
// compiler never writes.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "compiler_fixture.h"
#include "graphics/draw_surface.h"
#include "graphics/effect_player.h"
#include "graphics/renderer16.h"
#include "graphics/renderer32.h"
#include "platform/clock.h"
#include "script/null_vm_host.h"
#include "script/opcodes.h"
#include "text/text_rasterizer.h"

// 0x00RRGGBB at a point of a test picture.
using TestPictureColour = std::function<uint32_t(int32_t x, int32_t y)>;

// Calls colour once for each visible pixel and stores the result in the surface's own format, so
// one picture function serves both depths.
inline void PaintSurface(Surface* s, const TestPictureColour& colour) {
  void* p = s->Lock();
  const bool sixteen = s->PixelFormat() == PIXEL_FORMAT_RGB555;
  for (int32_t y = 0; y < s->Height(); ++y) {
    for (int32_t x = 0; x < s->Width(); ++x) {
      const uint32_t rgb = colour(x, y) & 0xFFFFFFu;
      // Pitch counts pixels, not bytes, because the index is applied to a typed pointer. It may
      // exceed the width, so rows cannot be assumed to be adjacent.
      const size_t at = static_cast<size_t>(y) * s->Pitch() + x;
      // RGB555 keeps the top five bits of each channel: 0x123456 gives 2, 6 and 10, stored as
      // 0x08CA.
      if (sixteen)
        static_cast<uint16_t*>(p)[at] = static_cast<uint16_t>(
            ((rgb >> 19) & 0x1F) << 10 | ((rgb >> 11) & 0x1F) << 5 | ((rgb >> 3) & 0x1F));
      else
        static_cast<uint32_t*>(p)[at] = rgb;
    }
  }
}

// The raw pixel (RGB555 or 0x00RRGGBB) at (x, y).
inline uint32_t RawPixel(Surface* s, int32_t x, int32_t y) {
  // There is no range check, so x and y must lie inside the surface. The value is not converted:
  // the same colour reads differently at 16 and 32 bits.
  void* p = s->Lock();
  const size_t at = static_cast<size_t>(y) * s->Pitch() + x;
  if (s->PixelFormat() == PIXEL_FORMAT_RGB555) return static_cast<uint16_t*>(p)[at];
  return static_cast<uint32_t*>(p)[at];
}

// FNV-1a over the visible pixels, row by row.
inline uint64_t PictureChecksum(Surface* s) {
  uint64_t h = 1469598103934665603ull;
  for (int32_t y = 0; y < s->Height(); ++y)
    for (int32_t x = 0; x < s->Width(); ++x) {
      // A pixel is mixed in as one whole value, and multiplying after each makes the order count.
      // Checksums are comparable only between surfaces of the same depth.
      h ^= RawPixel(s, x, y);
      h *= 1099511628211ull;
    }
  return h;
}

// Text drawn as one solid box per byte, so pictures with text do not depend on
// the fonts installed.
class BoxTextRasterizer : public TextRasterizer {
 public:
  BoxTextRasterizer() : scope_(this) {}
  // The characters themselves are ignored; only their number, the position, the colour and the
  // font height matter. A two-byte Shift-JIS character therefore gives two boxes.
  void TextOut(DeviceContext* dc, const LogFont& font, uint32_t colorref, int x, int y, const char*,
               size_t n) override {
    const platform::PixelTarget t = PixelTargetOf(*dc);
    // A device context without pixels behind it has nothing to draw on.
    if (!t.pixels) return;
    // A COLORREF holds red in its lowest byte, so red and blue change places: 0x123456 becomes
    // 0x563412.
    const uint32_t rgb = (colorref & 0xFF) << 16 | (colorref & 0xFF00) | (colorref >> 16 & 0xFF);
    for (size_t i = 0; i < n; ++i) {
      // A font of height 24 gives boxes 20 rows high, and a height of 4 or less draws nothing.
      for (int row = 0; row < font.height - 4; ++row) {
        for (int col = 0; col < 8; ++col) {
          // Boxes are 8 pixels wide at a step of 12, so at x 0 the first covers columns 0 to 7 and
          // the second 12 to 19.
          const int px = x + static_cast<int>(i) * 12 + col, py = y + 2 + row;
          // Clipping is done pixel by pixel, so a box partly outside the target keeps its visible
          // part.
          if (px < 0 || py < 0 || px >= t.width || py >= t.height) continue;
          if (t.bits == 16)
            static_cast<uint16_t*>(t.pixels)[py * t.pitch + px] = static_cast<uint16_t>(
                ((rgb >> 19) & 0x1F) << 10 | ((rgb >> 11) & 0x1F) << 5 | ((rgb >> 3) & 0x1F));
          else
            static_cast<uint32_t*>(t.pixels)[py * t.pitch + px] = rgb;
        }
      }
    }
  }

 private:
  // Holds this rasterizer for exactly as long as the object itself lives.
  ScopedTextRasterizer scope_;
};

// Stands in for the game around the interpreter. Most calls leave one line of text in calls, in
// the order they arrive, and tests compare those lines; a change to a note's wording breaks the
// tests that expect it. Public fields hold the answers the fake gives and may be set between runs.
class FakeVmHost : public NullVmHost {
 public:
  FakeVmHost() : slots(new SaveRecord[kSlots]()) {
    record.Clear();
    for (int i = 0; i < kSlots; ++i) slots[i].Clear();
    system = {};
  }

  // The interpreter and the test work on the same record, so flags can be set or read directly
  // without going through a scenario.
  SaveRecord& CurrentRecord() override { return record; }
  // Null is returned only for an index outside 0 to 299. A slot never saved to still gives a
  // cleared record.
  const SaveRecord* Slot(int index) override {
    return index >= 0 && index < kSlots ? &slots[index] : nullptr;
  }
  SystemDataPayload& System() override { return system; }
  void SaveSystemData() override { ++system_saves; }
  void ClearCurrentRecord() override {
    record.Clear();
    Note("ClearCurrent");
  }
  int SaveToSlot(int index) override {
    if (index < 0 || index >= kSlots) return 0;
    slots[index] = record;
    // Only the copy in the slot is marked as used; the current record stays as it was.
    slots[index].used = 1;
    return 1;
  }

  void PumpOneMessage() override {
    ++pumps;
    // Ends a run that waits for messages: with quit_after_pumps at 3, the third pump changes the
    // scene to 17. The default of -1 leaves the scene alone.
    if (quit_after_pumps >= 0 && pumps >= quit_after_pumps) scene = 17;
  }
  int HasKey() override { return key != 0; }
  // Reading does not consume the key; it stays pressed until ClearKey.
  int GetKey() override { return key; }
  void ClearKey() override { key = 0; }
  int CurrentScene() override { return scene; }
  int GetSceneMode() override { return mode; }
  // Changes the mode and also records it. A test that assigns mode directly leaves no note.
  void SetSceneMode(int m) override {
    mode = m;
    Note("Mode " + std::to_string(m));
  }
  void SetScene(int index, bool enter) override {
    scene = index;
    Note("Scene " + std::to_string(index) + (enter ? " enter" : ""));
  }
  void SetWaitDeadline(uint32_t ms) override { Note("Deadline " + std::to_string(ms)); }
  void SetScriptWait(int on) override { Note("ScriptWait " + std::to_string(on)); }
  // Boxes go to their own list, not to calls. The text is converted to UTF-8, and a caption, if
  // there is one, follows after a bar.
  void ShowMessageBox(const char* text, const char* caption) override {
    boxes.push_back(platform::ToUtf8(text) + (caption ? std::string("|") + caption : ""));
  }
  void DisableHitAreas() override { Note("DisableHitAreas"); }
  void SetHitArea(int index, int x, int y, int w, int h) override {
    Note("Hit " + std::to_string(index) + " " + std::to_string(x) + "," + std::to_string(y) + " " +
         std::to_string(w) + "x" + std::to_string(h));
  }
  void PlayBgm(int n, int loop, int force) override {
    Note("PlayBgm " + std::to_string(n) + " " + std::to_string(loop) + " " + std::to_string(force));
  }
  void StopBgm(int) override { Note("StopBgm"); }
  void FadeBgm(int seconds) override { Note("FadeBgm " + std::to_string(seconds)); }
  void PlayEffectSound(const char* name, int second) override {
    Note(std::string("Effect ") + name + " " + std::to_string(second));
  }
  void PlaySe(const char* name, uint32_t handle) override {
    Note(std::string("Se ") + name + " " + Hex(handle));
  }
  void StopSe(uint32_t handle) override { Note("StopSe " + Hex(handle)); }
  void PlayVoice(const char* name, int) override { Note(std::string("Voice ") + name); }
  void StopVoice() override { Note("StopVoice"); }
  void PushMessage(const char* voice, const char* speaker, const char* message,
                   std::string* face) override {
    // A dash stands for a null voice or speaker, which keeps it distinct from an empty string.
    Note(std::string("Push ") + (voice ? voice : "-") + "|" + (speaker ? speaker : "-") + "|" +
         platform::ToUtf8(message));
    // The speaker's name doubles as the face, the name a later speaker animation is started with.
    // Without a speaker, face is left untouched.
    if (face && speaker) *face = speaker;
  }
  void OpenChoiceMenu(int count) override { Note("Choices " + std::to_string(count)); }
  void SetChoice(int i, const char* text) override {
    Note("Choice " + std::to_string(i) + " " + platform::ToUtf8(text));
  }
  // ---- Pictures: off until EnablePictures; then a headless renderer of
  // either depth, a 1024 x 768 screen, pictures painted on request, and
  // transitions that cut the source onto the screen.
  void EnablePictures(bool sixteen) {
    // The renderer is chosen by depth, and it must be initialised before it can create the screen
    // surface.
    if (sixteen)
      renderer = std::make_unique<Renderer16>();
    else
      renderer = std::make_unique<Renderer32>();
    const RendererDesc desc{kRendererDescSize, 0, 0, 1024, 768, sixteen ? 16 : 32, 0};
    renderer->Init(&desc);
    screen = renderer->CreateDrawSurface(SURFACE_KIND_HEAP);
    screen->Create(1024, 768);
    // Starting from black lets tests take a zero pixel to mean that nothing was drawn there.
    screen->Fill(0, nullptr);
    // The 32-bit renderer reports 24 bits per pixel, the value the anti-aliasing instruction
    // treats as full colour.
    bits = sixteen ? 16 : 24;
  }
  struct Picture {
    int32_t width, height;
    TestPictureColour colour;
  };
  void AddPicture(const std::string& name, int32_t w, int32_t h, TestPictureColour colour) {
    pictures[name] = {w, h, std::move(colour)};
  }
  // Null until EnablePictures has been called, and so is Screen.
  Renderer* PictureRenderer() override { return renderer.get(); }
  DrawSurface* Screen() override { return screen; }
  int LoadPicture(Surface* surface, const char* name) override {
    Note(std::string("Load ") + name);
    // The old contents go before the lookup, so a failed load leaves the surface destroyed and not
    // showing the previous picture.
    surface->Destroy();
    const auto it = pictures.find(name);
    // Create reports success as 0, whereas this function returns 1 for success and 0 for an
    // unknown name or a failed Create.
    if (it == pictures.end() || surface->Create(it->second.width, it->second.height) != 0) return 0;
    PaintSurface(surface, it->second.colour);
    return 1;
  }
  void Present(const SurfaceRect* rect) override {
    // The second pair is the right and bottom edge, not a size; a null rectangle is noted as all.
    Note(rect ? "Present " + std::to_string(rect->x0) + "," + std::to_string(rect->y0) + "-" +
                    std::to_string(rect->x1) + "," + std::to_string(rect->y1)
              : std::string("Present all"));
    if (screen) presented = PictureChecksum(screen);
  }
  // Records the effect number and its parameters, then copies the source in a single step whatever
  // the effect. The destination rectangle is ignored.
  int PlayEffect(DrawSurface* source, int effect, const EffectParams* p,
                 const SurfaceRect* source_rect, const SurfaceRect*) override {
    std::string note = "Transition " + std::to_string(effect);
    if (p) {
      for (int32_t v : {p->p0, p->p1, p->p2, p->p3, p->p4, p->p5, p->p6}) {
        note += ' ';
        note += std::to_string(v);
      }
      // An empty name is left out, so the note ends after the seven numbers.
      if (p->name[0]) {
        note += ' ';
        note += p->name;
      }
    }
    Note(note);
    // The request is noted even when there is nothing to copy, so tests without pictures can still
    // check it.
    if (!source || !screen) return 0;
    // Without a source rectangle the top 40 rows are kept, the strip where the status bar and menu
    // buttons are painted.
    const SurfaceRect rect = source_rect ? *source_rect : SurfaceRect{0, 40, 1024, 768};
    // The copy lands at the same coordinates it was taken from.
    screen->Blt(rect.x0, rect.y0, source, &rect);
    presented = PictureChecksum(screen);
    return 1;
  }
  void DrawStatusBar(int kind, DrawSurface* target) override {
    Note("StatusBar " + std::to_string(kind));
    // Ends at x 723, where the menu buttons begin; together the two fill the 1024-pixel top strip.
    // Each part has a flat colour of its own, so a checksum shows which were drawn.
    const SurfaceRect r{0, 0, 723, 40};
    if (target) target->Fill(0x403020, &r);
  }
  void DrawBottomPanel(int mode, DrawSurface* target, int kind) override {
    Note("Panel " + std::to_string(mode) + " " + std::to_string(kind));
    // The panel takes the lowest 152 rows, 616 to 768.
    const SurfaceRect r{0, 616, 1024, 768};
    if (target) target->Fill(0x602020, &r);
  }
  void DrawMenuButtons(DrawSurface* target, int hovered, uint8_t t0, uint8_t t1) override {
    Note("Buttons " + std::to_string(hovered) + " " + std::to_string(t0) + " " +
         std::to_string(t1));
    const SurfaceRect r{723, 0, 1024, 40};
    if (target) target->Fill(0x205050, &r);
  }
  int BitsPerPixel() override { return bits; }
  void SetFullColour(int on) override { full_colour = on; }
  void StopMouthAnimations() override { Note("StopMouth"); }
  void StopBlinkAnimations() override { Note("StopBlink all"); }
  void StopBlinkAnimation(int l) override { Note("StopBlink " + std::to_string(l)); }
  void StopFullAnimations() override { Note("StopFull"); }
  void StartBlinkTimer(int l, const char* name, Surface*, int32_t x) override {
    Note("StartBlink " + std::to_string(l) + " " + name + " " + std::to_string(x));
  }
  // This call, like the weather refresh and the music update, is only counted, which keeps it out
  // of tests that compare the whole call list.
  void ReleaseAnimationSheet(const Surface*) override { ++sheets_released; }
  void StartSpeakerAnimation(const char* face) override { Note(std::string("Speaker ") + face); }
  void RefreshWeather() override { ++weather_refreshes; }
  void UpdateBgmStream() override { ++music_services; }
  void InitMovie() override { Note("MovieInit"); }
  int PlayMovie(const char* name, const int32_t* r, int slot) override {
    return MovieNote("Movie", name, r, slot);
  }
  int PlayMovieRecorded(const char* name, const int32_t* r, int slot) override {
    return MovieNote("MovieRecorded", name, r, slot);
  }
  int PollMovie() override {
    // Each query counts, and the answer depends on the count alone: with movie_starts_after_polls
    // at 3 the first two polls give 0 and the third gives 1. Reset movie_polls before reusing the
    // fake for another movie.
    ++movie_polls;
    return movie_starts_after_polls >= 0 && movie_polls >= movie_starts_after_polls ? 1 : 0;
  }
  void SetMovieRate(int slot, int tenths) override {
    Note("MovieRate " + std::to_string(slot) + " " + std::to_string(tenths));
  }
  void ToggleMoviePause() override { Note("MoviePause"); }
  void StopMovies(int n) override { Note("MovieStop " + std::to_string(n)); }
  void CloseMovie() override { Note("MovieClose"); }
  void BeginMessagePage() override { Note("BeginPage"); }
  void FinishMessagePage(DrawSurface*) override { Note("FinishPage"); }
  void SetTextWindowMode(int m) override { Note("WindowMode " + std::to_string(m)); }
  void SetMessageFontSize(int size) override { Note("FontSize " + std::to_string(size)); }
  void SetMessageFontFace(const char* face) override { Note(std::string("FontFace ") + face); }
  void AddMessageFontFace(const char* face) override { Note(std::string("FontAdd ") + face); }

  void StartWeather(int type) override { Note("Weather " + std::to_string(type)); }
  void StopWeather() override { Note("WeatherStop"); }
  // Noted differently from StopWeather, so a test can tell a request to run out from an immediate
  // stop.
  void RequestWeatherStop() override { Note("WeatherRunOut"); }
  int LoadWeatherMask(const char* name) override {
    Note(std::string("WeatherMask ") + name);
    return 1;
  }
  void SetMepachiTime(int32_t a, int32_t b, int32_t c) override {
    Note("BlinkTiming " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
  }
  void OnFlagChanged(uint8_t tag, int n) override {
    // The tag is written as a character, directly followed by the flag number.
    Note(std::string("FlagChanged ") + char(tag) + std::to_string(n));
  }
  bool SceneWindowOpen() override { return scene_window; }
  // The ids 1211 to 1236 map to entries 0 to 25; the id must lie in that range.
  void SetSceneWindowLine(int id, const char* text) override { lines[id - 1211] = text; }

  // Calls whose text starts with prefix.
  std::vector<std::string> Calls(const std::string& prefix) const {
    std::vector<std::string> out;
    // The match is on the start of the text, so a short prefix such as Movie collects several
    // kinds of call. Arrival order is kept.
    for (const auto& c : calls)
      if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
  }

  static constexpr int kSlots = 300;
  SaveRecord record;
  std::unique_ptr<SaveRecord[]> slots;
  SystemDataPayload system;
  int system_saves = 0;
  int scene = 7;
  int mode = 1;
  int key = 0;
  int pumps = 0;
  int quit_after_pumps = -1;
  bool scene_window = false;
  std::string lines[26];
  std::vector<std::string> calls;
  std::vector<std::string> boxes;
  std::unique_ptr<Renderer> renderer;
  // Owned by renderer, and valid only while that lives.
  DrawSurface* screen = nullptr;
  std::map<std::string, Picture> pictures;
  uint64_t presented = 0;  // checksum of the screen at the last present or transition
  int bits = 24;
  // Remains -1 until SetFullColour is called.
  int full_colour = -1;
  int sheets_released = 0;
  int weather_refreshes = 0;
  int music_services = 0;
  int movie_polls = 0;
  int movie_starts_after_polls = -1;  // -1: the movie never reports playing

 private:
  void Note(const std::string& s) { calls.push_back(s); }
  int MovieNote(const char* what, const char* name, const int32_t* r, int slot) {
    // The array r holds x, y, width and height, in that order, and must not be null.
    Note(std::string(what) + " " + name + " " + std::to_string(r[0]) + "," + std::to_string(r[1]) +
         " " + std::to_string(r[2]) + "x" + std::to_string(r[3]) + " slot " + std::to_string(slot));
    return 0;
  }
  static std::string Hex(uint32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "0x%X", v);
    return b;
  }
};

// A payload made by hand: code from offset 12, the final opcode 1, an empty
// label table and the texts.
class PayloadAssembler {
 public:
  // Twelve header bytes are reserved first, so offsets in code_ are already offsets in the
  // finished payload.
  PayloadAssembler() : code_(12, 0) {}
  PayloadAssembler& Op(int b) { return U8(b); }
  PayloadAssembler& U8(int b) {
    code_.push_back(static_cast<uint8_t>(b));
    return *this;
  }
  // Little-endian, low byte first: 500 is written as F4 01.
  PayloadAssembler& U16(int v) { return U8(v & 0xFF).U8((v >> 8) & 0xFF); }
  // The 64-bit parameter accepts signed and unsigned 32-bit values alike, and only the low four
  // bytes are written: -10 becomes F6 FF FF FF.
  PayloadAssembler& I32(int64_t v) {
    for (int i = 0; i < 4; ++i) U8(static_cast<int>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF));
    return *this;
  }
  // An immediate operand is the tag A and four bytes; flag operands use another tag and a two-byte
  // number.
  PayloadAssembler& Value(int64_t v) { return U8('A').I32(v); }
  PayloadAssembler& Local(int n) { return U8('>').U16(n); }
  PayloadAssembler& Global(int n) { return U8('?').U16(n); }
  PayloadAssembler& Text(const std::string& text) {
    // Equal texts are not shared: each call adds an entry and writes its index, counted from 0,
    // into the code.
    texts_.push_back(text);
    return I32(static_cast<int64_t>(texts_.size()) - 1);
  }
  // Offset of the next byte to be written, header included, so it can be compared with the
  // instruction pointer.
  int Here() const { return static_cast<int>(code_.size()); }
  std::vector<uint8_t> Build() const {
    // Works on a copy, so the assembler can be extended and built again.
    std::vector<uint8_t> p = code_;
    p.push_back(1);
    // With no code added, opcode 1 sits at 12, the label table at 13 and the texts at 14.
    const int labels = static_cast<int>(p.size());
    p.push_back(0);
    const int texts = static_cast<int>(p.size());
    for (const auto& t : texts_) {
      p.insert(p.end(), t.begin(), t.end());
      p.push_back(0);
    }
    p.push_back(0);
    for (int i = 0; i < 4; ++i) {
      // The offsets are known only once the parts are laid out, so the header is filled in last,
      // low byte first: the label table at 0, the texts at 4. Bytes 8 to 11 stay zero.
      p[i] = static_cast<uint8_t>(labels >> (8 * i));
      p[4 + i] = static_cast<uint8_t>(texts >> (8 * i));
    }
    return p;
  }

 private:
  std::vector<uint8_t> code_;
  std::vector<std::string> texts_;
};

class VmTest : public CompilerTest {
 protected:
  void SetUp() override {
    CompilerTest::SetUp();
    vm_.SetVmHost(&vm_host_);
    // Bounds a scenario that would otherwise loop for ever and hang the test.
    vm_.SetStepLimit(100000);
  }

  // Compiles UTF-8 source, loads the result as start-up does and restarts.
  void Load(const std::string& utf8_source, int type = 0) {
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_EQ(Compile(utf8_source), 1) << Log();
    ASSERT_EQ(vm_.LoadScenario("tv2_sce", type), 1);
    vm_.Restart();
  }
  void LoadBytes(const PayloadAssembler& a) {
    const std::vector<uint8_t> p = a.Build();
    ASSERT_EQ(vm_.LoadPayload(p.data(), static_cast<int>(p.size())), 1);
    // The picture state is created once the payload is in place and before Restart, so the first
    // instruction can already use the surfaces.
    ASSERT_EQ(vm_.CreatePictureState(), 1);
    vm_.Restart();
  }
  // The surfaces belong to the host's renderer, which goes before the VM.
  void TearDown() override {
    vm_.SetVmHost(&vm_host_);
    // Runs while vm_host_ still exists, since members of this class are destroyed before those of
    // its base.
    vm_.ReleaseTables();
    CompilerTest::TearDown();
  }
  // Returns a reference, so tests can also write the flag. The number is not checked.
  int32_t& Local(int n) { return vm_host_.record.play.local_flags[n]; }
  int32_t& Global(int n) { return vm_host_.system.global_flags[n]; }
  std::string StringFlag(int n) const { return vm_host_.record.play.string_flags[n]; }

  FakeVmHost vm_host_;
  // Replaces real time during the test, so waits take no real time and can be measured exactly.
  platform::ScopedFakeClock clock_;
};
