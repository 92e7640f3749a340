// macro_flow_test.cpp: macro calls, aliases, if/else/endif and the selections
// of the base set: their bytes, their compile.log lines, and the source errors
// that fail the compile.
#include "define_fixture.h"

namespace {

struct Case {
  const char* source;    // after "CompileLevel 1"
  const char* expected;  // code bytes, compiler_fixture.h notation
};

}  // namespace

class MacroFlow : public DefineTest {
 protected:
  // A fresh compiler per case over the same define table.
  int CompileCase(const std::string& utf8_body, std::vector<uint8_t>* code) {
    // The assignment destroys the previous compiler, which table_ was last given, so SetScenarioVM
    // has to hand it the new one before Compile() runs.
    vm_case_ = std::make_unique<ScenarioVM>();
    vm_case_->SetCompilerHost(&host_);
    vm_case_->SetDefineTable(&table_);
    table_.SetScenarioVM(vm_case_.get());
    const std::string source = platform::ToCp932("CompileLevel 1\n" + utf8_body);
    vm_case_->SourceTokenizer().LoadFromMemory(source.data(), static_cast<int>(source.size()));
    const int result = vm_case_->Compile();
    *code = CodeBytes();
    return result;
  }
  // A member, not a local, so that a test can still ask for texts and alias counts after
  // CompileCase returns.
  std::unique_ptr<ScenarioVM> vm_case_;
};

TEST_F(MacroFlow, StatementsWriteTheirBytes) {
  // The names in parentheses are the macros' own parameters. A call stores its arguments into them
  // before the jump: Walk 10 sets f5 to 10, then writes opcode 12. In Mixed only g7 and f3 get
  // stores; t1 and the number 9 still use up an argument each.
  ASSERT_EQ(CompileDefine(
                "MacroEntry Walk ( f5 ) MacroEntry Say ( s2 ) MacroEntry Mixed ( g7 t1 9 f3 )\n"),
            1);
  // With if/else the test takes 12 bytes (12 to 23), the first FlagSet 8 (to 31) and the jump over
  // the other branch 5 (to 36), so the else part starts at 37 and ends at 45. In the three-way
  // Select, continue jumps back to 12, the Select itself, and break to 47, past the last case.
  // Walk is called before its body appears, yet both calls get 37, where that body starts.
  const Case cases[] = {
      {"if f1 = 5\nendif", "38 c:> w:1 d:5 d:24"},
      {"if f1 == 5\nFlagSet f2 1\nelse\nFlagSet f3 1\nendif",
       "38 c:> w:1 d:5 d:37 30 c:> w:2 d:1 11 d:45 30 c:> w:3 d:1"},
      {"if f1 < g2\nendif", "61 c:> w:1 c:? w:2 d:23"},
      {"if f1 != 2 endif if f1 > 2 endif if f1 <= 2 endif if f1 >= 2 endif",
       "37 c:> w:1 d:2 d:24 41 c:> w:1 d:2 d:36 40 c:> w:1 d:2 d:48 39 c:> w:1 d:2 d:60"},
      {"if f1 = 1\nif f2 = 2\nendif\nFlagSet f3 1\nendif",
       "38 c:> w:1 d:1 d:44 38 c:> w:2 d:2 d:36 30 c:> w:3 d:1"},
      {"if f1 = 1\nFlagSet f2 1\nendif",
       "38 c:> w:1 d:1 d:32 30 c:> w:2 d:1"},  // no line end after endif
      {"Select\ncase A\nbreak\ncase B\ncontinue\ncase C\nbreak\nendselect",
       "220 3 d:0 d:1 d:2 221 1 11 d:47 221 2 11 d:12 221 3 11 d:47"},
      {"Select case A endselect", "220 1 d:0 221 1"},
      {"SP a b c d e f end SD 3", "220 6 d:0 d:1 d:2 d:3 d:4 d:5 221 3"},
      {"Walk 10\nWalk g3\nMacro Walk\nMacroEnd",
       "30 c:> w:5 d:10 12 d:37 54 c:> w:5 c:? w:3 12 d:37 13"},
      {"Say s4 Say hello Label Say", "32 w:2 w:4 12 d:34 31 w:2 d:0 12 d:34"},
      {"Mixed f1 text 4 2 Label Mixed", "54 c:? w:7 c:> w:1 30 c:> w:3 d:2 12 d:32"},
      {"Alias hero f10\nFlagSet hero 1", "30 c:> w:10 d:1"},
      {"Alias arg g4\nWalk arg Label Walk", "54 c:> w:5 c:? w:4 12 d:24"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> code;
    EXPECT_EQ(CompileCase(c.source, &code), 1) << c.source << "\n" << Log();
    EXPECT_EQ(code, Bytes(c.expected)) << c.source;
  }
  std::vector<uint8_t> code;
  const std::string select_print = Utf8(u8"SelectPrint はい いいえ end");
  ASSERT_EQ(CompileCase(select_print, &code), 1);
  EXPECT_EQ(code, Bytes("220 2 d:0 d:1"));
  // Texts are kept in CP932 and numbered from 0, so the second choice is text 1; the closing end
  // is not a choice.
  const std::string no = Sj(u8"いいえ");
  EXPECT_EQ(vm_case_->Text(1), no);
}

TEST_F(MacroFlow, SystemLabelsCountUpFromZero) {
  ScenarioVM vm;
  EXPECT_STREQ(vm.NewSysLabel(), "_SYSLABEL_00000");
  EXPECT_STREQ(vm.NewSysLabel(), "_SYSLABEL_00001");
}

TEST_F(MacroFlow, MacroArgumentsOfTheWrongKindOrNumberWriteTheirLine) {
  // Far is accepted here although its parameter f900 is outside 0-799; the error comes only when a
  // call uses it.
  ASSERT_EQ(CompileDefine("MacroEntry Walk ( f5 ) MacroEntry Say ( s2 ) MacroEntry Far ( f900 )\n"),
            1);
  const std::string type_line = Utf8(
      u8"「Say」のマクロ呼出で、指定されたパラメータと違う型で実行しようとしています。　--- "
      u8"マクロの設定と呼出を確認してください。 ---(Line:2)");
  const std::string walk_line = Utf8(
      u8"「Walk」のマクロ呼出で、指定されたパラメータと違う型で実行しようとしています。　--- "
      u8"マクロの設定と呼出を確認してください。 ---(Line:2)");
  const std::string flag_line = Utf8(
      u8"フラグ番号「900」が指定されています。 --- フラグ番号は「0-799」が有効です。 ---(Line:2)");
  const std::string operand_line =
      Utf8(u8"「f900」を検索してください。　--- フラグの指定に誤りがあります。 ---(Line:2)");
  struct Bad {
    const char* source;
    const char* expected;
    std::vector<std::string> lines;
  } cases[] = {
      {"Say f1 Label Say", "12 d:17", {type_line}},
      {"Say 12 Label Say", "31 w:2 d:0 12 d:24", {}},  // a number is a text for a string flag
      {"Walk s1 Label Walk", "12 d:17", {walk_line}},
      {"Walk f900 Label Walk", "12 d:17", {flag_line, operand_line}},
      {"Far 1 Label Far",
       "12 d:17",
       {flag_line,
        Utf8(u8"「1」を検索してください。　--- フラグの指定に誤りがあります。 ---(Line:2)")}},
  };
  // A refused argument writes no store, but the call is still written: 12 plus its 5 bytes is 17,
  // where the label lies. The compile must succeed exactly when no log lines are expected.
  for (const Bad& c : cases) {
    std::vector<uint8_t> code;
    EXPECT_EQ(CompileCase(c.source, &code), c.lines.empty() ? 1 : 0) << c.source;
    EXPECT_EQ(code, Bytes(c.expected)) << c.source;
    EXPECT_EQ(LogLines(), c.lines) << c.source;
  }
}

TEST_F(MacroFlow, AliasDuplicatesWarnAndTheFirstEntryWins) {
  std::vector<uint8_t> code;
  // Alias names ignore case, so A repeats a, while b is a second name for f1. Both only warn, and
  // FlagSet a finds the first entry, f1.
  ASSERT_EQ(CompileCase("Alias a f1\nAlias A f2\nAlias b f1\nFlagSet a 1\n", &code), 1);
  EXPECT_EQ(code, Bytes("30 c:> w:1 d:1"));
  const std::vector<std::string> expected = {
      Utf8(u8"WARNING : "
           u8"同一のAlias名「A」が登録されています。通常に動作しますが、先に登録した方が優先されま"
           u8"す。"
           u8"同一名の２回目以降は検索されることがないので、やる意味がありません。(Line:3)"),
      Utf8(u8"WARNING : "
           u8"別名で同一のフラグ「f1」が、Alias命令で登録されています。通常に動作しますが、"
           u8"特殊な場合を除き、混乱を招くおそれがありますので、やらないほうが無難です。(Line:4)"),
  };
  EXPECT_EQ(LogLines(), expected);
}

TEST_F(MacroFlow, AliasesThatDoNotFitAreRefused) {
  // The longest name accepted is 39 characters and the longest value 9; one more in either is
  // refused and not counted.
  const std::string name39(39, 'n'), name40(40, 'n');
  struct AliasCase {
    std::string source;
    int result;
    int count;
  } cases[] = {
      {"Alias " + name39 + " 123456789", 1, 1},
      {"Alias " + name40 + " f1", 0, 0},
      {"Alias hero 1234567890", 0, 0},
  };
  for (const AliasCase& c : cases) {
    std::vector<uint8_t> code;
    EXPECT_EQ(CompileCase(c.source, &code), c.result) << c.source;
    EXPECT_EQ(vm_case_->AliasCount(), c.count) << c.source;
    EXPECT_EQ(LogLines().size(), c.result ? 0u : 1u) << c.source;
  }
  std::string full;
  for (int i = 0; i <= ALIAS_TABLE_SIZE; ++i)
    full += "Alias a" + std::to_string(i) + " v" + std::to_string(i) + "\n";
  std::vector<uint8_t> code;
  EXPECT_EQ(CompileCase(full, &code), 0);
  EXPECT_EQ(vm_case_->AliasCount(), ALIAS_TABLE_SIZE);
  const std::string line = Utf8(
      u8"「a200」を検索してください。　--- "
      u8"Aliasの登録数が上限の200個に達しているため、登録しませんでした。 ---(Line:202)");
  EXPECT_EQ(LogLines(), std::vector<std::string>{line});
}

TEST_F(MacroFlow, SourceErrorsFailTheCompile) {
  struct Bad {
    const char* source;
    const char8_t* line;
  } cases[] = {
      {"else", u8"「else」を検索してください。　--- 対応する「if」がありません。 ---(Line:2)"},
      {"endif", u8"「endif」を検索してください。　--- 対応する「if」がありません。 ---(Line:2)"},
      {"if f1 = 1\nFlagSet f1 2\n",
       u8"「endif」が存在しないため、「if」の終了が判別できません。(Line:2)"},
      {"Select\ncase A\n",
       u8"「endselect」が存在しないため、「select」の終了が判別できません。(Line:2)"},
      {"Select case A Select case B endselect endselect",
       u8"「Select」を検索してください。　--- 「Select」の中に「Select」は書けません。 "
       u8"---(Line:2)"},
      {"break",
       u8"「break」を検索してください。　--- 「Select」の外で使われています。 ---(Line:2)"},
      {"continue",
       u8"「continue」を検索してください。　--- 「Select」の外で使われています。 ---(Line:2)"},
      {"case A",
       u8"「case」を検索してください。　--- 「Select」の外で使われています。 ---(Line:2)"},
      {"Select case 1 case 2 case 3 case 4 case 5 case 6 case 7 endselect",
       u8"「Select」を検索してください。　--- 選択肢が多すぎます。選択肢は6個までです。 "
       u8"---(Line:2)"},
      {"SP 1 2 3 4 5 6 7 end",
       u8"「SP」を検索してください。　--- 選択肢が多すぎます。選択肢は6個までです。 ---(Line:2)"},
      {"SP 1 2 3 4 5 6 7 8 end",
       u8"「8」が意味のある情報かわかりませんが、できるなら検索してみてください。　--- "
       u8"選択肢(SP命令)で end を入れ忘れている可能性があります。 ---(Line:2)"},
      {"if f1 ~ 2 endif",
       u8"「~」を検索してください。　--- 比較の指定に誤りがあります。 ---(Line:2)"},
      {"if f1 = c2 endif",
       u8"「c2」を検索してください。　--- フラグの指定に誤りがあります。 ---(Line:2)"},
  };
  for (const Bad& c : cases) {
    std::vector<uint8_t> code;
    EXPECT_EQ(CompileCase(c.source, &code), 0) << c.source;
    const std::string line = Utf8(c.line);
    EXPECT_EQ(LogLines(), std::vector<std::string>{line}) << c.source;
  }
}

TEST_F(MacroFlow, NineteenIfsMayBeOpenButNotTwenty) {
  for (const int depth : {19, 20}) {
    std::string source;
    for (int i = 0; i < depth; ++i) source += "if f1 = 1\n";
    for (int i = 0; i < depth; ++i) source += "endif\n";
    std::vector<uint8_t> code;
    EXPECT_EQ(CompileCase(source, &code), depth == 19 ? 1 : 0) << depth;
  }
  const std::string line = Utf8(
      u8"「if」を検索してください。　--- "
      u8"「if」の入れ子が深すぎます。同時に開いておける「if」は19個までです。 ---(Line:21)");
  EXPECT_EQ(LogLines(), std::vector<std::string>{line});
}

TEST_F(MacroFlow, ASelectEndingTheSourceCompiles) {
  std::vector<uint8_t> code;
  EXPECT_EQ(CompileCase("Select case A endselect", &code), 1);
  // endselect has to close the first selection fully, or the second would be refused as nested.
  EXPECT_EQ(CompileCase("Select case A break endselect Select case B endselect", &code), 1)
      << "selections follow one another";
}
