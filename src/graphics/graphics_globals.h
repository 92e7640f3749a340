// graphics_globals.h: the graphics layer's engine objects that live for the
// whole run; the entry defines them with the other globals, in their order.
#pragma once

#include "graphics/anime_system.h"
#include "graphics/effect_player.h"
#include "graphics/particle_effect.h"

extern EffectPlayer g_effect_player;
extern AnimeSystem g_anime_system;
extern ParticleEffect g_particle_effect;
