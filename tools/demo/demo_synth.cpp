// demo_synth.cpp: additive instruments, a two-formant voice and filtered noise.
#include "demo_synth.h"

#include <algorithm>
#include <cmath>

namespace demo_synth {

namespace {

// Renders every sound as a sum of doubles in a mix buffer, which ToPcm scales to 16-bit samples as
// the last step. Tune and Chime build notes from Frequency, Envelope and Wave; Babble sends a saw
// wave through two resonators; Rain filters noise. Random numbers come from a state held by the
// caller, so the same arguments give the same sound on each run.
constexpr double kPi = 3.14159265358979323846;

// Twelve steps double the frequency, counted from note 69 at 440 Hz; note 57 gives 220.
double Frequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Amplitude of an instrument t seconds into a note of the given length.
double Envelope(Instrument in, double t, double length) {
  switch (in) {
    // A short linear attack avoids a click at the start. The release factor is 1 at t == length,
    // so the level does not jump when the note ends.
    case Instrument::kPiano:
      return std::min(1.0, t / 0.01) * std::exp(-3.0 * t) *
             (t < length ? 1.0 : std::exp(-12.0 * (t - length)));
    // The bell ignores length and simply rings out, which lets Chime pass 0.
    case Instrument::kBell: return std::min(1.0, t / 0.005) * std::exp(-2.0 * t);
    case Instrument::kBass:
      return std::min(1.0, t / 0.02) * (t < length ? 1.0 : std::exp(-20.0 * (t - length))) *
             std::exp(-0.8 * t);
    case Instrument::kPad:
      return std::min(1.0, t / 0.4) * (t < length ? 1.0 : std::exp(-4.0 * (t - length)));
  }
  return 0;
}

double Wave(Instrument in, double phase) {
  switch (in) {
    case Instrument::kPiano:
      return std::sin(phase) + 0.35 * std::sin(2 * phase) + 0.12 * std::sin(3 * phase);
    // Overtones at 2.76 and 5.4 times the pitch are not harmonics, and that makes the tone
    // metallic.
    case Instrument::kBell:
      return std::sin(phase) + 0.5 * std::sin(2.76 * phase) + 0.25 * std::sin(5.4 * phase);
    case Instrument::kBass: return std::sin(phase) + 0.2 * std::sin(2 * phase);
    // The second sine is slightly sharp and drifts against the first: at 220 Hz they beat about
    // every 1.5 seconds.
    case Instrument::kPad:
      return std::sin(phase) + 0.3 * std::sin(phase * 1.003) + 0.15 * std::sin(3 * phase);
  }
  return 0;
}

// How long an instrument rings after its note ends.
double Tail(Instrument in) {
  // Long enough for the release to fade before the note is cut: a pad is below one percent of its
  // level after 1.2 seconds.
  return in == Instrument::kPad ? 1.2 : in == Instrument::kBell ? 2.0 : 0.6;
}

std::vector<int16_t> ToPcm(const std::vector<double>& mix, double peak_wanted) {
  // The tiny starting value keeps silence from dividing by zero.
  double peak = 1e-9;
  for (double v : mix) peak = std::max(peak, std::fabs(v));
  std::vector<int16_t> out(mix.size());
  // Loudness is therefore relative: with a peak of 2.5 and 20000 wanted, 0.5 becomes 4000.
  // peak_wanted must stay within 32767.
  for (size_t i = 0; i < mix.size(); ++i)
    out[i] = static_cast<int16_t>(std::lround(mix[i] / peak * peak_wanted));
  return out;
}

// A simple resonator: a two-pole band-pass at f with bandwidth bw.
struct Resonator {
  // Tune changes the coefficients but leaves y1 and y2 alone, so a vowel change carries on from
  // the current output instead of restarting.
  double a1 = 0, a2 = 0, gain = 0, y1 = 0, y2 = 0;
  void Tune(double f, double bw) {
    // A positive bandwidth keeps r below 1, without which the feedback would not die away.
    const double r = std::exp(-kPi * bw / kRate);
    a1 = 2 * r * std::cos(2 * kPi * f / kRate);
    a2 = -r * r;
    gain = 1 - r;
  }
  double Step(double x) {
    const double y = gain * x + a1 * y1 + a2 * y2;
    y2 = y1;
    y1 = y;
    return y;
  }
};

uint32_t NextRandom(uint32_t* x) {
  *x = *x * 214013u + 2531011u;
  // Takes the higher bits, as the low ones of such a generator repeat quickly. The result is 0 to
  // 32767.
  return (*x >> 16) & 0x7FFF;
}

}  // namespace

std::vector<int16_t> Tune(const std::vector<Note>& notes, double beats, double bpm) {
  const double seconds_per_beat = 60.0 / bpm;
  const size_t total = static_cast<size_t>(beats * seconds_per_beat * kRate);
  std::vector<double> mix(total, 0.0);
  for (const Note& n : notes) {
    const double length = n.length * seconds_per_beat;
    const size_t start = static_cast<size_t>(n.beat * seconds_per_beat * kRate);
    const size_t span = static_cast<size_t>((length + Tail(n.instrument)) * kRate);
    const double step = 2 * kPi * Frequency(n.midi) / kRate;
    for (size_t i = 0; i < span; ++i) {
      const double t = static_cast<double>(i) / kRate;
      // Adding lets notes overlap, and the remainder puts a late tail at the start of the loop.
      // total must not be 0.
      mix[(start + i) % total] +=
          n.loudness * Envelope(n.instrument, t, length) * Wave(n.instrument, step * i);
    }
  }
  return ToPcm(mix, 20000);
}

std::vector<int16_t> Babble(double pitch_hz, int syllables, uint32_t seed) {
  // Formants of a, i, u, e, o.
  constexpr double kF1[] = {800, 300, 350, 500, 500};
  constexpr double kF2[] = {1200, 2300, 1300, 1900, 900};
  constexpr double kSyllable = 0.16;
  const size_t per = static_cast<size_t>(kSyllable * kRate);
  // A fifth of a second of silence follows the last syllable.
  std::vector<double> mix(per * syllables + kRate / 5, 0.0);
  Resonator r1, r2;
  double phase = 0;
  uint32_t x = seed;
  // Pitch falls from 1.1 to 0.85 times the base, so 250 Hz runs from 275 to 212.5 before a small
  // random factor. A single syllable stays at 1.1.
  for (int s = 0; s < syllables; ++s) {
    const int v = static_cast<int>(NextRandom(&x) % 5);
    r1.Tune(kF1[v], 90);
    r2.Tune(kF2[v], 120);
    // The line falls towards its end, as speech does.
    const double pitch = pitch_hz * (1.1 - 0.25 * s / std::max(1, syllables - 1)) *
                         (0.95 + 0.1 * (NextRandom(&x) % 8) / 8);
    for (size_t i = 0; i < per; ++i) {
      const double t = static_cast<double>(i) / per;
      // Phase counts cycles, kept in 0 to 1, and runs on across syllables so that the saw has no
      // break between them.
      phase += pitch / kRate;
      phase -= std::floor(phase);
      const double source = 2 * phase - 1;  // a saw: every harmonic
      // The swell reaches zero at about 77% of the syllable, and the rest is a gap before the next
      // one.
      const double shape = std::sin(kPi * std::min(1.0, t * 1.3));
      mix[per * s + i] = shape * (r1.Step(source) + 0.6 * r2.Step(source));
    }
  }
  return ToPcm(mix, 14000);
}

std::vector<int16_t> Click() {
  std::vector<double> mix(kRate / 16);
  for (size_t i = 0; i < mix.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    mix[i] =
        std::exp(-60 * t) * (std::sin(2 * kPi * 1760 * t) + 0.4 * std::sin(2 * kPi * 3520 * t));
  }
  return ToPcm(mix, 12000);
}

std::vector<int16_t> Chime() {
  std::vector<Note> notes = {{0, 0.5, 84, 1.0, Instrument::kBell},
                             {0.5, 0.5, 79, 0.8, Instrument::kBell},
                             {1.0, 1.0, 76, 0.7, Instrument::kBell}};
  std::vector<double> mix(static_cast<size_t>(3.0 * kRate), 0.0);
  for (const Note& n : notes) {
    // Half a second per beat puts the notes at 0, 0.25 and 0.5 seconds.
    const size_t start = static_cast<size_t>(n.beat * 0.5 * kRate);
    const double step = 2 * kPi * Frequency(n.midi) / kRate;
    // This sound does not loop, so a note stops at the end of the buffer instead of wrapping.
    for (size_t i = 0; start + i < mix.size(); ++i)
      mix[start + i] += n.loudness * Envelope(n.instrument, static_cast<double>(i) / kRate, 0) *
                        Wave(n.instrument, step * i);
  }
  return ToPcm(mix, 16000);
}

std::vector<int16_t> Rain(double seconds) {
  std::vector<double> mix(static_cast<size_t>(seconds * kRate));
  uint32_t x = 7;
  double low = 0;
  for (double& v : mix) {
    const double white = NextRandom(&x) / 16384.0 - 1.0;
    // low follows the slow part of the noise; subtracting it leaves the hiss.
    low += 0.2 * (white - low);
    v = white - low;                          // the hiss above a low rumble
    // One sample in 900 on average makes about 24 drops a second. They stand above the hiss and so
    // set the peak that ToPcm scales by.
    if (NextRandom(&x) % 900 == 0) v += 3.0;  // a drop
  }
  return ToPcm(mix, 5000);
}

}  // namespace demo_synth
