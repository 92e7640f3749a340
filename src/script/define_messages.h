// define_messages.h: the compile.log texts of the define table, the aliases,
// macros, conditionals, selections and the extended keyword set, CP932.
#pragma once

#include "platform/sj_literal.h"

namespace define_messages {

// Lines kept word for word: scenario writers search compile.log for them.
inline const char* const kMissingEndif =
    u8"「endif」が存在しないため、「if」の終了が判別できません。"_sj;
inline const char* const kMissingEndselect =
    u8"「endselect」が存在しないため、「select」の終了が判別できません。"_sj;
// The text opens with the closing bracket, so it finishes a line that already holds the opening
// bracket and the quoted word; it does not stand alone.
inline const char* const kSelectPrintNoEnd =
    u8"」が意味のある情報かわかりませんが、できるなら検索してみてください。　--- 選択肢(SP命令)で end を入れ忘れている可能性があります。 ---"_sj;
inline const char* const kMacroType =
    u8"」のマクロ呼出で、指定されたパラメータと違う型で実行しようとしています。　--- マクロの設定と呼出を確認してください。 ---"_sj;
// First half of a warning: the flag registered twice goes between this text and kAliasValueClose,
// which brings the closing bracket.
inline const char* const kAliasValueOpen = u8"WARNING : 別名で同一のフラグ「"_sj;
inline const char* const kAliasValueClose =
    u8"」が、Alias命令で登録されています。通常に動作しますが、特殊な場合を除き、混乱を招くおそれがありますので、やらないほうが無難です。"_sj;
// The repeated alias name goes between this and kAliasNameClose. The second half tells writers
// that the first registration wins, so it has to agree with the order in which aliases are
// searched.
inline const char* const kAliasNameOpen = u8"WARNING : 同一のAlias名「"_sj;
inline const char* const kAliasNameClose =
    u8"」が登録されています。通常に動作しますが、先に登録した方が優先されます。同一名の２回目以降は検索されることがないので、やる意味がありません。"_sj;
// Tells the writer that the number of "case" lines decides, not the count given to "Select", and
// that the script still runs.
inline const char* const kSelectCount =
    u8"WARNING : Select文で、指定された選択肢の個数と、実際のcaseの数が一致していません。「Select」を検索して調査してください。「case」の数を基準にしたので、動作には影響有りません。"_sj;

// One constant holding several lines, parted by CR LF. Its last sentence says that compiling ends
// here, so it suits a refusal that stops the compile, not a warning.
inline const char* const kRefuseFlag =
    u8"「Flag」命令は実装していません。\r\n「Alias」命令で置き換えをお願いします。　どうしても「Flag」命令が必要だとしても、「Alias」を使用してください\r\n\r\n予想でしかないですが、「Flag」命令で使用するフラグ番号を指定しない場合、スクリプトでは、バグになり得る可能性が高いと思われるからです。\r\nそのため、コンパイル処理はここで終了します。"_sj;
inline const char* const kRefuseFlagMul =
    u8"「FlagMul」「FMul」命令は実装していません。\r\n「FAdd」命令などで代用してください。どうしても必要ならプログラマに連絡お願いします。"_sj;
inline const char* const kRefuseFlagDiv =
    u8"「FlagDiv」「FDiv」命令は実装していません。\r\n「FSub」命令などで代用してください。どうしても必要ならプログラマに連絡お願いします。"_sj;
inline const char* const kRefuseFlagExc =
    u8"「FlagExc」「FExc」命令は実装していません。\r\n「FSub」命令などで代用してください。どうしても必要ならプログラマに連絡お願いします。"_sj;
inline const char* const kRefuseFlagRnd =
    u8"「FlagRnd」「FRnd」命令は実装していません。\r\nどうしても必要ならプログラマに連絡お願いします。"_sj;
inline const char* const kRefuseJumpS =
    u8"「JS??」系の命令は実装していません。\r\n通常のジャンプ命令、IF等で代用お願いします。どうしても必要ならプログラマに連絡お願いします。"_sj;

inline const char* const kQuoteOpen = u8"「"_sj;
// The memo the extended SaveStatus writes: one full-width space.
inline const char* const kFullWidthSpace = u8"　"_sj;

// Lines of the checks this compiler adds; each follows "「" and the token.
inline const char* const kElseWithoutIf =
    u8"」を検索してください。　--- 対応する「if」がありません。 ---"_sj;
// The limit of 19 open "if"s is part of the text, so a change of the nesting limit needs a change
// here too.
inline const char* const kIfTooDeep =
    u8"」を検索してください。　--- 「if」の入れ子が深すぎます。同時に開いておける「if」は19個までです。 ---"_sj;
inline const char* const kBadIfCondition =
    u8"」を検索してください。　--- 条件は「if (f1 == 5)」のように、括弧を空白なしで続けて書いてください。 ---"_sj;
inline const char* const kNestedSelect =
    u8"」を検索してください。　--- 「Select」の中に「Select」は書けません。 ---"_sj;
inline const char* const kOutsideSelect =
    u8"」を検索してください。　--- 「Select」の外で使われています。 ---"_sj;
inline const char* const kTooManyChoices =
    u8"」を検索してください。　--- 選択肢が多すぎます。選択肢は6個までです。 ---"_sj;
// The limit of 39 bytes is spelled out in the text, as are the 9 bytes and 200 entries in the next
// two messages; none of them follows a constant.
inline const char* const kAliasNameTooLong =
    u8"」を検索してください。　--- Alias名が長すぎます。Alias名は39バイトまでです。登録しませんでした。 ---"_sj;
inline const char* const kAliasValueTooLong =
    u8"」を検索してください。　--- Aliasの値が長すぎます。値は9バイトまでです。登録しませんでした。 ---"_sj;
inline const char* const kAliasTableFull =
    u8"」を検索してください。　--- Aliasの登録数が上限の200個に達しているため、登録しませんでした。 ---"_sj;
inline const char* const kCgMidCenterOpen = u8"WARNING : 「"_sj;
inline const char* const kCgMidCenterClose =
    u8"」命令は実装していません。数値は読み飛ばし、何も出力しません。"_sj;
// Ends in the middle of a sentence on purpose: DefineTable::LogRefused adds the limit and the
// closing " ---".
inline const char* const kDefineTableFull =
    u8"」を検索してください。　--- 定義ファイルの表が一杯か番号が範囲外のため、登録しませんでした。上限："_sj;
// Stands alone without a quoted token, since the output is found too large after the whole text
// has been compiled.
inline const char* const kDefineTooLarge =
    u8"定義ファイルのコンパイル結果が大きすぎるため、書き出しませんでした。"_sj;

}  // namespace define_messages
