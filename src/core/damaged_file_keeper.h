// damaged_file_keeper.h: DamagedFileKeeper, what a stored file's owner does
// when a read finds the file damaged: the file is kept aside under a name
// that says so before anything can replace it, and a notice for the player
// waits until the shell shows it.
#pragma once

#include <string>

#include "core/save_record_io.h"

class DamagedFileKeeper {
 public:
  // After a read of path (file_name is what the player knows it by): a missing
  // or whole file needs nothing; any other is kept aside, once until the next
  // write replaces it.
  void NoteRead(const std::string& path, const char* file_name, StoredFile state);
  // The file on disk is now one the engine wrote.
  void NoteWritten() { kept_ = false; }

  // The notice not yet shown (CP932), emptied by taking it.
  std::string TakeNotice();
  // The kept file's name, empty when none was kept since the last write.
  const std::string& kept_name() const { return kept_name_; }

 private:
  bool kept_ = false;
  std::string kept_name_;
  std::string notice_;
};
