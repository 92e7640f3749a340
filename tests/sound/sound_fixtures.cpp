// sound_fixtures.cpp: making the sound files the tests read.
#include "sound/sound_fixtures.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

namespace sound_test {

// Builds the sound files the tests read, from samples up to finished bytes, and writes them to a
// folder of the running test. Tone makes samples and Bytes flattens them; FmtBody and Riff are the
// parts from which Wav assembles a sound file, and tests also call them directly to make malformed
// ones. EncodeOgg runs samples through the Vorbis encoder, and Pzw puts its header in front of the
// result. TempDir has to come before WriteFile, which does not create folders.
std::vector<int16_t> Tone(int frames, int channels, int rate) {
  std::vector<int16_t> out(static_cast<size_t>(frames) * channels);
  double phase = 0;
  for (int i = 0; i < frames; ++i) {
    // The pitch climbs from 220 Hz towards 880 Hz, passing 550 Hz halfway.
    const double hz = 220.0 + 660.0 * i / std::max(frames, 1);
    // The phase is added up step by step because the pitch changes; working it out from i and the
    // current pitch would not give the intended sweep.
    phase += 2 * M_PI * hz / rate;
    // Each further channel runs half a radian ahead, so swapped or merged channels show up in a
    // comparison.
    for (int c = 0; c < channels; ++c)
      out[static_cast<size_t>(i) * channels + c] =
          static_cast<int16_t>(12000 * std::sin(phase + c * 0.5));
  }
  return out;
}

std::vector<uint8_t> Bytes(const std::vector<int16_t>& samples) {
  std::vector<uint8_t> out(samples.size() * 2);
  std::memcpy(out.data(), samples.data(), out.size());
  return out;
}

namespace {
void PutU32(std::vector<uint8_t>* v, uint32_t x) {
  // Lowest byte first, as RIFF needs on any host: 0x01020304 is stored as 04 03 02 01.
  for (int i = 0; i < 4; ++i) v->push_back(static_cast<uint8_t>(x >> (8 * i)));
}
void PutU16(std::vector<uint8_t>* v, uint16_t x) {
  v->push_back(static_cast<uint8_t>(x));
  v->push_back(static_cast<uint8_t>(x >> 8));
}
}  // namespace

std::vector<uint8_t> Riff(const std::vector<Chunk>& chunks) {
  std::vector<uint8_t> body = {'W', 'A', 'V', 'E'};
  // Chunks are written as given, with no pad byte added after an odd body. A test that wants one
  // puts it in the body and sets the size: four bytes stored with a size of 3.
  for (const auto& c : chunks) {
    body.insert(body.end(), c.id.begin(), c.id.end());
    PutU32(&body,
           c.size < 0 ? static_cast<uint32_t>(c.body.size()) : static_cast<uint32_t>(c.size));
    body.insert(body.end(), c.body.begin(), c.body.end());
  }
  std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
  // Counts the bytes really present, so a data chunk that claims 100000 bytes does not change the
  // outer size.
  PutU32(&out, static_cast<uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// The values are written unchecked into 16 bytes. Byte rate and alignment are separate arguments,
// so a test can make them contradict the rest, such as a byte rate of 0.
std::vector<uint8_t> FmtBody(int tag, int channels, int rate, int avg, int align, int bits) {
  std::vector<uint8_t> b;
  PutU16(&b, static_cast<uint16_t>(tag));
  PutU16(&b, static_cast<uint16_t>(channels));
  PutU32(&b, static_cast<uint32_t>(rate));
  PutU32(&b, static_cast<uint32_t>(avg));
  PutU16(&b, static_cast<uint16_t>(align));
  PutU16(&b, static_cast<uint16_t>(bits));
  return b;
}

std::vector<uint8_t> Wav(int channels, int rate, int bits, const std::vector<uint8_t>& pcm) {
  // Stereo 16-bit gives 2 * 16 / 8 = 4 bytes per frame, and 4 * 44100 makes a byte rate of 176400.
  const int align = channels * bits / 8;
  return Riff({{"fmt ", FmtBody(1, channels, rate, align * rate, align, bits)}, {"data", pcm}});
}

std::vector<uint8_t> EncodeOgg(const std::vector<int16_t>& samples, int channels, int rate,
                               bool headers_only) {
  std::vector<uint8_t> out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, rate, 0.4f) != 0) return out;
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 1234);
  ogg_packet h, hc, hcode;
  // The three header packets have to enter the stream before any audio, in this order.
  vorbis_analysis_headerout(&vd, &vc, &h, &hc, &hcode);
  ogg_stream_packetin(&os, &h);
  ogg_stream_packetin(&os, &hc);
  ogg_stream_packetin(&os, &hcode);
  ogg_page og;
  // Copies the page at once, because og points into memory owned by the Ogg stream that the next
  // call may reuse.
  auto append = [&] {
    out.insert(out.end(), og.header, og.header + og.header_len);
    out.insert(out.end(), og.body, og.body + og.body_len);
  };
  while (ogg_stream_flush(&os, &og)) append();
  // The headers were flushed rather than paged out, so audio starts on a page of its own, as
  // Vorbis in Ogg requires.
  if (!headers_only) {
    const int frames = static_cast<int>(samples.size()) / channels;
    // Takes finished blocks from the encoder, turns them into packets and appends pages as they
    // fill. It runs after each batch of samples so that little piles up inside the encoder.
    auto drain = [&] {
      while (vorbis_analysis_blockout(&vd, &vb) == 1) {
        vorbis_analysis(&vb, nullptr);
        vorbis_bitrate_addblock(&vb);
        ogg_packet op;
        while (vorbis_bitrate_flushpacket(&vd, &op)) {
          ogg_stream_packetin(&os, &op);
          while (ogg_stream_pageout(&os, &og)) append();
        }
      }
    };
    // 30000 frames go in as 29 batches of 1024 and a last one of 304.
    for (int at = 0; at < frames; at += 1024) {
      const int n = std::min(1024, frames - at);
      float** buf = vorbis_analysis_buffer(&vd, n);
      for (int i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c)
          buf[c][i] = samples[static_cast<size_t>(at + i) * channels + c] / 32768.0f;
      vorbis_analysis_wrote(&vd, n);
      drain();
    }
    // Zero samples tells the encoder that the input has ended. The drain after it collects the
    // last packets, and the flush writes out the page that is still part full.
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &og)) append();
  }
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  // The info goes last, since the encoder state cleared above it refers to it.
  vorbis_info_clear(&vi);
  return out;
}

// The header is 8 bytes: four of magic and four of size. The declared size is not compared with
// the stream, so tests can make it too small, too large or absurd.
std::vector<uint8_t> Pzw(const std::vector<uint8_t>& ogg, uint32_t declared) {
  std::vector<uint8_t> out = {'P', 'Z', 'W', 0};
  PutU32(&out, declared);
  out.insert(out.end(), ogg.begin(), ogg.end());
  return out;
}

std::string TempDir(const std::string& name) {
  // One folder per test: CTest runs the tests of this binary side by side.
  std::string test = "no_test";
  // There is no current test outside a running one, and the folder is then called no_test.
  if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
    test = std::string(info->test_suite_name()) + "." + info->name();
  const std::filesystem::path dir =
      std::filesystem::path(QUILVE_BUILD_DIR) / "sound_test" / test / name;
  // Clears what an earlier run left. A second call with the same name in one test also deletes the
  // files written since the first.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

std::string WriteFile(const std::string& dir, const std::string& name,
                      const std::vector<uint8_t>& bytes) {
  const std::string path = dir + "/" + name;
  // Binary mode keeps the bytes as they are, and an existing file is replaced. The stream closes
  // on return, so the caller can open the path at once.
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

}  // namespace sound_test
