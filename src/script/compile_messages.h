// compile_messages.h: the texts of compile.log and of the compiler's message
// boxes, CP932.
#pragma once

#include "platform/sj_literal.h"

namespace compile_messages {

// Where a failed compile is announced beyond compile.log: one line on stderr
// (ASCII, for a terminal) and, when the game was to play on, a box.
inline constexpr char kCompileFailedNote[] =
    "quilve: the compile failed; compile.log holds the details";
// The text sends the player to compile.log by name, so it has to change along with that file name.
inline const char* const kCompileFailedBox =
    u8"コンパイルに失敗しました。\r\n詳しくは compile.log を見てください。"_sj;

inline const char* const kLogOpening = u8"*** スクリプトコンパイル　エラー記録 開始 ***"_sj;
inline const char* const kLogClosing = u8"*** スクリプトコンパイル　エラー記録 終了 ***"_sj;
// Ends in a colon because the count of processed lines is meant to follow it.
inline const char* const kProgress = u8"処理済みの行："_sj;

// "「" token ... explanation: most lines quote the offending token so.
inline const char* const kQuoteOpen = u8"「"_sj;
// This pair puts a space on the inner side of each bracket, so it belongs with kOverflowClose and
// not with the closings below.
inline const char* const kOverflowOpen = u8"「 "_sj;
inline const char* const kOverflowClose =
    u8" 」を検索してください。　--- \"を囲み忘れている可能性があります。バッファオーバーフローのため強制終了します。 ---"_sj;
// This and the next four texts begin with the closing bracket, so they complete a line begun with
// kQuoteOpen and the token.
inline const char* const kNotANumber =
    u8"」を検索してください。　--- 数値を指定する所に、それ以外の文字が使用されている可能性があります。 ---"_sj;
inline const char* const kBadFlag =
    u8"」を検索してください。　--- フラグの指定に誤りがあります。 ---"_sj;
inline const char* const kNotAStringFlag =
    u8"」を検索してください。　--- 文字列フラグ以外が使用されている可能性があります。 ---"_sj;
inline const char* const kBadRelation =
    u8"」を検索してください。　--- 比較の指定に誤りがあります。 ---"_sj;
// The limit of 199 is written into the text and must follow any change of the real one. It counts
// bytes, so a name in two-byte characters fits 99 of them.
inline const char* const kSpeakerTooLong =
    u8"」を検索してください。　--- 話者名が長すぎます。話者名は199バイトまでです。 ---"_sj;

// Three parts enclose two numbers, the flag given and the highest valid one. With 5000 and 4999
// the line reports flag 5000 and names 0-4999 as the valid range.
inline const char* const kFlagNumberOpen = u8"フラグ番号「"_sj;
inline const char* const kFlagNumberMiddle = u8"」が指定されています。 --- フラグ番号は「0-"_sj;
inline const char* const kFlagNumberClose = u8"」が有効です。 ---"_sj;

inline const char* const kPictureOpen = u8"画像ファイル「"_sj;
inline const char* const kSoundOpen = u8"音ファイル「"_sj;
// Fits after either the picture or the sound opening and a file name, as does kNeverUsed.
inline const char* const kDoesNotExist = u8"」は存在しません。"_sj;
inline const char* const kNeverUsed = u8"」は、スクリプト内で使用されていません。"_sj;
inline const char* const kLabelOpen = u8"飛び先ラベル「"_sj;
inline const char* const kLabelNotFound = u8"」が発見できませんでした。"_sj;
inline const char* const kOutputTooLarge =
    u8"コンパイル結果が大きすぎるため、コンパイルを中止しました。"_sj;
// Unlike kOutputTooLarge, which reports an aborted compile, this is a warning: only the further
// line information is dropped.
inline const char* const kLineMapFull =
    u8"WARNING : デバッグ用の行情報が多すぎるため、これ以降の行情報は記録されません。"_sj;
inline const char* const kFileOpen = u8"ファイル「"_sj;
inline const char* const kWriteFailed = u8"」の書き込みに失敗しました。"_sj;

inline const char* const kScriptCaption = u8"スクリプトメッセージ"_sj;
inline const char* const kLabelLimit =
    u8"登録できるラベル数に限界がきてしまいました。\r\nプログラムに変更を加える必要があると思われるので、連絡ください。"_sj;
inline const char* const kJumpLimit =
    u8"登録できるジャンプラベル数に限界がきてしまいました。\r\nプログラムに変更を加える必要があると思われるので、連絡ください。"_sj;
inline const char* const kTextLimit =
    u8"登録できるテキスト数に限界がきてしまいました。\r\nプログラムに変更を加える必要があると思われるので、連絡ください。"_sj;
inline const char* const kNoCgFolder = u8"CGフォルダが存在しない"_sj;
inline const char* const kNoVoiceFolder = u8"voiceフォルダが存在しない"_sj;

}  // namespace compile_messages
