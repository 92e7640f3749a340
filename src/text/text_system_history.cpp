// text_system_history.cpp: the 51-line message history, the save comment it
// writes, and a history entry laid out for display.
#include <cstring>
#include <utility>

#include "graphics/draw_surface.h"
#include "platform/encoding.h"
#include "platform/message_box.h"
#include "platform/sj_literal.h"
#include "text/character_cut.h"
#include "text/text_host.h"
#include "text/text_system.h"

namespace {

constexpr const char* kChoiceSpeaker = u8"選択"_sj;
constexpr const char* kThought = u8"（"_sj;
constexpr const char* kTypedAfterSpeaker = "@m";
constexpr int kChoiceMessage = 7;
constexpr int kTextModeSpeakerAlone = 3;  // modes 0..3 put the speaker on a line of its own
// Texts this long never reach the save comment: the field holds 605 bytes.
constexpr size_t kCommentTextLimit = 400;
constexpr size_t kSaveCommentBytes = 604;
constexpr size_t kBoxTextBytes = 999;
constexpr const char* kCommentCaption = u8"ヴェスカロン"_sj;
constexpr const char* kCommentTooLong =
    u8"長すぎます。不正終了を発生させる危険があるので、セーブコメントを保存せずに無視します："_sj;
constexpr uint32_t kClearKeyed = 0xFFFF00FF;
constexpr uint32_t kClearCoverage = 0xFF000000;

std::string CutAtCharacter(const std::string& text, size_t n) {
  return text.substr(0, CharacterCut(text.data(), text.size(), n));
}

bool Present(const std::optional<std::string>& s) { return s && !s->empty(); }

const char* Get(const std::optional<std::string>& s) { return s ? s->c_str() : nullptr; }

std::optional<std::string> Copy(const char* s) {
  return s ? std::optional<std::string>(s) : std::nullopt;
}

}  // namespace

void TextSystem::PushMessage(const char* voice, const char* speaker, const char* text,
                             std::string* name_out) {
  for (int i = HISTORY_SIZE - 1; i > 0; --i) history_[i] = std::move(history_[i - 1]);
  HistoryEntry& e = history_[0];
  e = HistoryEntry{};
  e.voice = Copy(voice);
  String expanded;
  if (speaker) {
    ExpandVariables(speaker, &expanded);
    e.speaker = expanded.CStr();
    if (name_out) {
      *name_out = *e.speaker;
      // A thought in parentheses moves no mouth.
      if (text && std::strncmp(text, kThought, 2) == 0) name_out->clear();
    }
  }
  if (text) {
    ExpandVariables(text, &expanded);
    e.text = expanded.CStr();
  }
  StoreSaveComment(Get(e.speaker), e.text ? *e.text : std::string());
}

void TextSystem::StoreSaveComment(const char* speaker, const std::string& text) {
  if (!host_) return;
  std::string comment = speaker ? speaker : "";
  if (text.size() < kCommentTextLimit) {
    comment += text;
  } else {
    ShowTooLongBox(text);
  }
  host_->SetSaveComment(CutAtCharacter(comment, kSaveCommentBytes).c_str());
}

void TextSystem::ShowTooLongBox(const std::string& text) {
  const std::string box = CutAtCharacter(std::string(kCommentTooLong) + text, kBoxTextBytes);
  host_->ShowMessageBox(box.c_str(), kCommentCaption, platform::kMbOk);
}

void TextSystem::ReplaceNewestEntry(const char* voice, const char* speaker, const char* text) {
  HistoryEntry& e = history_[0];
  if (voice) e.voice = voice;
  if (speaker) e.speaker = speaker;
  if (text) e.text = text;
}

void TextSystem::FreeLines() {
  for (HistoryEntry& e : history_) e = HistoryEntry{};
  // The page was laid out from a line now gone: a new game, a load or a
  // replay must not type or redraw it over its own screen.
  if (run_list_) run_list_->valid = 0;
  if (glyph_list_) glyph_list_->valid = 0;
  glyph_cursor_ = nullptr;
}

void TextSystem::PlayLineVoice(int i) {
  if (i < 0 || i >= HISTORY_SIZE || !host_ || !Present(history_[i].voice)) return;
  host_->PlayVoice(history_[i].voice->c_str());
}

const char* TextSystem::HistoryVoice(int i) const {
  return i >= 0 && i < HISTORY_SIZE ? Get(history_[i].voice) : nullptr;
}
const char* TextSystem::HistorySpeaker(int i) const {
  return i >= 0 && i < HISTORY_SIZE ? Get(history_[i].speaker) : nullptr;
}
const char* TextSystem::HistoryText(int i) const {
  return i >= 0 && i < HISTORY_SIZE ? Get(history_[i].text) : nullptr;
}

int TextSystem::RenderHistoryLine(int index) {
  if (index < 0 || index >= HISTORY_SIZE) return -1;
  const HistoryEntry& e = history_[index];
  const bool has_speaker = Present(e.speaker), has_text = Present(e.text);
  if (!has_speaker && !has_text) return -1;
  if (!host_ || !glyph_surface_ || !run_list_ || !glyph_list_) return -1;
  page_ready_ = 1;
  glyph_clear_colour_ = AntiAliased() == 1 ? kClearCoverage : kClearKeyed;
  std::string line;
  int indent_flag = -1;
  // Each line starts typed, whatever the line before left; a speaker's name is instant.
  instant_ = 0;
  if (has_speaker && *e.speaker == kChoiceSpeaker) {
    line = host_->SystemMessage(kChoiceMessage);
  } else if (has_speaker) {
    line = *e.speaker;
    if (text_mode_ <= kTextModeSpeakerAlone) line += kTypedAfterSpeaker;
    instant_ = 1;
    indent_flag = 1;
  }
  if (has_text) line += *e.text;
  StartLayout();
  LayoutText(line.c_str(), run_list_, glyph_list_, indent_flag);
  UnselectFont();
  glyph_surface_->Fill(glyph_clear_colour_, nullptr);
  RenderLayout(index);
  last_index_ = index;
  return 1;
}
