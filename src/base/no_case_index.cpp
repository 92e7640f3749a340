// no_case_index.cpp: NoCaseIndex.
#include "base/no_case_index.h"

#include "platform/encoding.h"

namespace {

// Stores folded names back to back in keys_ and finds them by linear probing over slots_, which
// hold each name's hash, offset and value. Add and Find hash the unfolded text, then SameKey
// settles collisions by folding the text against the stored key. Grow keeps half the slots empty,
// so every probe run ends.
constexpr uint8_t FoldByte(uint8_t c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<uint8_t>(c + 32) : c;
}

// Calls each(byte) with the folded bytes of text: a lead byte and the byte
// after it are taken as they are, as the compare does.
template <typename Each>
void ForEachFolded(std::string_view text, Each each) {
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    const uint8_t c = static_cast<uint8_t>(text[i]);
    if (platform::IsLeadByte(c) && i + 1 < n) {
      each(c);
      each(static_cast<uint8_t>(text[++i]));
    } else {
      each(FoldByte(c));
    }
  }
}

}  // namespace

uint32_t NoCaseIndex::Hash(std::string_view text) {
  const size_t n = text.size();
  if (n == 0) return 0;
  auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(text[i]) | 0x20); };
  // "If" and "IF" both give 0x02666669 here: 0x69 first, 0x66 for the middle and last bytes,
  // length 2 on top. '@' and '`' also become alike, so equal hashes still need SameKey.
  uint32_t h = (byte(0) | byte(n / 2) << 8 | byte(n - 1) << 16) ^ static_cast<uint32_t>(n) << 24;
  h = (h ^ (h >> 16)) * 0x85EBCA6Bu;
  h = (h ^ (h >> 13)) * 0xC2B2AE35u;
  return h ^ (h >> 16);
}

bool NoCaseIndex::SameKey(const Slot& slot, std::string_view text) const {
  if (slot.length != text.size()) return false;
  const char* key = keys_.data() + slot.key;
  size_t k = 0;
  bool same = true;
  // Folding yields one byte per input byte, so the equal lengths checked above keep k inside the
  // key.
  ForEachFolded(text, [&](uint8_t c) { same = same && static_cast<uint8_t>(key[k++]) == c; });
  return same;
}

void NoCaseIndex::Add(std::string_view name, int value) {
  // A negative value would mark the slot as empty and look like a miss from Find.
  if (value < 0 || Find(name) >= 0) return;
  // With 16 slots the ninth name makes 18 > 16, and the table doubles to 32.
  if (static_cast<size_t>(count_ + 1) * 2 > slots_.size()) Grow();
  Slot slot;
  slot.key = static_cast<uint32_t>(keys_.size());
  slot.hash = Hash(name);
  ForEachFolded(name, [&](uint8_t c) { keys_.push_back(static_cast<char>(c)); });
  slot.length = static_cast<uint32_t>(name.size());
  slot.value = value;
  const size_t mask = slots_.size() - 1;
  size_t i = slot.hash & mask;
  while (slots_[i].value >= 0) i = (i + 1) & mask;
  slots_[i] = slot;
  ++count_;
  if (name.size() > longest_) longest_ = name.size();
}

int NoCaseIndex::Find(std::string_view text) const {
  if (count_ == 0 || text.size() > longest_) return -1;
  const uint32_t hash = Hash(text);
  const size_t mask = slots_.size() - 1;
  for (size_t i = hash & mask; slots_[i].value >= 0; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.hash == hash && SameKey(slot, text)) return slot.value;
  }
  return -1;
}

void NoCaseIndex::Clear() {
  slots_.clear();
  keys_.clear();
  count_ = 0;
  longest_ = 0;
}

void NoCaseIndex::Grow() {
  std::vector<Slot> old;
  old.swap(slots_);
  slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
  const size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.value < 0) continue;
    // The mask has changed, so each slot is placed anew from its stored hash; offsets into keys_
    // stay valid.
    size_t i = slot.hash & mask;
    while (slots_[i].value >= 0) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}
