// scenario_compiler_log.cpp: compile.log and the checks that write to it.
#include <string>

#include "platform/files.h"
#include "script/compile_messages.h"
#include "script/scenario_compiler.h"

namespace msg = compile_messages;

// Writes compile.log and holds the number and flag checks that report to it. Messages go through
// WriteCompileLog, which opens the log at the first line, so the old file is deleted only once
// there is something to write. The checks log and return 0 but do not count a compile error; that
// is left to their callers.
void ScenarioCompiler::OpenCompileLog() {
  // The first line of a run starts a fresh log, whoever writes it.
  platform::DeleteFile("compile.log");
  compile_log_.SetPath("compile.log");
  compile_log_.AppendNewlines(1);
  compile_log_.AppendLine(msg::kLogOpening, 1);
  compile_log_.AppendNewlines(2);
}

// A GetLine of 7 is shown as (Line:8).
void ScenarioCompiler::AppendLineSuffix(std::string* message) const {
  *message += "(Line:" + std::to_string(source_.GetLine() + 1) + ")";
}

void ScenarioCompiler::WriteCompileLog(const std::string& line) {
  if (!log_opened_) {
    OpenCompileLog();
    log_opened_ = 1;
  }
  compile_log_.AppendLine(line.c_str(), 1);
}

void ScenarioCompiler::LogTokenLine(const char* token, const char* explanation) {
  std::string line = std::string(msg::kQuoteOpen) + token + explanation;
  AppendLineSuffix(&line);
  WriteCompileLog(line);
}

void ScenarioCompiler::LogFlagOperandError(const char* token) {
  LogTokenLine(token, msg::kBadFlag);
}

int ScenarioCompiler::CheckNumber(const char* token) {
  const char* p = token;
  if (*p == '-') ++p;
  for (; *p; ++p) {
    if (*p < '0' || *p > '9') {
      LogTokenLine(token, msg::kNotANumber);
      return 0;
    }
  }
  return 1;
}

// Valid numbers run from 0 to count - 1, and the message names that upper end: with a count of 100
// it quotes 99.
int ScenarioCompiler::CheckFlagNumber(int32_t n, int32_t count) {
  if (n >= 0 && n < count) return 1;
  std::string line = std::string(msg::kFlagNumberOpen) + std::to_string(n) +
                     msg::kFlagNumberMiddle + std::to_string(count - 1) + msg::kFlagNumberClose;
  AppendLineSuffix(&line);
  WriteCompileLog(line);
  return 0;
}
