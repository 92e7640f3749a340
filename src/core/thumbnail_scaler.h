// thumbnail_scaler.h: the save screen's thumbnail scaler: fit a size into a
// box, then average boxes of source pixels into the smaller surface.
#pragma once

class Surface;

void FitSize(int width, int height, int* out_width, int* out_height, int box_width, int box_height);
// The target is created at the width raised to a multiple of 8 by the height;
// 0 when either surface is unusable or the target could not be made.
int BoxDownscale(int target_width, int target_height, Surface* source, Surface* target);
int MakeThumbnail(Surface* source, Surface* target, int box_width, int box_height);
