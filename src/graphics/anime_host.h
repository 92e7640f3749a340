// anime_host.h: AnimeHost, what the wait cursor and the face animation ask of
// the rest of the game: the define table's face records and blink timing, the
// message window's page state and the animation switches.
#pragma once

#include <cstdint>

#include "graphics/game_picture_host.h"

inline constexpr int kFaceValueCount = 12;

// The numbers of one face record, numbered as the define text gives them.
struct FaceValues {
  const char* name = "";                    // the record's own name
  int32_t value[kFaceValueCount + 1] = {};  // value[1] to value[12]; value[0] stays 0

  int32_t Value(int n) const { return (n >= 0 && n <= kFaceValueCount) ? value[n] : 0; }
};

class AnimeHost : public GamePictureHost {
 public:
  // Face records; false (out untouched) when there is none.
  virtual bool FindMepachi(const char* name, FaceValues* out) = 0;
  virtual bool FindKuti(const char* name, FaceValues* out) = 0;
  virtual bool FindKutiInGroup(const char* name, const char* group, FaceValues* out) = 0;
  virtual bool FindFullAnime(int index, const char* group, FaceValues* out) = 0;
  // The define table's blink timing: three values, null when there is no table.
  virtual int32_t* MepachiTime() = 0;

  // 0 while the message window rebuilds a page after a load.
  virtual int PageReady() = 0;
  // The system data's mouth switch and full-face switch, and the play
  // state's full-face switch; 1 is on.
  virtual int MouthAnimationOn() = 0;
  virtual int FullAnimationOn() = 0;
  virtual int PlayFullAnimationOn() = 0;
};
