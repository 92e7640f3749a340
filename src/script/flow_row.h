// flow_row.h: FlowRow, one node of the flow chart as the define table holds it.
#pragma once

#include <cstdint>

struct FlowRow {
  int32_t node;
  int32_t flag;
  int32_t x;
  int32_t y;
  // Set on loading: the node's marker in the flow-chart sheet.
  int32_t marker_x;       // 26
  int32_t marker_y;       // 803 + 13 x node
  int32_t marker_width;   // 13
  int32_t marker_height;  // 13
  int32_t unused;
};
static_assert(sizeof(FlowRow) == 36);
