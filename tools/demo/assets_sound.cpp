// assets_sound.cpp: the demo's sounds. Voices and effects are members of the
// sound pack voice/tv2_wave.pck (named with .eog; the voices behind a
// PzwHeader, the effects bare Ogg); music is looked for in the bgm folder as
// two-digit .eog files: 15 and 16 for the title, 17 and 18 in the story.
#include <cstdio>
#include <string>
#include <vector>

#include "base/memory_stream.h"
#include "base/pack_archive.h"
#include "demo_registry.h"
#include "demo_synth.h"
#include "ogg_vorbis_encoder.h"
#include "platform/files.h"

namespace {

using demo_synth::Instrument;
using demo_synth::Note;

// Makes the demo's voices, effects and music from nothing and writes them, encoded, under the game
// folder. AddBar and AddMelody collect notes into lists that demo_synth renders to mono PCM;
// Encode then turns the PCM into Ogg Vorbis. Voices and effects go through AddMember into one
// pack, while each tune becomes a loose file. The two registrars at the end enter both makers in
// the shared asset list before main runs, and main calls them once it has created the voice and
// bgm folders.
constexpr float kQuality = 0.3f;

// A chord bar: a bass note, a pad chord and an eighth-note piano arpeggio.
void AddBar(std::vector<Note>* notes, double beat, int root, std::initializer_list<int> chord,
            bool arpeggio) {
  // Beats count from the start of the tune, not of the bar. The bass sounds an octave under root,
  // so root 57 plays 45.
  notes->push_back({beat, 4, root - 12, 0.7, Instrument::kBass});
  for (const int n : chord) notes->push_back({beat, 4, n, 0.18, Instrument::kPad});
  if (!arpeggio) return;
  const std::vector<int> up(chord);
  // Eight half-beat steps cycle through the chord, the last four an octave up: {57, 60, 64} gives
  // 57, 60, 64, 57, 72, 76, 69, 72. The chord must not be empty here, because its size is the
  // divisor.
  for (int i = 0; i < 8; ++i)
    notes->push_back(
        {beat + 0.5 * i, 0.5, up[i % up.size()] + (i >= 4 ? 12 : 0), 0.35, Instrument::kPiano});
}

void AddMelody(std::vector<Note>* notes, double beat,
               std::initializer_list<std::pair<int, double>> line, Instrument instrument) {
  for (const auto& [midi, length] : line) {
    // A pitch of 0 is a rest: no note is added, but the beat still moves on.
    if (midi > 0) notes->push_back({beat, length, midi, 0.55, instrument});
    beat += length;
  }
}

// Title: A minor, calm.
std::vector<int16_t> TitleTune() {
  std::vector<Note> n;
  AddBar(&n, 0, 57, {57, 60, 64}, true);
  AddBar(&n, 4, 53, {53, 57, 60}, true);
  AddBar(&n, 8, 48, {55, 60, 64}, true);
  AddBar(&n, 12, 55, {55, 59, 62}, true);
  // Four bars of four beats at 76 bpm, a loop of about 12.6 seconds. The beat count has to match
  // the bars laid out above, since Tune wraps whatever passes it.
  return demo_synth::Tune(n, 16, 76);
}

// Title once half of the pictures were seen: the same hall, brighter.
std::vector<int16_t> TitleTuneLater() {
  std::vector<Note> n;
  AddBar(&n, 0, 48, {60, 64, 67}, true);
  AddBar(&n, 4, 55, {59, 62, 67}, true);
  AddBar(&n, 8, 57, {60, 64, 69}, true);
  AddBar(&n, 12, 53, {60, 65, 69}, true);
  AddMelody(&n, 0,
            {{76, 1.5},
             {74, 0.5},
             {72, 2},
             {74, 1.5},
             {79, 0.5},
             {79, 2},
             {81, 1},
             {79, 1},
             {76, 2},
             {77, 1.5},
             {76, 0.5},
             {72, 2}},
            Instrument::kBell);
  return demo_synth::Tune(n, 16, 92);
}

// Everyday scenes: F major, moving.
std::vector<int16_t> StoryTune() {
  std::vector<Note> n;
  // Roots and chords are parallel lists, one entry per bar; the loop below reads both with the
  // same index.
  const int roots[] = {53, 55, 52, 57, 53, 55, 60, 60};
  const std::initializer_list<int> chords[] = {{57, 60, 65}, {59, 62, 67}, {55, 59, 64},
                                               {57, 60, 64}, {57, 60, 65}, {59, 62, 67},
                                               {60, 64, 67}, {60, 64, 67}};
  // Only the even bars carry the arpeggio, which leaves room for the melody in the others.
  for (int bar = 0; bar < 8; ++bar) AddBar(&n, 4.0 * bar, roots[bar], chords[bar], bar % 2 == 0);
  // The last sounding note covers beats 26 to 30. Rests never lengthen the tune, as its length is
  // the 32 beats given to Tune.
  AddMelody(&n, 0, {{72, 1}, {74, 1}, {76, 2}, {74, 1}, {72, 1}, {71, 2}, {67, 1},
                    {71, 1}, {74, 2}, {72, 2}, {69, 2}, {72, 1}, {74, 1}, {76, 2},
                    {79, 2}, {77, 1}, {76, 1}, {74, 2}, {72, 4}, {0, 4}},
            Instrument::kPiano);
  return demo_synth::Tune(n, 32, 100);
}

// Night: D minor, slow pads and a few notes.
std::vector<int16_t> NightTune() {
  std::vector<Note> n;
  AddBar(&n, 0, 50, {50, 53, 57}, false);
  AddBar(&n, 4, 46, {50, 53, 58}, false);
  AddBar(&n, 8, 55, {55, 58, 62}, false);
  AddBar(&n, 12, 57, {57, 61, 64}, false);
  AddMelody(&n, 0,
            {{0, 1}, {69, 2}, {0, 1}, {70, 2}, {69, 1}, {65, 1}, {0, 1}, {67, 2}, {70, 1}, {69, 4}},
            Instrument::kBell);
  return demo_synth::Tune(n, 16, 70);
}

struct Voice {
  const char* name;  // eight characters; the last one names the speaker
  // In Hz, the centre that Babble varies around.
  double pitch;
  int syllables;
};
// Row order matters: a voice's seed is its position, so a row inserted in the middle changes the
// babble of the voices after it.
constexpr Voice kVoices[] = {
    {"wyui001a", 250, 9},  {"wyui002a", 260, 12}, {"wyui003a", 245, 7},  {"wyui004a", 270, 10},
    {"wkai001b", 140, 10}, {"wkai002b", 135, 8},  {"wkai003b", 150, 11},
};

// The rate must be the one the synth renders at, or pitch and speed shift on playback.
std::vector<uint8_t> Encode(const std::vector<int16_t>& pcm) {
  return EncodeOggVorbis(pcm, 1, demo_synth::kRate, kQuality);
}

bool AddMember(PackArchive* pack, const char* name, const std::vector<uint8_t>& bytes) {
  // An encoder that refuses its input returns no bytes, so for a bare effect this is where that
  // failure shows.
  if (bytes.empty()) return false;
  MemoryStream stream;
  if (stream.Alloc(static_cast<int>(bytes.size())) != kStreamOk) return false;
  std::copy(bytes.begin(), bytes.end(), stream.Data());
  return pack->AddStream(name, &stream, 0) == kStreamOk;
}

bool MakeSoundPack(const std::string& game_folder) {
  PackArchive pack;
  if (pack.Create(16) != kStreamOk) return false;
  uint32_t seed = 1;
  for (const Voice& v : kVoices) {
    const std::vector<int16_t> pcm = demo_synth::Babble(v.pitch, v.syllables, seed++);
    // The header wants the decoded size in bytes, two per mono sample. Nine syllables make 36162
    // samples, so wyui001a stores 72324.
    if (!AddMember(&pack, (std::string(v.name) + ".eog").c_str(),
                   WithPzwHeader(Encode(pcm), static_cast<uint32_t>(pcm.size() * 2))))
      return false;
  }
  if (!AddMember(&pack, "SE403.eog", Encode(demo_synth::Click())) ||
      !AddMember(&pack, "se_chime.eog", Encode(demo_synth::Chime())) ||
      !AddMember(&pack, "se_rain.eog", Encode(demo_synth::Rain(4.0))))
    return false;
  return pack.WriteAll((game_folder + "voice/tv2_wave.pck").c_str()) == kStreamOk;
}

bool WriteWhole(const std::string& path, const std::vector<uint8_t>& bytes) {
  // The empty test comes first, so a failed encoding leaves a file already on disk untouched.
  return !bytes.empty() && platform::WriteFileAtomic(path.c_str(), bytes.data(), bytes.size()) ==
                               platform::AtomicWriteResult::kOk;
}

bool MakeMusic(const std::string& game_folder) {
  const struct {
    const char* file;
    std::vector<int16_t> (*tune)();
  } tracks[] = {{"15.eog", TitleTune},
                {"16.eog", TitleTuneLater},
                {"17.eog", StoryTune},
                {"18.eog", NightTune}};
  // Each tune is rendered only when its turn comes. A failure stops the loop, and tracks written
  // before it stay in place.
  for (const auto& t : tracks)
    if (!WriteWhole(game_folder + "bgm/" + t.file, Encode(t.tune()))) return false;
  return true;
}

const DemoAssetRegistrar kPack{{"voice/tv2_wave.pck", MakeSoundPack}};
const DemoAssetRegistrar kMusic{{"bgm/15.eog ... 18.eog", MakeMusic}};

}  // namespace
