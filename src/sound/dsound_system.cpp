// dsound_system.cpp: the channel table and the operations on it.
#include "sound/dsound_system.h"

#include <algorithm>
#include <new>

#include "sound/sound_message.h"
#include "sound/sound_stream.h"

namespace {
// Keeps a table of sound channels and routes each operation to one of them by handle, whose high
// half is the table index and whose low half is a copy of the sound. Init has to succeed first: it
// obtains the device, sizes the table and opens the wave pack. A sound is then created in a free
// slot, given its buffer by PrepareBuffer, which also makes the handle, and played through that
// handle. LoadSoundAt does all of this for a slot chosen by the caller. Operations on a handle
// without a channel do nothing or return a neutral value.
constexpr const char* kBoxCaption = "MESSAGE";
// The highest index is then 0xFFFF, which still fits in 16 bits.
constexpr int kMaxChannels = 0x10000;  // an index must fit the handle's high half
}  // namespace

// Shutdown comes first because the channels were given pointers to wave_pack_ and have to be gone
// before it closes.
DSoundSystem::~DSoundSystem() {
  Shutdown();
  wave_pack_.Close();
}

// Must come before Init, which opens a device itself only when none is set. After a successful
// Init the passed device is destroyed on return and the current one stays.
void DSoundSystem::UseDevice(std::unique_ptr<platform::AudioDevice> device) {
  if (!initialised_) device_ = std::move(device);
}

// For example, 0x00050002 gives index 5 and copy 2. Either output may be null when the caller
// needs only the other half.
void DSoundSystem::SplitHandle(SoundHandle handle, int* index, int* copy) {
  if (index) *index = static_cast<int>(handle >> 16);
  if (copy) *copy = static_cast<int>(handle & 0xFFFF);
}

// The one bounds check behind the handle operations. Null means there is no table, the index is
// outside it or the slot is empty.
SoundBuffer* DSoundSystem::ChannelAt(int index) const {
  if (!table_ || index < 0 || index >= static_cast<int>(channels_.size())) return nullptr;
  return channels_[index].get();
}

SoundBuffer* DSoundSystem::Channel(SoundHandle handle, int* copy) const {
  int index = 0;
  SplitHandle(handle, &index, copy);
  return ChannelAt(index);
}

// Runs fn on the handle's channel and copy, or does nothing when there is no channel. The copy
// number is passed on as it stands in the handle.
template <class Fn>
void DSoundSystem::WithChannel(SoundHandle handle, Fn fn) const {
  int copy = 0;
  if (SoundBuffer* c = Channel(handle, &copy)) fn(*c, copy);
}

// Only judges the format. Nothing is allocated or stored, so the arguments have no effect on the
// mix.
int32_t DSoundSystem::CreatePrimaryBuffer(int channels, int rate, int bits) {
  if (!device_) return SOUND_CO_E_NOTINITIALIZED;
  // The mix is always 44.1 kHz stereo 16-bit; the asked format must be one the
  // mixer could have produced.
  const platform::AudioFormat f{channels, rate, bits};
  return f.IsValid() ? SOUND_S_OK : SOUND_E_FAIL;
}

int32_t DSoundSystem::Init(platform::WindowHandle window, const char* pack_path, int use_3d,
                           int channel_count, int /*cooperative_level*/, int channels, int rate,
                           int bits) {
  // A second call after success changes nothing, whatever its arguments. New settings need
  // Shutdown first.
  if (initialised_) return 0;
  use_3d_ = use_3d;
  window_ = window;
  if (!device_) device_ = platform::OpenAudioDevice();
  if (!device_) return SOUND_E_NODEVICE;  // no output: the game runs silently
  // The device belongs to a window; a handle that names none is refused.
  if (window != 0 && !platform::IsWindow(window)) {
    ShowSoundMessage("DS CooperativeLevl Set FALSE", kBoxCaption);
    return SOUND_E_INVALIDARG;
  }
  if (CreatePrimaryBuffer(channels, rate, bits) != SOUND_S_OK) {
    ShowSoundMessage("PRIMARY BUFFER CREATE FAILED!", kBoxCaption);
    return SOUND_E_FAIL;
  }
  if (channel_count <= 0 || channel_count > kMaxChannels) {
    ShowSoundMessage("MEMORY GET FAILED", kBoxCaption);
    return SOUND_E_FAIL;
  }
  try {
    channels_.clear();
    // Slots start out null, which is what marks them as free. A channel object is made only when a
    // sound is created or loaded into a slot.
    channels_.resize(static_cast<size_t>(channel_count));
  } catch (const std::bad_alloc&) {
    ShowSoundMessage("MEMORY GET FAILED", kBoxCaption);
    return SOUND_E_FAIL;
  }
  channel_count_ = channel_count;
  table_ = true;
  if (pack_path && *pack_path) {
    wave_pack_.Open(pack_path);  // a missing pack only means every sound is a file
    // Channels receive the address of this string, not a copy. It is set whether or not the pack
    // opened.
    pack_path_ = String(pack_path);
  }
  // With use_3d 1, Init ends here. initialised_ stays 0, so a later Init is not turned away at the
  // top and builds the table anew.
  if (use_3d_ == 1 && Create3DListener() != 1) {
    ShowSoundMessage("DS 3D LISTENER FALSE", kBoxCaption);
    return SOUND_E_FAIL;
  }
  initialised_ = 1;
  return SOUND_S_OK;
}

int DSoundSystem::Create3DListener() {
  // The mixer has no 3D listener, so this fails as a device without one would.
  return 0;
}

void DSoundSystem::Shutdown() {
  if (table_) {
    // Channels go before the device, since their buffers were created with Mixer().
    for (auto& c : channels_) {
      if (c) c->Release();
      c.reset();
    }
    channels_.clear();
    table_ = false;
  }
  listener_ = false;
  device_.reset();
  // Lets Init run again. It will open a new device unless UseDevice supplies one first. The wave
  // pack stays open until the destructor.
  initialised_ = 0;
}

int DSoundSystem::FindFreeChannel() const {
  // channel_count_ keeps its value after Shutdown, so table_ has to be tested before the slots are
  // read.
  if (!table_) return -1;
  // Slots below FIRST_FREE_CHANNEL are never handed out here. They are filled by number through
  // LoadSoundAt.
  for (int i = FIRST_FREE_CHANNEL; i < channel_count_; ++i)
    if (!channels_[i]) return i;
  return -1;
}

// Shared end of the Create methods. It returns the slot index, or -1 when the table is full or the
// allocation gave null; a channel that finds no slot is freed on return. Attach comes before the
// caller's Load, Open or MakeBlank, so the channel already knows the pack and path by then.
template <class T>
int DSoundSystem::PutNewChannel(std::unique_ptr<T> channel) {
  const int index = FindFreeChannel();
  if (index < 0 || !channel) return -1;
  channel->Attach(&wave_pack_, &pack_path_, use_3d_, window_);
  channels_[index] = std::move(channel);
  return index;
}

// Creates the channel's buffer and packs index and copy into a handle: index 30 and copy 2 give
// 0x001E0002. Returns 0 when refused or when the slot is empty.
SoundHandle DSoundSystem::PrepareBuffer(int index) {
  if (Refused() || index < 0) return 0;
  SoundBuffer* c = ChannelAt(index);
  if (!c) return 0;
  const int copy = c->CreateDsBuffer(Mixer());
  return static_cast<SoundHandle>(index) << 16 | (static_cast<uint32_t>(copy) & 0xFFFF);
}

// Returns a table index, not a handle; PrepareBuffer turns it into one. The index comes back
// regardless of how Load went.
int DSoundSystem::CreateSound(const char* name, int copies) {
  if (Refused() || copies < 1 || copies > MAX_SOUND_COPIES) return -1;
  const int index = PutNewChannel(std::unique_ptr<SoundBuffer>(new (std::nothrow) SoundBuffer));
  if (index >= 0) channels_[index]->Load(name, copies);
  return index;
}

int DSoundSystem::CreateStream(const char* name) {
  if (Refused()) return -1;
  const int index = PutNewChannel(std::unique_ptr<SoundStream>(new (std::nothrow) SoundStream));
  if (index >= 0) channels_[index]->Open(name);
  return index;
}

int DSoundSystem::CreateBlankSound(int channels, int rate, int bits) {
  if (Refused()) return -1;
  const int index = PutNewChannel(std::unique_ptr<SoundBuffer>(new (std::nothrow) SoundBuffer));
  if (index >= 0) channels_[index]->MakeBlank(channels, rate, bits);
  return index;
}

// Replaces whatever the slot holds with one copy of the named sound, ready to play, so its handle
// is the index shifted left by 16. A refused call returns 1, like a successful load. 0 means a bad
// index, no memory or no buffer.
int DSoundSystem::LoadSoundAt(int index, const char* name) {
  if (Refused()) return 1;
  if (!table_ || index < 0 || index >= channel_count_) return 0;
  if (!channels_[index]) {
    auto c = std::unique_ptr<SoundBuffer>(new (std::nothrow) SoundBuffer);
    if (!c) return 0;
    c->Attach(&wave_pack_, &pack_path_, use_3d_, window_);
    channels_[index] = std::move(c);
  }
  SoundBuffer* c = channels_[index].get();
  // An existing channel object is reused: it is silenced and emptied before the new sound goes in.
  // A channel made just above takes the same path.
  c->Stop(0);
  c->Release();
  c->Load(name, 1);
  return c->CreateDsBuffer(Mixer()) != -1 ? 1 : 0;
}

int DSoundSystem::LoadSound(SoundHandle handle, const char* name) {
  int index = 0;
  SplitHandle(handle, &index, nullptr);
  return LoadSoundAt(index, name);
}

void DSoundSystem::Play(SoundHandle handle) {
  if (!Refused()) WithChannel(handle, [&](SoundBuffer& c, int copy) { c.Play(copy); });
}

void DSoundSystem::PlayLoop(SoundHandle handle, int loop_start) {
  if (!Refused())
    WithChannel(handle, [&](SoundBuffer& c, int copy) { c.PlayLooping(copy, loop_start); });
}

void DSoundSystem::PlayLoopFrom(SoundHandle handle, int ms) {
  if (!Refused()) WithChannel(handle, [&](SoundBuffer& c, int copy) { c.PlayLoopFrom(copy, ms); });
}

void DSoundSystem::Stop(SoundHandle handle) {
  if (!Refused()) WithChannel(handle, [&](SoundBuffer& c, int copy) { c.Stop(copy); });
}

int DSoundSystem::IsPlaying(SoundHandle handle) {
  int copy = 0;
  SoundBuffer* c = Channel(handle, &copy);
  return c ? c->IsPlaying(copy) : 0;
}

int DSoundSystem::GetDurationMs(SoundHandle handle) {
  SoundBuffer* c = Channel(handle, nullptr);
  return c ? c->GetDurationMs() : 0;
}

// Any value stops what is playing, including one that turns sound back on. StopAllPlaying calls
// the channels directly, so it does not depend on Refused as Stop does.
void DSoundSystem::SetDisabled(int flag) {
  disabled_ = flag;
  StopAllPlaying();
}

// Drops the whole channel with all its copies, whichever copy the handle names. The slot can then
// go to the next created sound, so old handles with this index must not be kept.
void DSoundSystem::ReleaseSound(SoundHandle handle) {
  int index = 0;
  SplitHandle(handle, &index, nullptr);
  if (!ChannelAt(index)) return;
  channels_[index]->Release();
  channels_[index].reset();
}

// Unlike Shutdown, this keeps the table and the device, so new sounds can be created at once.
void DSoundSystem::ReleaseAll() {
  if (!table_) return;
  for (auto& c : channels_) {
    if (c) c->Release();
    c.reset();
  }
}

// An out-of-range rate is moved to the nearest limit instead of being rejected. SetPan and
// SetVolume treat their values the same way.
void DSoundSystem::SetFrequency(SoundHandle handle, int hz) {
  WithChannel(handle, [&](SoundBuffer& c, int copy) {
    c.SetFrequency(copy, std::clamp(hz, DSBFREQUENCY_MIN, DSBFREQUENCY_MAX));
  });
}

// The delta is passed on unclamped, because the limits apply to the resulting rate, which is not
// known here.
void DSoundSystem::AddFrequency(SoundHandle handle, int delta) {
  WithChannel(handle, [&](SoundBuffer& c, int copy) { c.AddFrequency(copy, delta); });
}

void DSoundSystem::SetPan(SoundHandle handle, int pan) {
  WithChannel(handle, [&](SoundBuffer& c, int copy) {
    c.SetPan(copy, std::clamp(pan, DSBPAN_LEFT, DSBPAN_RIGHT));
  });
}

void DSoundSystem::AddPan(SoundHandle handle, int delta) {
  WithChannel(handle, [&](SoundBuffer& c, int copy) { c.AddPan(copy, delta); });
}

void DSoundSystem::SetVolume(SoundHandle handle, int volume) {
  WithChannel(handle, [&](SoundBuffer& c, int copy) {
    c.SetVolume(copy, std::clamp(volume, DSBVOLUME_MIN, DSBVOLUME_MAX));
  });
}

void DSoundSystem::AddVolume(SoundHandle handle, int delta) {
  WithChannel(handle, [&](SoundBuffer& c, int copy) { c.AddVolume(copy, delta); });
}

void DSoundSystem::FadeOut(SoundHandle handle, int seconds) {
  WithChannel(handle, [&](SoundBuffer& c, int copy) { c.FadeOut(copy, seconds); });
}

void DSoundSystem::FadeCut(SoundHandle handle, int seconds) {
  if (!Refused()) WithChannel(handle, [&](SoundBuffer& c, int copy) { c.FadeCut(copy, seconds); });
}

// Ignores both the seconds argument and the handle's copy: copy 0 is always cut over 3 seconds.
void DSoundSystem::FadeCutDefault(SoundHandle handle, int) {
  if (SoundBuffer* c = Channel(handle, nullptr)) c->FadeCut(0, 3);
}

void DSoundSystem::FadeOutChecked(SoundHandle handle, int seconds) { FadeOut(handle, seconds); }

void DSoundSystem::StopAllPlaying() {
  if (!table_) return;
  for (auto& c : channels_) {
    if (!c) continue;
    // Each copy plays on its own, so all of them are asked.
    for (int copy = 0; copy < c->GetCopyCount(); ++copy)
      if (c->IsPlaying(copy) == 1) c->Stop(copy);
  }
}

void DSoundSystem::ClearFx(SoundHandle handle) {
  WithChannel(handle, [&](SoundBuffer& c, int copy) { c.ClearFx(copy); });
}

// Effects are never made on any buffer here; each setter reaches the channel,
// which reports that it has none.
void DSoundSystem::SetEchoFx(SoundHandle h, const void* p) {
  WithChannel(h, [&](SoundBuffer& c, int copy) { c.SetEchoFx(copy, p); });
}
void DSoundSystem::SetChorusFx(SoundHandle h, const void* p) {
  WithChannel(h, [&](SoundBuffer& c, int copy) { c.SetChorusFx(copy, p); });
}
void DSoundSystem::SetCompressorFx(SoundHandle h, const void* p) {
  WithChannel(h, [&](SoundBuffer& c, int copy) { c.SetCompressorFx(copy, p); });
}
void DSoundSystem::SetDistortionFx(SoundHandle h, const void* p) {
  WithChannel(h, [&](SoundBuffer& c, int copy) { c.SetDistortionFx(copy, p); });
}
void DSoundSystem::SetFlangerFx(SoundHandle h, const void* p) {
  WithChannel(h, [&](SoundBuffer& c, int copy) { c.SetFlangerFx(copy, p); });
}
void DSoundSystem::SetGargleFx(SoundHandle h, const void* p) {
  WithChannel(h, [&](SoundBuffer& c, int copy) { c.SetGargleFx(copy, p); });
}
void DSoundSystem::SetParamEqFx(SoundHandle h, const void* p) {
  WithChannel(h, [&](SoundBuffer& c, int copy) { c.SetParamEqFx(copy, p); });
}
void DSoundSystem::SetReverbFx(SoundHandle h, const void* p, int preset) {
  WithChannel(h, [&](SoundBuffer& c, int copy) { c.SetReverbFx(copy, p, preset); });
}

uint32_t DSoundSystem::GetDataBytes(SoundHandle handle) {
  SoundBuffer* c = Channel(handle, nullptr);
  return c ? c->GetDataBytes() : 0;
}

int DSoundSystem::GetPositionMs(SoundHandle handle) {
  SoundBuffer* c = Channel(handle, nullptr);
  return c ? c->GetPositionMs() : 0;
}

// Acts on the channel as a whole, so the handle's copy half is ignored, as it is in SeekMs, Pause
// and Resume.
void DSoundSystem::QueueNext(SoundHandle handle, const char* name, int32_t volume, int loop) {
  if (Refused()) return;
  if (SoundBuffer* c = Channel(handle, nullptr)) c->QueueNext(name, volume, loop);
}

int DSoundSystem::GetVolume(SoundHandle handle) {
  int copy = 0;
  SoundBuffer* c = Channel(handle, &copy);
  // A missing channel reads as silent. 0 would not do here, since it is full volume on the
  // DirectSound scale.
  return c ? c->GetVolume(copy) : DSBVOLUME_MIN;
}

void DSoundSystem::SeekMs(SoundHandle handle, int ms) {
  if (SoundBuffer* c = Channel(handle, nullptr)) c->SeekMs(ms);
}

// Ticks one channel, so each handle that needs timed work has to be updated separately. Nothing is
// ticked while calls are refused.
void DSoundSystem::Update(SoundHandle handle) {
  if (Refused()) return;
  if (SoundBuffer* c = Channel(handle, nullptr)) c->OnTimer();
}

void DSoundSystem::Pause(SoundHandle handle) {
  if (SoundBuffer* c = Channel(handle, nullptr)) c->Pause();
}

void DSoundSystem::Resume(SoundHandle handle, int value) {
  if (SoundBuffer* c = Channel(handle, nullptr)) c->Resume(value);
}

void DSoundSystem::Set3DPosition(SoundHandle handle, const float* position, const float* velocity) {
  WithChannel(handle, [&](SoundBuffer& c, int copy) { c.Set3DPosition(copy, position, velocity); });
}

int DSoundSystem::GetFadeState(SoundHandle handle) {
  SoundBuffer* c = Channel(handle, nullptr);
  return c ? c->GetFadeState() : FADE_NONE;
}

double DSoundSystem::GetSampleLevel(SoundHandle handle, uint32_t byte_offset) {
  SoundBuffer* c = Channel(handle, nullptr);
  return c ? c->GetSampleLevel(byte_offset) : 0.0;
}

void DSoundSystem::CommitListener() {}

// Leaves the caller's struct untouched when there is no listener, so it should be filled
// beforehand.
void DSoundSystem::GetListener(SoundListener* parameters) const {
  if (parameters && listener_) *parameters = listener_parameters_;
}

void DSoundSystem::SetListener(const SoundListener& parameters) {
  if (listener_) listener_parameters_ = parameters;
}

void DSoundSystem::SetListenerPosition(float x, float y, float z) {
  if (!listener_) return;
  listener_parameters_.position[0] = x;
  listener_parameters_.position[1] = y;
  listener_parameters_.position[2] = z;
}

void DSoundSystem::SetListenerOrientation(float x, float y, float z) {
  if (!listener_) return;
  listener_parameters_.front[0] = x;
  listener_parameters_.front[1] = y;
  listener_parameters_.front[2] = z;
  // The up vector is fixed to the y axis; callers choose only the facing direction.
  listener_parameters_.top[0] = 0;
  listener_parameters_.top[1] = 1;
  listener_parameters_.top[2] = 0;
}
