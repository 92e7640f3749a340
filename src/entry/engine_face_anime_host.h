// engine_face_anime_host.h: the define table's face-animation host on the
// engine's global objects.
#pragma once

#include "script/face_anime_host.h"

FaceAnimeHost& EngineFaceAnimeHost();
