// scenario_compiler.cpp: the compiler driver: the statement loop, the code's
// end with its two tables, jump resolution, the output files and the listings
// of pictures and voices the script never names.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <new>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/pack_archive.h"
#include "platform/encoding.h"
#include "platform/files.h"
#include "script/compile_messages.h"
#include "script/fatal_exit.h"
#include "script/opcodes.h"
#include "script/scenario_compiler.h"
#include "script/scenario_vm.h"
#include "script/script_text.h"

namespace msg = compile_messages;

namespace {

// The code and the line map of a scenario are mostly smaller than its source,
// so the buffers start at the source's length (at least kCompileBufferStart)
// and MakeRoom grows them on demand. Only the pages written are touched.
constexpr int kCompileBufferStart = 1 << 16;
// At most one text per this many source bytes, mostly: the text table is
// sized for that many at the start instead of growing through the compile.
constexpr int kSourceBytesPerText = 32;

// A file name without its last 4 bytes (the extension), cut at a character boundary.
std::string WithoutExtension(const std::string& name) {
  if (name.size() < 4) return name;
  return name.substr(
      0, script_text::CharBoundaryAtOrBefore(name.c_str(), name.size(), name.size() - 4));
}

// Folder entries in a fixed order, so the listings do not depend on the file system.
std::vector<platform::FolderEntry> SortedFiles(std::vector<platform::FolderEntry> entries) {
  std::erase_if(entries, [](const platform::FolderEntry& e) { return e.is_folder; });
  std::sort(entries.begin(), entries.end(),
            [](const platform::FolderEntry& a, const platform::FolderEntry& b) {
              const int c = platform::CompareNoCase(a.name.c_str(), b.name.c_str());
              return c != 0 ? c < 0 : a.name < b.name;
            });
  return entries;
}

bool AllocZeroed(BinaryBuffer* buffer, int size) {
  buffer->AllocZeroed(size);
  if (buffer->Length() != size) return false;
  buffer->ClearError();
  return true;
}

}  // namespace

ScenarioCompiler::ScenarioCompiler(ScenarioVM& vm)
    : vm_(vm),
      code_(vm.code_),
      texts_(vm.texts_),
      labels_(vm.labels_),
      first_label_(vm.first_label_) {}

int ScenarioCompiler::Compile() {
  // However the compile stops, the progress line ends with its last count.
  struct ProgressEnd {
    CompilerHost* host;
    ~ProgressEnd() { host->FlushProgress(); }
  } progress_end{host_};
  // Allocation failure inside the tables ends the process as the fixed
  // buffers' failure does.
  try {
    const int start_size = std::clamp(source_.Length(), kCompileBufferStart, COMPILE_BUFFER_SIZE);
    if (!AllocZeroed(&code_, start_size) || !AllocZeroed(&line_map_, start_size))
      FatalOutOfMemory(host_->TitleString());
    code_.Seek(kPayloadHeaderBytes);
    line_map_.Seek(0);
    // compile.log is cleared once per run, before its first line: lines the
    // define compile already wrote (its alias warnings) stay.
    if (!log_opened_) platform::DeleteFile("compile.log");
    labels_.clear();
    first_label_.clear();
    jump_refs_.clear();
    texts_.Clear();
    texts_.Reserve(std::min(TEXT_TABLE_SIZE, source_.Length() / kSourceBytesPerText),
                   source_.Length());
    picture_list_.clear();
    sound_list_.clear();
    message_serial_ = 0;
    line_map_full_ = 0;
    error_count_ = 0;
    statement_failed_ = 0;

    std::string token;
    while (ReadToken(&token)) {
      if (extended_mode_) {
        const int handled = CompileExtendedKeyword(&token);
        if (statement_failed_) return 0;
        if (handled) continue;
      }
      ReportProgress();
      if (host_->WindowClosed()) return 0;
      if (platform::CompareNoCase(token.c_str(), kHeaderKeyword) == 0) {
        extended_mode_ = 1;
        continue;
      }
      if (!CompileStatement(&token) || statement_failed_) return 0;
      if (code_.Failed()) {
        std::string line = msg::kOutputTooLarge;
        AppendLineSuffix(&line);
        WriteCompileLog(line);
        return 0;
      }
    }
    if (!FinishCode()) return 0;
    const int jumps_found = ResolveJumps();
    labels_.clear();
    first_label_.clear();
    if (!WriteOutputFiles()) return 0;
    if (compile_level_ >= 3) ListUnnamedPictures();
    if (compile_level_ >= 4) ListUnnamedVoices();
    if (log_opened_) {
      compile_log_.AppendNewlines(2);
      compile_log_.AppendLine(msg::kLogClosing, 1);
    }
    return (jumps_found && error_count_ == 0) ? 1 : 0;
  } catch (const std::bad_alloc&) {
    FatalOutOfMemory(host_->TitleString());
  }
}

void ScenarioCompiler::ReportProgress() {
  // Made before every statement: the words stay in place, the count is rewritten.
  static const size_t prefix = std::strlen(msg::kProgress);
  if (progress_text_[0] == '\0') std::memcpy(progress_text_, msg::kProgress, prefix);
  char* const digits = progress_text_ + prefix;
  *std::to_chars(digits, progress_text_ + sizeof progress_text_ - 1, source_.GetLine() + 1).ptr =
      '\0';
  host_->ShowProgress(progress_text_);
  host_->PumpMessages();
}

int ScenarioCompiler::FinishCode() {
  EmitOp(kOpEndOfCode);
  const int32_t label_table = code_.Tell();
  code_.Seek(0);
  PutCode32(label_table);
  code_.Seek(label_table);
  for (const ScenarioLabel& label : labels_) {
    MakeRoom(&code_, static_cast<int>(label.name.size()) + 1);
    code_.PutString(label.name.c_str());
    PutCode32(label.offset);
  }
  PutCode8(0);
  const int32_t text_table = code_.Tell();
  code_.Seek(4);
  PutCode32(text_table);
  code_.Seek(text_table);
  const std::string_view texts = texts_.Block();
  MakeRoom(&code_, static_cast<int>(texts.size()));
  code_.PutBytes(texts.data(), static_cast<int>(texts.size()));
  PutCode8(0);
  if (code_.Failed()) {
    WriteCompileLog(msg::kOutputTooLarge);
    return 0;
  }
  return 1;
}

int ScenarioCompiler::ResolveJumps() {
  const int end = code_.Tell();
  int all_found = 1;
  for (const JumpRef& ref : jump_refs_) {
    const auto label = first_label_.find(ref.name);
    if (label == first_label_.end()) {
      WriteCompileLog(std::string(msg::kLabelOpen) + ref.name + msg::kLabelNotFound);
      all_found = 0;
      continue;
    }
    code_.Seek(ref.hole);
    PutCode32(labels_[label->second].offset);
  }
  code_.Seek(end);
  return all_found;
}

int ScenarioCompiler::WriteOutputFiles() {
  // Scrambled straight from the code buffer, whose length is its capacity.
  const int end = code_.Tell();
  MemoryStream scrambled;
  scrambled.Alloc(Scrambler::EncodedSize(end));
  int size = 0;
  if (scrambled.Length() != Scrambler::EncodedSize(end) ||
      scrambler_.Encode(code_.Data(), end, scrambled.Data(), scrambled.Length(), &size) !=
          kStreamOk)
    FatalOutOfMemory(host_->TitleString());
  scrambled.Seek(static_cast<uint32_t>(size));
  code_.Free();

  const std::string folder = host_->ProgramFolder();
  const std::string names[2] = {"tv2_sce.dat", "modebug.bin"};
  MemoryStream* const contents[2] = {&scrambled, &line_map_};
  for (int i = 0; i < 2; ++i) {
    if (contents[i]->SaveToFile((folder + names[i]).c_str(), 0) != kStreamOk) {
      WriteCompileLog(std::string(msg::kFileOpen) + names[i] + msg::kWriteFailed);
      return 0;
    }
  }
  line_map_.Free();
  return 1;
}

void ScenarioCompiler::ListUnnamedPictures() {
  std::vector<platform::FolderEntry> entries;
  if (!platform::ListFolder((host_->ProgramFolder() + "cg").c_str(), &entries)) {
    host_->ShowMessageBox(msg::kNoCgFolder, host_->TitleString(), false, kMessageBoxOk);
    return;
  }
  std::unordered_set<std::string> named;
  for (const int index : picture_list_)
    named.insert(script_text::FoldKey(std::string(texts_.View(index))));
  for (const platform::FolderEntry& entry : SortedFiles(std::move(entries))) {
    const std::string name = WithoutExtension(entry.name);
    if (named.count(script_text::FoldKey(name)) || host_->IsSystemPartsFile(name.c_str())) continue;
    WriteCompileLog(std::string(msg::kPictureOpen) + name + msg::kNeverUsed);
  }
}

void ScenarioCompiler::ListUnnamedVoices() {
  const std::string folder = host_->ProgramFolder() + "voice";
  std::vector<platform::FolderEntry> entries;
  if (!platform::ListFolder(folder.c_str(), &entries)) {
    host_->ShowMessageBox(msg::kNoVoiceFolder, host_->TitleString(), false, kMessageBoxOk);
    return;
  }
  std::unordered_set<std::string> named;
  for (const int index : sound_list_)
    named.insert(script_text::FoldKey(std::string(texts_.View(index))));
  auto check = [&](const std::string& file_name) {
    if (!named.count(script_text::FoldKey(WithoutExtension(file_name))))
      WriteCompileLog(std::string(msg::kSoundOpen) + file_name + msg::kNeverUsed);
  };
  if (!host_->SoundPackFound()) {
    for (const platform::FolderEntry& entry : SortedFiles(std::move(entries))) check(entry.name);
    return;
  }
  PackNameList pack;
  if (pack.Open((folder + "/tv2_wave.pck").c_str()) == kStreamOk) {
    while (const char* name = pack.NextName()) check(name);
  }
  pack.Close();
}
