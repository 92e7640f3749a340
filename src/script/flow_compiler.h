// flow_compiler.h: FlowCompiler, the statements of the scenario compiler that
// keep state between statements or write more than one instruction: aliases,
// if/else/endif, the selections and the extended keyword set. It works on the
// scenario compiler's state for the length of one statement.
#pragma once

#include <string>

class ScenarioCompiler;

class FlowCompiler {
 public:
  explicit FlowCompiler(ScenarioCompiler& compiler) : compiler_(compiler) {}

  // A statement of the base set that writes no plain keyword row; 1 when the
  // token was one (a failure then marks the statement failed), else 0.
  int BaseStatement(const std::string& token);
  // The same for the extended set.
  int ExtendedStatement(const std::string& token);

  // The condition, the forward scan and the jump of an if; 1, or 0 when the
  // compile must end.
  int If(bool compact);

 private:
  int Else(const std::string& token);
  int Endif(const std::string& token);
  int Select(const std::string& token, bool counted);
  int Case(const std::string& token);
  int JumpOut(const std::string& token, bool to_start);
  int Endselect(const std::string& token);
  int SelectPrint(const std::string& token);
  int SelectDefault();
  int Alias();
  // Patches the choice count into the byte left at `at`, with its line-map entry.
  void PatchCount(int at, int count);
  // A source operand that must be a flag or a bare number: a 'c' or 'v' form
  // would put a tagged operand where the instruction reads a number.
  void EmitSourceOperand(const std::string& token, bool is_flag);
  // The extended set's statement forms.
  int FlagFromValue(int literal_op, int flag_op);
  int FlagConstant(int op, int value);
  int RelationJump(int offset);
  int Refuse(const char* line);
  int IgnoreNumbers(const char* name, int count);
  int LayerPicture(int op, int numbers);
  int ClearLayerFromOne();
  int Wait();
  int ViewEffect();

  ScenarioCompiler& compiler_;
};
