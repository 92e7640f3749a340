// scenario_vm_keywords_test.cpp: every keyword the compiler knows, compiled by
// it and stepped by the interpreter, both running and seeking a case: the
// interpreter must land on the next instruction after each one.
#include <memory>
#include <string>

#include "script/keyword_table.h"
#include "vm_fixture.h"

namespace {

// A source token for each operand kind.
std::string TokenFor(Operand op) {
  switch (op) {
    case Operand::kByte: return "1";
    case Operand::kInt16: return "2";
    case Operand::kInt32: return "3";
    case Operand::kValue:
    case Operand::kValueFlag: return "f7";
    case Operand::kFlag: return "f8";
    case Operand::kStringRef: return "s1";
    case Operand::kStringRefDest: return "s2";
    case Operand::kLabel: return "L";
    case Operand::kIgnoredNumber: return "5";
    default: return "name";
  }
}

std::string ArgumentsOf(const KeywordSpec& k) {
  if (k.form == KeywordForm::kFlagCheck) return "f8 = 3 L";
  if (k.form == KeywordForm::kF2FCheck) return "f8 = f9 L";
  if (k.form == KeywordForm::kEffect) return "5";
  std::string args;
  if (k.form == KeywordForm::kSequence) {
    for (const ExpansionStep* s = k.steps; s && s->kind != ExpansionStep::kEnd; ++s)
      if (s->kind == ExpansionStep::kOperand) args.append(" ").append(TokenFor(s->operand));
    return args;
  }
  for (Operand op : k.operands) {
    if (op == Operand::kNone) break;
    args.append(" ").append(TokenFor(op));
  }
  return args;
}

class ScenarioVMKeywords : public VmTest {
 protected:
  // Compiles in a VM of its own (one compile per object) and loads it.
  std::unique_ptr<ScenarioVM> CompileAndLoad(const std::string& source) {
    auto vm = std::make_unique<ScenarioVM>();
    vm->SetCompilerHost(&host_);
    vm->SetVmHost(&vm_host_);
    vm->SetStepLimit(10000);
    vm->SourceTokenizer().LoadFromMemory(source.data(), static_cast<int>(source.size()));
    if (vm->Compile() != 1 || vm->LoadScenario("tv2_sce", 0) != 1) return nullptr;
    vm->Restart();
    return vm;
  }
};

TEST_F(ScenarioVMKeywords, EveryKeywordIsSteppedWhenRunAndWhenSeeking) {
  std::vector<std::string> statements;
  for (size_t i = 0; i < kKeywordCount; ++i) {
    const KeywordSpec& k = kKeywords[i];
    if (std::string(k.name) == "Program") {
      statements.push_back("Program 7 0");  // 1 would restart, 2 quit
      continue;
    }
    statements.push_back(k.name + ArgumentsOf(k));
  }
  statements.push_back(Utf8(u8"w1234567太郎「やあ」"));
  statements.push_back(Utf8(u8"「ひとりごと」"));
  statements.push_back("KorvelScript\nCMA pic 1");
  statements.push_back("KorvelScript\nCM pic 1 2 3");
  // Seen-picture and seen-scene flags in a destination place, and a literal
  // in a second flag's place.
  statements.push_back("KorvelScript\nFlagSet c5 3");
  statements.push_back("KorvelScript\nFlagAdd v5 f2");
  statements.push_back("KorvelScript\nFInc c1399");
  statements.push_back("KorvelScript\nJZ c5 f2 L");
  statements.push_back("KorvelScript\nif (v5 == f2)\nendif");
  statements.push_back("F2FSet f3 5");
  statements.push_back("F2FAdd f3 -5");

  for (const std::string& statement : statements) {
    for (bool seek : {false, true}) {
      vm_host_ = FakeVmHost();
      const std::string source = platform::ToCp932(statement) + "\nSD 1\nLabel L\nFlagSet f1 1\n";
      std::unique_ptr<ScenarioVM> vm = CompileAndLoad(source);
      ASSERT_TRUE(vm) << statement << "\n" << Log();
      if (seek) vm->SeekCase(1);
      for (int run = 0; run < 6 && vm_host_.record.play.local_flags[1] == 0; ++run)
        vm->Run(STEP_MODE_RUN);
      EXPECT_EQ(vm_host_.record.play.local_flags[1], 1) << statement << (seek ? " (seeking)" : "");
      EXPECT_EQ(vm->InstructionPointer(), vm->CodeEnd()) << statement << (seek ? " (seeking)" : "");
    }
  }
}

}  // namespace
