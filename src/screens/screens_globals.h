// screens_globals.h: the screens layer's engine objects that live for the
// whole run; the entry defines them with the other globals, in their order.
#pragma once

#include "core/globals.h"
#include "screens/choice_menu.h"

extern ChoiceMenu g_choice_menu;
