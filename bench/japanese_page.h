// japanese_page.h: the 400-character CP932 page the text benchmarks lay out.
#pragma once

#include <string>

#include "platform/encoding.h"

// Repeats the converted text from its start until 400 characters are appended, counting characters
// rather than bytes; a lead byte takes its trail byte along, so no character is split.
inline std::string JapanesePage() {
  const std::string sentence = platform::ToCp932(reinterpret_cast<const char*>(
      u8"今日は朝から雨が降っていた。窓の外を眺めながら、私は昨日の出来事を思い出していた。"
      u8"あの時、彼女は何を言おうとしたのだろうか？「また明日」と笑って手を振った姿が浮かぶ。"));
  std::string page;
  size_t chars = 0;
  for (size_t i = 0; chars < 400; ++chars) {
    if (i >= sentence.size()) i = 0;
    const size_t n = platform::IsLeadByte(sentence[i]) ? 2 : 1;
    page.append(sentence, i, n);
    i += n;
  }
  return page;
}
