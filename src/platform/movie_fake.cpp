// movie_fake.cpp: the headless twin of the movie: a clip of one colour and a
// set length on the engine's clock, with every call written to a log.
#include <algorithm>
#include <string>

#include "platform/files.h"
#include "platform/movie_base.h"

namespace platform {

namespace {

// Stands in for a real movie by supplying MovieBase's media hooks from two flags and a duration,
// with no decoding. Open only needs a file that exists and is not empty; after that the first
// MediaAdvance before the duration shows the single picture, and media time alone decides the end.
// The public calls that change playback leave a line in the caller's log. With a null log nothing
// is recorded and the clip is black and 1000 ms long.
class FakeMovie final : public MovieBase {
 public:
  explicit FakeMovie(FakeMovieLog* log) : log_(log) {}
  ~FakeMovie() override { Close(); }

  int32_t Open(const char* path) override {
    Close();
    // Noted before the file is checked, so failed opens appear in the log too, after the "Close"
    // of a movie that was still open.
    Note(std::string("Open ") + (path ? path : ""));
    FileHandle* f = path && *path ? OpenFile(path, OpenMode::kReadExisting) : nullptr;
    if (!f) return kMovieNotFound;
    const int64_t size = FileSize(f);
    CloseFile(f);
    // An empty file counts as an unknown type, while a null or empty path counts as not found.
    if (size <= 0) return kMovieUnknownType;
    open_ = true;
    drawn_ = false;
    ResetPlayback();
    return kMovieOk;
  }

  void Close() override {
    // Closing a movie that is not open adds no line, so the destructor can call this freely.
    if (open_) Note("Close");
    Detach();
    open_ = false;
  }

  bool IsOpen() const override { return open_; }

  void Place(WindowHandle window, int left, int top, int width, int height) override {
    Note("Place " + std::to_string(window) + " " + std::to_string(left) + " " +
         std::to_string(top) + " " + std::to_string(width) + " " + std::to_string(height));
    MovieBase::Place(window, left, top, width, height);
  }
  void SetVisible(bool visible) override {
    Note(visible ? "Show" : "Hide");
    MovieBase::SetVisible(visible);
  }
  // The base call is evaluated as an argument, so the line is added after it returns; Place and
  // SetVisible note first.
  int32_t Run() override { return Noted("Run", MovieBase::Run()); }
  int32_t Pause() override { return Noted("Pause", MovieBase::Pause()); }
  int32_t Stop() override { return Noted("Stop", MovieBase::Stop()); }
  int32_t SeekToStart() override { return Noted("Seek", MovieBase::SeekToStart()); }
  int32_t SetRate(double rate) override {
    // std::to_string writes six decimals, so a rate of 1.5 is logged as "Rate 1.500000".
    return Noted("Rate " + std::to_string(rate), MovieBase::SetRate(rate));
  }
  int32_t SetVolume(int32_t volume) override {
    return Noted("Volume " + std::to_string(volume), MovieBase::SetVolume(volume));
  }

 protected:
  bool HasMedia() const override { return open_; }

  bool MediaAdvance(int64_t ms, uint32_t* frame, int width, int height) override {
    if (drawn_ || ms >= Duration()) return false;
    // Set even when `frame` is null: the picture is then current and a later MediaRedraw can paint
    // it, though this call returns false.
    drawn_ = true;
    return MediaRedraw(frame, width, height);
  }

  bool MediaRedraw(uint32_t* frame, int width, int height) override {
    if (!frame || !drawn_) return false;
    std::fill_n(frame, static_cast<size_t>(width) * static_cast<size_t>(height),
                log_ ? log_->colour : 0u);
    return true;
  }

  bool MediaEnded(int64_t ms) override { return ms >= Duration(); }
  int64_t MediaNextMs() override { return -1; }
  int32_t MediaRewind() override {
    // Makes the picture count as new again for the next MediaAdvance.
    drawn_ = false;
    return kMovieOk;
  }

 private:
  // Read from the log at each call, so a change to duration_ms takes effect during playback.
  int64_t Duration() const { return log_ ? log_->duration_ms : 1000; }
  void Note(const std::string& call) {
    if (log_) log_->calls.push_back(call);
  }
  int32_t Noted(const std::string& call, int32_t result) {
    Note(call);
    return result;
  }

  // Not owned; it has to outlive the movie, whose destructor may still note "Close".
  FakeMovieLog* log_;
  bool open_ = false;
  bool drawn_ = false;
};

}  // namespace

std::unique_ptr<Movie> CreateFakeMovie(FakeMovieLog* log) {
  return std::make_unique<FakeMovie>(log);
}

}  // namespace platform
