// text_system_expand.cpp: variable references in message texts: "@s", "@f"
// and "@g" with three digits, and "@{alias}" naming one of them.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/encoding.h"
#include "platform/message_box.h"
#include "platform/sj_literal.h"
#include "text/character_cut.h"
#include "text/text_host.h"
#include "text/text_system.h"

namespace {

// The working buffer holds 999 bytes and the NUL; an alias name 99.
constexpr size_t kExpandedBytes = 999;
constexpr size_t kAliasNameBytes = 99;
constexpr size_t kStringFlagBytes = 100;
constexpr int kFlagDigits = 3;

std::string MissingAliasText(const std::string& name) {
  return std::string(u8"「"_sj) + name + u8"」を検索してください。"_sj + "\r\n" +
         u8"Alias変換エラーが発生しています。"_sj + "\r\n\r\n" +
         u8"スクリプタ、プログラマへの連絡が必要です。"_sj;
}

// atoi without its overflow: far larger numbers than any flag saturate.
int ParseNumber(const char* s) {
  while (*s == ' ' || (*s >= '\t' && *s <= '\r')) ++s;
  const bool negative = *s == '-';
  if (*s == '-' || *s == '+') ++s;
  long v = 0;
  for (; *s >= '0' && *s <= '9'; ++s) v = std::min(v * 10 + (*s - '0'), 1000000L);
  return static_cast<int>(negative ? -v : v);
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The position of the '}' closing a name that starts at i, walking whole
// characters; npos when the text ends first.
size_t ClosingBrace(const std::string& s, size_t i) {
  while (i < s.size() && s[i] != '}') i += platform::IsLeadByte(s[i]) && i + 1 < s.size() ? 2 : 1;
  return i < s.size() ? i : std::string::npos;
}

// Appends whole characters of the text while the result stays within the limit.
bool AppendBounded(std::string* out, const char* text, size_t n) {
  for (size_t i = 0; i < n;) {
    const size_t step = platform::IsLeadByte(text[i]) && i + 1 < n ? 2 : 1;
    if (out->size() + step > kExpandedBytes) return false;
    out->append(text + i, step);
    i += step;
  }
  return true;
}

}  // namespace

void TextSystem::FlagReference(char kind, int number, std::string* out) {
  if (!host_) return;
  if (kind == 's') {
    if (const char* flag = host_->StringFlag(number))
      out->append(flag, strnlen(flag, kStringFlagBytes));
    return;
  }
  int32_t value = 0;
  const bool known =
      kind == 'f' ? host_->LocalFlag(number, &value) : host_->GlobalFlag(number, &value);
  *out += std::to_string(known ? value : 0);
}

void TextSystem::ExpandVariables(const char* text, String* out) {
  if (!out) return;
  std::string src = text ? text : "";
  std::string result;
  size_t i = 0;
  while (i < src.size()) {
    const char c = src[i];
    const char next = i + 1 < src.size() ? src[i + 1] : '\0';
    if (platform::IsLeadByte(c) && next != '\0') {
      if (!AppendBounded(&result, &src[i], 2)) break;
      i += 2;
      continue;
    }
    if (c == '@' && (next == 's' || next == 'f' || next == 'g')) {
      const size_t digits = std::min<size_t>(kFlagDigits, src.size() - (i + 2));
      const int number = ParseNumber(src.substr(i + 2, digits).c_str());
      std::string value;
      FlagReference(next, number, &value);
      if (!AppendBounded(&result, value.data(), value.size())) break;
      i += 2 + digits;
      continue;
    }
    if (c == '@' && next == '{') {
      const size_t close = ClosingBrace(src, i + 2);
      if (close != std::string::npos) {
        const std::string name =
            src.substr(i + 2, CharacterCut(&src[i + 2], close - (i + 2), kAliasNameBytes));
        std::string value;
        const bool found = host_ && host_->LookupAlias(name.c_str(), &value);
        const char kind = found && !value.empty() ? Lower(value[0]) : '\0';
        if (kind == 'f' || kind == 's' || kind == 'g') {
          // Rewritten in place as the flag reference it names, and read again.
          char ref[16];
          std::snprintf(ref, sizeof ref, "@%c%03d", kind, ParseNumber(value.c_str() + 1));
          src.replace(i, close + 1 - i, ref);
          continue;
        }
        if (host_) {
          host_->ShowMessageBox(MissingAliasText(name).c_str(), nullptr, platform::kMbIconWarning);
          host_->WriteAliasLog();
        }
        i = close + 1;
        continue;
      }
    }
    if (!AppendBounded(&result, &src[i], 1)) break;
    ++i;
  }
  out->Assign(result.c_str());
}
