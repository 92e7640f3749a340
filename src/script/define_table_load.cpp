// define_table_load.cpp: DefineTable::Load over the records of tv2_define.dat,
// the lookups, and the face-animation starts for a speaker and a background.
#include <cstring>
#include <string>

#include "base/little_endian.h"
#include "platform/encoding.h"
#include "script/define_table.h"
#include "script/scenario_vm.h"
#include "script/script_text.h"

namespace {

// Both names must be non-null; the lookups check their arguments before they come here.
bool SameName(const char* a, const char* b) { return platform::CompareNoCase(a, b) == 0; }

// Takes the length from the caller because the text lies inside the record buffer. One byte of the
// field is left for the NUL, and a double-byte character is dropped whole if it would be split.
std::string Fit(const char* text, size_t length, int bytes) {
  return std::string(
      text, script_text::CharBoundaryAtOrBefore(text, length, static_cast<size_t>(bytes - 1)));
}

// "@g" becomes CR LF; the pair is looked for character by character, so the
// trail byte of a double-byte character is never taken for '@'.
std::string ExpandLineBreaks(const std::string& text) {
  // "A@gB" comes out as A, CR, LF, B. The mark and its replacement are both two bytes long, so a
  // text that fitted its field still does. A lead byte at the very end has no partner and is
  // copied alone.
  std::string out;
  for (size_t i = 0; i < text.size();) {
    if (platform::IsLeadByte(text[i]) && i + 1 < text.size()) {
      out.append(text, i, 2);
      i += 2;
    } else if (text[i] == '@' && i + 1 < text.size() && text[i + 1] == 'g') {
      out += "\r\n";
      i += 2;
    } else {
      out += text[i++];
    }
  }
  return out;
}

}  // namespace

// Reads little-endian values and NUL-terminated texts off the record buffer;
// a value or text that runs past the end fails and leaves the position alone.
class DefineRecordReader {
 public:
  // Null data counts as length 0, so an empty buffer is at its end at once and Load succeeds with
  // nothing read.
  DefineRecordReader(const uint8_t* data, int length) : data_(data), length_(data ? length : 0) {}
  bool AtEnd() const { return pos_ >= length_; }
  bool Int32(int32_t* v) {
    // Comparing what is left, instead of adding to the position, keeps the test free of overflow.
    if (length_ - pos_ < 4) return false;
    *v = LoadI32Le(data_ + pos_);
    pos_ += 4;
    return true;
  }
  bool Bytes(void* out, int n) {
    if (length_ - pos_ < n) return false;
    std::memcpy(out, data_ + pos_, static_cast<size_t>(n));
    pos_ += n;
    return true;
  }
  // The text cut to a field of `bytes` bytes, NUL included.
  bool Text(std::string* out, int bytes) {
    // The search is limited to the rest of the buffer, so a text without its NUL fails here
    // instead of being read past the end.
    const void* nul = std::memchr(data_ + pos_, 0, static_cast<size_t>(length_ - pos_));
    if (!nul) return false;
    const char* start = reinterpret_cast<const char*>(data_ + pos_);
    const size_t n = static_cast<size_t>(static_cast<const char*>(nul) - start);
    *out = Fit(start, n, bytes);
    // Steps over the full stored text, not the shortened copy; otherwise the next value would be
    // read from the middle of this one.
    pos_ += static_cast<int>(n) + 1;
    return true;
  }

 private:
  // Borrowed from output_, which must not be freed or reallocated while the reader is in use.
  const uint8_t* data_;
  int length_;
  int pos_ = 0;
};

// Empties the lists that Load appends to, so that loading twice does not double them. The macros
// and system part names are left alone: they come from the compile, and no record could bring them
// back.
void DefineTable::ResetLoadedTables() {
  picture_name_count_ = 0;
  mepachi_.clear();
  kuti_.clear();
  full_anime_.clear();
  memory_text_count_ = 0;
  flow_rows_.clear();
  // Records before the first group record belong to group 0, whether or not
  // a compile ran before in this process.
  current_mouth_group_ = 0;
  current_full_group_ = 0;
  for (MouthGroup& g : mouth_groups_) g.members.clear();
  for (FullGroup& g : full_groups_) g.members.clear();
}

// Each record is a 32-bit type followed by its payload, without a length. A record that fails
// therefore ends the load, as there is no way to find the next one; what was loaded before it
// stays.
bool DefineTable::Load() {
  ResetLoadedTables();
  DefineRecordReader in(output_.Data(), output_.Length());
  int32_t type = 0;
  while (!in.AtEnd()) {
    if (!in.Int32(&type) || !LoadRecord(&in, type)) return false;
  }
  return true;
}

// Each case has to read its whole payload even if the record is then dropped for a bad number or a
// full table. False means that the buffer ended too soon, not that a value was out of range.
bool DefineTable::LoadRecord(DefineRecordReader* in, int32_t type) {
  int32_t n = 0;
  std::string text, second;
  switch (type) {
    case DEFINE_CG_NAME:
      if (!in->Int32(&n) || !in->Text(&text, kMemberNameBytes)) return false;
      // An index outside the table is passed over without an error, since its payload has been
      // read and the next record can still be found.
      if (n >= 0 && n < kPictureNameCount && picture_name_count_ < kPictureNameCount) {
        picture_names_[n] = text;
        ++picture_name_count_;
      }
      return true;
    case DEFINE_MEPACHI:
    case DEFINE_KUTI_ANIME:
    case DEFINE_FULL_ANIME: return LoadFaceRecord(in, type);
    case DEFINE_MEPACHI_TIME:
      for (int32_t& t : mepachi_time_)
        if (!in->Int32(&t)) return false;
      return true;
    case DEFINE_DEBUG_CG_LIST: cg_list_switch_ = 1; return true;
    case DEFINE_KUTI_GROUP:
    case DEFINE_FULL_GROUP: return LoadGroup(in, type == DEFINE_KUTI_GROUP);
    case DEFINE_LANGUAGE: return in->Int32(&language_);
    case DEFINE_FLOW_XY: {
      FlowRow row{};
      if (!in->Int32(&row.node) || !in->Int32(&row.flag) || !in->Int32(&row.x) ||
          !in->Int32(&row.y))
        return false;
      row.marker_x = 26;
      // Nodes are spaced 13 apart from 803, so node 2 gives 829. The product is formed in 64 bits
      // because a damaged file may hold any node number.
      row.marker_y = static_cast<int32_t>(803 + 13 * static_cast<int64_t>(row.node));
      row.marker_width = 13;
      row.marker_height = 13;
      if (FlowRowCount() < kFlowRowCount) flow_rows_.push_back(row);
      return true;
    }
    case DEFINE_FLOW_TEXT:
      if (!in->Int32(&n)) return false;
      // The three texts are read to get past them; nothing keeps them.
      for (int i = 0; i < 3; ++i)
        if (!in->Text(&text, kMemberNameBytes)) return false;
      return true;
    case DEFINE_ALIAS: {
      AliasEntry entry;
      if (!in->Bytes(&entry, sizeof entry)) return false;
      // The bytes come from the file as they are, so a NUL is forced at the end of both fields
      // before they are used as strings.
      entry.name[sizeof entry.name - 1] = 0;
      entry.value[sizeof entry.value - 1] = 0;
      // A compile in this run registered them already, with its warnings.
      if (!compiled_) Vm().AddAlias(entry.name, entry.value);
      return true;
    }
    case DEFINE_MEMORY_TEXT:
      if (!in->Int32(&n) || !in->Text(&text, kMemoryTextBytes) ||
          !in->Text(&second, kMemoryTextBytes))
        return false;
      if (n >= 0 && n < kMemoryTextCount) {
        memory_texts_[n] = {text, second};
        if (memory_text_count_ < kMemoryTextCount) ++memory_text_count_;
      }
      return true;
    case DEFINE_SCENE_TEST: {
      // Six values as CompileSceneTest wrote them. The fifth, v[4], is the running number and is
      // left out below.
      int32_t v[6];
      for (int32_t& x : v)
        if (!in->Int32(&x)) return false;
      const int32_t a = v[0], b = v[1], c = v[2], d = v[3], e = v[5];
      // The three indices are checked one by one, because a bad column could still give a position
      // inside the flat array and overwrite another row's cell.
      if (b >= 0 && b < kSceneTestRows && c >= 0 && c < kSceneTestColumns && d >= 0 &&
          d < kSceneTestCells) {
        // Wrapped as 32-bit values: a damaged file may hold the lowest int32.
        const int32_t a_minus_one = static_cast<int32_t>(static_cast<uint32_t>(a) - 1u);
        // The three dimensions lie in one array with the cell running fastest: row 1, column 2,
        // cell 3 is at (1 x 30 + 2) x 120 + 3 = 3843.
        scene_tests_[(b * kSceneTestColumns + c) * kSceneTestCells + d] = {1, a_minus_one, e, a};
        scene_test_rows_used_[b * kSceneTestColumns + c] = 1;
      }
      return true;
    }
    case DEFINE_SYSTEM_MESSAGE:
      if (!in->Int32(&n) || !in->Text(&text, kSystemMessageBytes)) return false;
      // Expanded after the cut to the field size, which the expansion cannot exceed.
      if (n >= 0 && n < kSystemMessageCount) system_messages_[n] = ExpandLineBreaks(text);
      return true;
    default: return true;  // no payload
  }
}

bool DefineTable::LoadFaceRecord(DefineRecordReader* in, int32_t type) {
  FaceRecord record;
  // The counterpart of CompileFaceRecord: the bytes are taken straight into the struct, so both
  // must be built with the same layout.
  if (!in->Bytes(&record, sizeof record)) return false;
  // Guarantees an end to both strings, whatever the file holds, before they are compared or
  // copied.
  record.name[kFaceNameBytes - 1] = 0;
  record.group[kFaceGroupBytes - 1] = 0;
  if (type == DEFINE_MEPACHI && MepachiCount() < kFaceRecordCount) mepachi_.push_back(record);
  if (type == DEFINE_KUTI_ANIME) AddMouthRecord(record);
  if (type == DEFINE_FULL_ANIME) AddFullRecord(record);
  return true;
}

// Opens a group for the animation records that follow. Membership is given by the order of the
// records, so they must be loaded in the order in which they were written.
bool DefineTable::LoadGroup(DefineRecordReader* in, bool mouth) {
  int32_t n = 0;
  std::string name;
  if (!in->Int32(&n) || !in->Text(&name, mouth ? kMouthGroupNameBytes : kFullGroupNameBytes))
    return false;
  // A group number outside the table: the records that follow join no group.
  const int g = (n >= 0 && n < (mouth ? kMouthGroupCount : kFullGroupCount)) ? n : -1;
  if (mouth) {
    current_mouth_group_ = g;
    if (g >= 0) mouth_groups_[g].name = name;
  } else {
    current_full_group_ = g;
    if (g >= 0) full_groups_[g].name = name;
  }
  return true;
}

void DefineTable::AddMouthRecord(const FaceRecord& record) {
  // With the table full, the record is left out of its group as well, so a group does not list a
  // picture through a record that was dropped.
  if (KutiCount() >= kFaceRecordCount) return;
  kuti_.push_back(record);
  if (current_mouth_group_ < 0) return;
  std::vector<std::string>& members = mouth_groups_[current_mouth_group_].members;
  // A full group does not cost the record its place in kuti_; FindKuti still finds it by name.
  if (static_cast<int>(members.size()) < kGroupMemberCount) members.push_back(record.name);
}

// Taken by value because the index is assigned here, replacing whatever the file holds in that
// field.
void DefineTable::AddFullRecord(FaceRecord record) {
  if (FullAnimeCount() >= kFaceRecordCount) return;
  record.index_in_group = 0;
  if (current_full_group_ >= 0) {
    std::vector<std::string>& members = full_groups_[current_full_group_].members;
    // The size before the push is the record's position: the group's first record gets 0 and its
    // second 1, which is the index FindFullAnime asks for.
    record.index_in_group = static_cast<int32_t>(members.size());
    if (static_cast<int>(members.size()) < kGroupMemberCount) members.push_back(record.name);
  }
  full_anime_.push_back(record);
}

// ---- Lookups.

int DefineTable::FindNameIndex(const char* name) const {
  if (!name) return -1;
  // Runs over the whole table instead of stopping at picture_name_count_, because the records
  // carry their own index and may leave gaps. For equal names the lowest index wins.
  for (int i = 0; i < kPictureNameCount; ++i)
    if (SameName(picture_names_[i].c_str(), name)) return i;
  return -1;
}

// The pointer leads into the vector and is good until the next Load, which clears it. The same
// holds for the other lookups that return a FaceRecord.
const FaceRecord* DefineTable::FindMepachi(const char* name) const {
  if (!name) return nullptr;
  for (const FaceRecord& r : mepachi_)
    if (SameName(r.name, name)) return &r;
  return nullptr;
}

const FaceRecord* DefineTable::FindKuti(const char* name) const {
  if (!name) return nullptr;
  for (const FaceRecord& r : kuti_)
    if (SameName(r.name, name)) return &r;
  return nullptr;
}

// Both names must match, which picks the right record when one picture name is used in several
// groups.
const FaceRecord* DefineTable::FindKutiInGroup(const char* name, const char* group) const {
  if (!name || !group) return nullptr;
  for (const FaceRecord& r : kuti_)
    if (SameName(r.name, name) && SameName(r.group, group)) return &r;
  return nullptr;
}

// The index is the position within the group set by AddFullRecord, not a position in full_anime_.
// The group is compared with the record's name, where the compile puts it.
const FaceRecord* DefineTable::FindFullAnime(int index, const char* group) const {
  if (!group) return nullptr;
  for (const FaceRecord& r : full_anime_)
    if (SameName(r.name, group) && r.index_in_group == index) return &r;
  return nullptr;
}

int DefineTable::IsSystemPartsFile(const char* name) const {
  if (!name) return 0;
  for (const std::string& part : system_parts_)
    if (SameName(part.c_str(), name)) return 1;
  return 0;
}

const MacroRecord* DefineTable::FindMacro(const char* name) const {
  const int i = macro_index_.Find(name);
  // Points into macros_, so the pointer should not be held while further macros are compiled: a
  // push may move the vector.
  return i < 0 ? nullptr : &macros_[i];
}

// ---- Face animations.

FaceAnimeHost& DefineTable::AnimeHost() const {
  // Without a host the starts find no layers and change nothing.
  static FaceAnimeHost none;
  return anime_host_ ? *anime_host_ : none;
}

// Works in two passes per matching group: first the pictures on the layers, then the background
// picture, whose mouths use slots of their own.
void DefineTable::StartSpeakerAnime(const char* speaker) {
  FaceAnimeHost& host = AnimeHost();
  // Comes before the speaker is checked, so a null or empty speaker simply stops the mouths that
  // are moving.
  host.StopKutiAll();
  if (!speaker || !*speaker) return;
  // A missing background name becomes an empty string, which can be compared without a further
  // null test.
  const std::string background = host.BackgroundName() ? host.BackgroundName() : "";
  // Declared outside the group loop, so that a second group with the same speaker name goes on
  // with the next free slot instead of taking over slot 0.
  int group_slot = 0;
  for (const MouthGroup& g : mouth_groups_) {
    if (!SameName(g.name.c_str(), speaker)) continue;
    for (int layer = 0; layer < kFaceLayerCount; ++layer) {
      const char* picture = host.LayerPictureName(layer);
      if (!picture || !*picture) continue;
      for (const std::string& member : g.members) {
        // Being a member is not enough: a record for the picture must exist too. The first member
        // that fits ends the search, so a group starts a layer at most once.
        if (SameName(member.c_str(), picture) && FindKuti(member.c_str())) {
          host.StartKuti(layer, member.c_str(), host.LayerPicture(layer), host.LayerX(layer));
          break;
        }
      }
    }
    for (const std::string& member : g.members) {
      // Stops handing out slots once the host's places for background mouths are used up.
      if (group_slot >= kMouthSlotCount) break;
      if (SameName(member.c_str(), background.c_str()) && FindKuti(member.c_str()))
        host.StartGroupKuti(group_slot++, member.c_str(), host.BackgroundSurface(), 0, speaker);
    }
  }
}

void DefineTable::StartGroupAnime(const char* background_name, Surface* background) {
  FaceAnimeHost& host = AnimeHost();
  // Done before the null test, so passing no background name stops the running animations and
  // starts none.
  host.StopFullAnimeAll();
  if (!background_name) return;
  // A group of m records makes m x m calls, of which only slots below m find
  // a record; slots past the animation's last are never asked for.
  int slot = 0;
  for (const FullGroup& g : full_groups_) {
    if (!SameName(g.name.c_str(), background_name)) continue;
    for (const std::string& member : g.members) {
      // Compiled records carry the group's name as their own, so the member names normally equal
      // the background name and pass this test.
      if (!SameName(member.c_str(), background_name)) continue;
      for (const FaceRecord& r : full_anime_) {
        if (!SameName(r.name, member.c_str())) continue;
        // The counter goes on past the last slot, but no start is made there. With 3 records in a
        // group, the loops count slots 0 to 8.
        if (slot < kFullFaceSlotCount) host.StartFullAnime(slot, r.name, background, 0);
        ++slot;
      }
    }
  }
}

// ---- Accessors.

const char* DefineTable::PictureName(int i) const {
  return (i >= 0 && i < kPictureNameCount) ? picture_names_[i].c_str() : "";
}
const char* DefineTable::MouthGroupName(int g) const {
  return (g >= 0 && g < kMouthGroupCount) ? mouth_groups_[g].name.c_str() : "";
}
int DefineTable::MouthGroupMemberCount(int g) const {
  return (g >= 0 && g < kMouthGroupCount) ? static_cast<int>(mouth_groups_[g].members.size()) : 0;
}
const char* DefineTable::MouthGroupMember(int g, int m) const {
  // An invalid group has a member count of 0, so this one test rejects a bad group as well as a
  // bad member.
  if (m < 0 || m >= MouthGroupMemberCount(g)) return "";
  return mouth_groups_[g].members[m].c_str();
}
const char* DefineTable::FullGroupName(int g) const {
  return (g >= 0 && g < kFullGroupCount) ? full_groups_[g].name.c_str() : "";
}
int DefineTable::FullGroupMemberCount(int g) const {
  return (g >= 0 && g < kFullGroupCount) ? static_cast<int>(full_groups_[g].members.size()) : 0;
}
const char* DefineTable::MemoryTitle(int i) const {
  return (i >= 0 && i < kMemoryTextCount) ? memory_texts_[i].title.c_str() : "";
}
const char* DefineTable::MemoryText(int i) const {
  return (i >= 0 && i < kMemoryTextCount) ? memory_texts_[i].text.c_str() : "";
}
const char* DefineTable::SystemMessage(int i) const {
  return (i >= 0 && i < kSystemMessageCount) ? system_messages_[i].c_str() : "";
}
const SceneTestCell* DefineTable::SceneTest(int row, int column, int cell) const {
  if (row < 0 || row >= kSceneTestRows || column < 0 || column >= kSceneTestColumns || cell < 0 ||
      cell >= kSceneTestCells)
    return nullptr;
  // A cell that was not loaded is still returned, with used at -1 from the constructor, so callers
  // have to look at that field as well as test for null.
  return &scene_tests_[(row * kSceneTestColumns + column) * kSceneTestCells + cell];
}
