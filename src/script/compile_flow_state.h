// compile_flow_state.h: CompileFlowState, what the scenario compiler keeps from
// one statement to the next for system labels, open ifs and the selection.
#pragma once

inline constexpr int kSysLabelBytes = 20;
// Entry 0 of the if-label stack is never used, so 19 ifs can be open at once.
inline constexpr int kIfStackSize = 20;
// The choice menu's rows.
inline constexpr int kMaxChoices = 6;

struct CompileFlowState {
  int sys_label_counter = 0;
  char sys_label[kSysLabelBytes] = {};
  int if_depth = 0;
  char else_labels[kIfStackSize][kSysLabelBytes] = {};
  char end_labels[kIfStackSize][kSysLabelBytes] = {};
  char select_start[kSysLabelBytes] = {};
  char select_break[kSysLabelBytes] = {};
  int case_counter = 0;
  bool select_open = false;
};
