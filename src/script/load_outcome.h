// load_outcome.h: LoadOutcome, why a start-up loader (the define table's or
// the scenario's) ended the way it did, so the entry can tell the player
// what went wrong and end with a failing exit code.
#pragma once

enum class LoadOutcome {
  kOk,               // loaded, or compiled as asked
  kCompileFailed,    // the compile ran and failed; compile.log has the lines
  kSourceMissing,    // a compile was asked for and its text could not be read
  kCompiledMissing,  // the compiled file is not there
  kCompiledDamaged,  // the compiled file is there but does not load
};
