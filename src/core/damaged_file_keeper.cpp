// damaged_file_keeper.cpp: keeping a damaged stored file aside and the notice.
#include "core/damaged_file_keeper.h"

#include "platform/files.h"
#include "platform/sj_literal.h"

// Copies a damaged file aside and builds the notice for the player. kept_ is set even when the
// copy fails, so further reads add nothing until NoteWritten clears it.
void DamagedFileKeeper::NoteRead(const std::string& path, const char* file_name, StoredFile state) {
  if (state == StoredFile::kWhole || state == StoredFile::kMissing || kept_) return;
  kept_ = true;
  kept_name_.clear();
  notice_ = std::string(file_name) + u8" が壊れているため、正しく読み込めませんでした。\r\n"_sj;
  if (platform::KeepDamagedCopy(path.c_str(), &kept_name_)) {
    notice_ += u8"元のファイルは "_sj + kept_name_ + u8" として残してあります。\r\n"_sj;
  } else {
    kept_name_.clear();
    notice_ += u8"元のファイルを残せなかったため、次の保存で置き換えられます。\r\n"_sj;
  }
  notice_ += u8"読み取れなかった内容は初期状態で続けます。"_sj;
}

std::string DamagedFileKeeper::TakeNotice() {
  std::string notice;
  // The swap empties notice_, so the same notice is not handed out twice.
  notice.swap(notice_);
  return notice;
}
