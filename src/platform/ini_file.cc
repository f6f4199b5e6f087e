/*
 * Turns an INI text into an index of sections and keys and answers lookups from that index. The
 * constructor decodes the file's bytes, keeps the result in text_ and calls Parse, which hands
 * each line to ParseLine. Names and values are recorded as offsets into text_, so text_ must be
 * final before Parse runs and must not change afterwards. Lookups go through FindSection and Find;
 * quotes and the length limit are handled only on the way out, by Unquote.
 */
#include "platform/ini_file.h"

#include <algorithm>

#include "platform/cp1251.h"
#include "platform/env.h"
#include "platform/int_text.h"
#include "platform/text_decode.h"

namespace {

// A file that cannot be opened or read gives the empty text.
std::string ReadFileBytes(const std::string& path) {
  std::string data;
  if (!path.empty()) DefaultEnv().ReadFile(path, IniFile::kMaxFileSize, &data);
  return data;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

// Offsets [begin, end) of text without blanks, TABs and CRs at either end.
void Trim(std::string_view text, std::size_t& begin, std::size_t& end) {
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
}

std::string_view Unquote(std::string_view value) {
  // The size check keeps a lone quote from being matched with itself. One pair at most is removed:
  // ""x"" becomes "x" with its inner quotes.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  // The cut comes after the quotes are gone, so a quoted value of exactly kMaxValueSize characters
  // survives whole.
  return value.substr(0, IniFile::kMaxValueSize);
}

}  // namespace

IniFile::IniFile(const std::string& path) {
  DecodedText decoded = DecodeText(ReadFileBytes(path));
  text_ = std::move(decoded.text);
  encoding_ = decoded.encoding;
  substituted_ = std::move(decoded.substituted);
  Parse();
}

IniFile IniFile::FromText(std::string_view text) {
  IniFile ini;
  ini.text_ = std::string(text);
  ini.Parse();
  return ini;
}

void IniFile::Parse() {
  std::size_t pos = 0;
  int line_number = 0;
  const std::string_view text(text_);
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    ParseLine(text.substr(pos, end - pos), pos, ++line_number);
    // After a last line without a line end this is one past the size, which also ends the loop.
    pos = end + 1;
  }
}

void IniFile::ParseLine(std::string_view line, std::size_t line_pos, int line_number) {
  std::size_t begin = 0, end = line.size();
  Trim(line, begin, end);
  if (begin == end) return;
  if (line[begin] == ';') {
    has_comments_ = true;
    return;
  }
  const std::string_view body = line.substr(begin, end - begin);
  // The last bracket closes the name, so "[a]b]" names "a]b", and whatever follows that bracket is
  // ignored. This check comes before the split at "=", which makes "[k]=v" a header and not a key.
  const std::size_t close = body.rfind(']');
  if (body.front() == '[' && close != std::string_view::npos) {
    std::size_t name_begin = begin + 1, name_end = begin + close;
    Trim(line, name_begin, name_end);
    sections_.push_back({{line_pos + name_begin, name_end - name_begin}, line_number, {}});
    return;
  }
  const std::size_t equals = line.find('=', begin);
  // A missing "=" gives npos, which is never below end, so one comparison covers it. Without a
  // section there is nowhere to put a key, so even a proper "k=v" is stray there.
  if (sections_.empty() || equals >= end) {
    stray_lines_.push_back({line_number, sections_.empty()});
    return;
  }
  std::size_t key_begin = begin, key_end = equals;
  std::size_t value_begin = equals + 1, value_end = end;
  Trim(line, key_begin, key_end);
  Trim(line, value_begin, value_end);
  sections_.back().entries.push_back({{line_pos + key_begin, key_end - key_begin},
                                      {line_pos + value_begin, value_end - value_begin},
                                      line_number});
}

// Only the first section of a name counts, and within it the first key.
const IniFile::Section* IniFile::FindSection(std::string_view section) const {
  // The search stops at the first match even if that section lacks the wanted key, so keys under a
  // later header of the same name can be reached through Outline but not through Find.
  for (const Section& candidate : sections_) {
    if (cp1251::EqualsIgnoreCase(View(candidate.name), section)) return &candidate;
  }
  return nullptr;
}

const IniFile::Entry* IniFile::Find(std::string_view section, std::string_view key) const {
  const Section* found = FindSection(section);
  if (found == nullptr) return nullptr;
  for (const Entry& entry : found->entries) {
    if (cp1251::EqualsIgnoreCase(View(entry.key), key)) return &entry;
  }
  return nullptr;
}

std::vector<IniFile::SectionLines> IniFile::Outline() const {
  std::vector<SectionLines> outline;
  outline.reserve(sections_.size());
  for (const Section& section : sections_) {
    SectionLines& lines = outline.emplace_back(SectionLines{View(section.name), section.line, {}});
    for (const Entry& entry : section.entries) {
      lines.keys.push_back({View(entry.key), Unquote(View(entry.value)), entry.line});
    }
  }
  return outline;
}

std::optional<IniFile::KeyLine> IniFile::Lookup(std::string_view section,
                                                std::string_view key) const {
  const Entry* entry = Find(section, key);
  if (entry == nullptr) return std::nullopt;
  return KeyLine{View(entry->key), Unquote(View(entry->value)), entry->line};
}

char32_t IniFile::Substituted(std::string_view piece, std::size_t index) const {
  const char* at = piece.data() + index;
  if (index >= piece.size() || at < text_.data() || at >= text_.data() + text_.size()) return 0;
  // The view's distance from the start of text_ is the position in the decoded text, which is what
  // substitutions are recorded by. A copy of the text would not do, as its address lies outside
  // text_.
  const auto pos = static_cast<std::size_t>(at - text_.data());
  // The binary search relies on substituted_ being in ascending order of pos.
  const auto found =
      std::lower_bound(substituted_.begin(), substituted_.end(), pos,
                       [](const cp1251::Substitution& s, std::size_t p) { return s.pos < p; });
  return found != substituted_.end() && found->pos == pos ? found->cp : 0;
}

int IniFile::LineOf(std::string_view section, std::string_view key) const {
  const Entry* entry = Find(section, key);
  // Line numbers start at 1, so 0 cannot be mistaken for a real line.
  return entry == nullptr ? 0 : entry->line;
}

bool IniFile::HasSection(std::string_view section) const {
  return FindSection(section) != nullptr;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view default_value) const {
  const Entry* entry = Find(section, key);
  if (entry == nullptr) return std::string(default_value);
  return std::string(Unquote(View(entry->value)));
}

int32_t IniFile::ReadInteger(std::string_view section, std::string_view key,
                             int32_t default_value) const {
  // The conversion sees the text already unquoted and cut, so a quoted 7 reads as the number 7.
  return TryStrToInt(ReadString(section, key, "")).value_or(default_value);
}
