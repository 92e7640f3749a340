// text_table.cpp: TextTable.
#include "script/text_table.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
constexpr size_t kFirstSlots = 1024;

uint64_t Load64(const char* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

uint64_t Load32(const char* p) {
  uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// The last 1 to 7 bytes of a text of total bytes, without a byte loop: loads
// that may overlap bytes already hashed (which changes nothing but the value).
uint64_t Tail(const char* p, size_t n, size_t total) {
  const char* end = p + n;
  if (total >= 8) return Load64(end - 8);
  if (n >= 4) return Load32(p) | Load32(end - 4) << 32;
  return static_cast<uint64_t>(static_cast<uint8_t>(p[0])) |
         static_cast<uint64_t>(static_cast<uint8_t>(p[n / 2])) << 8 |
         static_cast<uint64_t>(static_cast<uint8_t>(end[-1])) << 16;
}

// A product carries low bits upwards only: each step folds the high half
// back down, so the slot bits depend on every byte.
uint64_t Mix(uint64_t h, uint64_t v) {
  h = (h ^ v) * kMultiplier;
  return h ^ (h >> 32);
}

}  // namespace

// Eight bytes a step: the compiler hashes every text it meets.
uint32_t TextTable::Hash(std::string_view text) {
  const char* p = text.data();
  size_t n = text.size();
  uint64_t h = n * kMultiplier;
  for (; n >= 8; n -= 8, p += 8) h = Mix(h, Load64(p));
  if (n > 0) h = Mix(h, Tail(p, n, text.size()));
  h = (h ^ (h >> 33)) * 0xFF51AFD7ED558CCDull;
  return static_cast<uint32_t>(h ^ (h >> 33));
}

std::string_view TextTable::View(int index) const {
  const size_t start = starts_[index];
  const size_t end =
      static_cast<size_t>(index) + 1 < starts_.size() ? starts_[index + 1] : block_.size();
  return std::string_view(block_.data() + start, end - start - 1);
}

size_t TextTable::Probe(std::string_view text, uint32_t hash) const {
  const size_t mask = slots_.size() - 1;
  size_t i = hash & mask;
  for (; slots_[i].index >= 0; i = (i + 1) & mask)
    if (slots_[i].hash == hash && View(slots_[i].index) == text) break;
  return i;
}

int TextTable::Find(std::string_view text) const {
  if (slots_.empty()) return -1;
  return slots_[Probe(text, Hash(text))].index;
}

int TextTable::Intern(std::string_view text) {
  RoomForOne();
  const uint32_t hash = Hash(text);
  Slot& slot = slots_[Probe(text, hash)];
  if (slot.index >= 0) return slot.index;
  slot = {hash, Store(text)};
  return slot.index;
}

int TextTable::Append(std::string_view text) {
  RoomForOne();
  const uint32_t hash = Hash(text);
  Slot& slot = slots_[Probe(text, hash)];
  const int index = Store(text);
  if (slot.index < 0) slot = {hash, index};
  return index;
}

int TextTable::Store(std::string_view text) {
  starts_.push_back(static_cast<uint32_t>(block_.size()));
  block_.append(text);
  block_.push_back('\0');
  return static_cast<int>(starts_.size()) - 1;
}

void TextTable::Clear() {
  block_.clear();
  starts_.clear();
  // The next compile of the same scenario needs as many slots again.
  std::fill(slots_.begin(), slots_.end(), Slot{0, -1});
}

void TextTable::RoomForOne() {
  if (slots_.size() < (starts_.size() + 1) * 2)
    Rehash(slots_.empty() ? kFirstSlots : slots_.size() * 2);
}

void TextTable::Reserve(int texts, int bytes) {
  if (bytes > 0) block_.reserve(static_cast<size_t>(bytes));
  if (texts > 0) starts_.reserve(static_cast<size_t>(texts));
  size_t slots = kFirstSlots;
  while (slots < static_cast<size_t>(texts) * 2) slots *= 2;
  if (slots > slots_.size()) Rehash(slots);
}

void TextTable::Rehash(size_t slots) {
  std::vector<Slot> old;
  old.swap(slots_);
  slots_.assign(slots, Slot{0, -1});
  const size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.index < 0) continue;
    size_t i = slot.hash & mask;
    while (slots_[i].index >= 0) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}
