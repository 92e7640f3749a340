// movie_player.cpp: the ten slots and the rules of starting, looping and
// stopping movies in them.
#include "sound/movie_player.h"

#include <cstring>

#include "platform/present.h"

MoviePlayer::~MoviePlayer() { Shutdown(1); }

int32_t MoviePlayer::Init(platform::WindowHandle owner) {
  if (com_ready_) return 0;
  owner_ = owner;
  if (CreateGraphs() != MOVIE_S_OK) {
    Shutdown(1);
    return 1;
  }
  com_ready_ = 1;
  return 0;
}

int32_t MoviePlayer::CreateGraphs() {
  for (MovieSlot& s : slots_) {
    if (s.graph) continue;
    s.graph = factory_ ? factory_() : platform::CreateMovie(mixer_);
    if (!s.graph) return MOVIE_E_FAIL;
  }
  return MOVIE_S_OK;
}

// Opens, places and starts a movie on a slot; the slot must be free of one.
int32_t MoviePlayer::Start(int slot, const char* name, int left, int top, int width, int height) {
  if (!name || std::strlen(name) >= static_cast<size_t>(kMovieNameLimit)) return MOVIE_E_INVALIDARG;
  platform::Movie& graph = *slots_[slot].graph;
  int32_t r = graph.Open(name);
  if (r != MOVIE_S_OK) return r;
  graph.Place(owner_, left, top, width, height);
  graph.SetVisible(true);
  if ((r = graph.Pause()) != MOVIE_S_OK || (r = graph.Run()) != MOVIE_S_OK) return r;
  playing_ = 1;
  slots_[slot].opened = 1;
  return MOVIE_S_OK;
}

int32_t MoviePlayer::Play(const char* name, int /*full_screen*/) {
  if (!slots_[0].graph) return MOVIE_E_FAIL;
  if (playing_) {
    Stop(0);
    return MOVIE_E_FAIL;  // the caller may try again
  }
  // Full screen or not, the movie fills the window's picture; the window
  // itself is what goes full screen.
  int width = platform::kClientWidth, height = platform::kClientHeight;
  if (!platform::WindowImage(owner_, &width, &height)) {
    width = platform::kClientWidth;
    height = platform::kClientHeight;
  }
  return Start(0, name, 0, 0, width, height);
}

int32_t MoviePlayer::PlayInRect(const char* name, const int32_t* rect, int slot) {
  if (!ValidSlot(slot) || !rect) return MOVIE_E_INVALIDARG;
  if (!slots_[slot].graph) return MOVIE_E_FAIL;
  // A slot that holds a movie gives it up through a stop, playing flag and
  // all (the new one may fail to open), but keeps the loop flag its caller
  // has just set.
  if (slots_[slot].opened && slots_[slot].graph->IsOpen()) {
    const uint8_t loop = loop_;
    Stop(slot);
    loop_ = loop;
  }
  return Start(slot, name, rect[0], rect[1], rect[2], rect[3]);
}

int MoviePlayer::Poll() {
  if (!slots_[0].graph) return 0;
  for (int i = 0; i < MOVIE_SLOT_COUNT; ++i) {
    MovieSlot& s = slots_[i];
    if (!s.opened || !s.graph) continue;
    // A caller that polls without pumping messages still sees the movie move.
    s.graph->Service();
    int code = 0;
    if (!s.graph->TakeEvent(&code) || code != platform::kMovieEventComplete) continue;
    // A movie that cannot start again ends like one that does not loop.
    if (!loop_ || s.graph->SeekToStart() != MOVIE_S_OK) Stop(i);
  }
  return playing_;
}

void MoviePlayer::Stop(int slot) {
  if (!ValidSlot(slot) || !slots_[slot].graph) return;
  if (slots_[slot].opened) {
    slots_[slot].graph->SetVisible(false);
    slots_[slot].graph->Stop();
    playing_ = 0;
  }
  loop_ = 0;
}

int MoviePlayer::SetVolume(int32_t volume, int slot) {
  if (volume > 0 || volume < -10000) return 0;
  if (slot == -1) {
    for (MovieSlot& s : slots_)
      if (s.opened && s.graph && s.graph->SetVolume(volume) != MOVIE_S_OK) return 0;
    return 1;
  }
  if (!ValidSlot(slot)) return 0;
  if (slots_[slot].opened && slots_[slot].graph) slots_[slot].graph->SetVolume(volume);
  return 1;
}

void MoviePlayer::SetRate(double rate, int slot) {
  if (ValidSlot(slot) && slots_[slot].opened && slots_[slot].graph)
    slots_[slot].graph->SetRate(rate);
}

int32_t MoviePlayer::Pause(int slot) {
  if (!ValidSlot(slot)) return MOVIE_E_INVALIDARG;
  return slots_[slot].graph ? slots_[slot].graph->Pause() : MOVIE_E_FAIL;
}

int32_t MoviePlayer::Run(int slot) {
  if (!ValidSlot(slot)) return MOVIE_E_INVALIDARG;
  return slots_[slot].graph ? slots_[slot].graph->Run() : MOVIE_E_FAIL;
}

void MoviePlayer::HideAll(int detach) {
  for (MovieSlot& s : slots_) {
    if (!s.graph) continue;
    s.graph->SetVisible(false);
    if (detach == 1) s.graph->Place(0, 0, 0, 0, 0);
  }
}

void MoviePlayer::ReleaseAll() {
  for (MovieSlot& s : slots_) {
    s.graph.reset();
    s.opened = 0;
  }
}

void MoviePlayer::Shutdown(int detach) {
  HideAll(detach);
  ReleaseAll();
  com_ready_ = 0;
  // Nothing plays once every graph is gone; a flag left set would make the
  // next Play after Init fail.
  playing_ = 0;
  loop_ = 0;
}
