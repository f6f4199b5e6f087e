// The INI reader over arbitrary bytes.
//
// The first byte of an input chooses how the rest becomes a file:
//   bits 0-1  0: the bytes as they are; 1: UTF-8 with a byte-order mark;
//             2: UTF-16 LE with a mark; 3: UTF-16 BE with a mark (the rest is
//             taken as windows-1251 and converted)
//   bit 2     the file loses its last byte (odd UTF-16, a cut UTF-8 sequence)
//   bits 3-7  11: a line of 100 KB; the next two bytes give a character and
//             where (in 256ths of the text) a run of 100,000 of it goes;
//             21: the file is also written to disk and read by the path
//             constructor (every input goes through FromText). Two values
//             that mutation seldom makes by chance, as both are slow.
// The corpus in fuzz/corpus/ini_file_fuzz/ follows this layout.
//
// Checks: every lookup agrees with a reference reader of the dialect written
// here; no value is longer than 2047 characters; ReadInteger is TryStrToInt of
// ReadString's text or the default; a converted file decodes back to the text
// it was made from (with a '?' for a character cut in half); the path
// constructor reads what FromText reads.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_file.h"
#include "platform/cp1251.h"
#include "platform/ini_file.h"
#include "platform/int_text.h"
#include "platform/text_decode.h"

namespace {

constexpr std::size_t kLongLine = 100000;
constexpr unsigned kLongLineMode = 11;
constexpr unsigned kRealFileMode = 21;
// Longer names from the text are not looked up: comparing them is slow under
// the sanitizers and finds nothing that shorter names miss.
constexpr std::size_t kMaxNameSize = 1000;

// Letter case of windows-1251 bytes, from the code page's own letter pairs.
struct CaseTable {
  unsigned char upper[256];
  unsigned char lower[256];
  CaseTable() {
    for (int b = 0; b < 256; ++b) upper[b] = lower[b] = static_cast<unsigned char>(b);
    auto pair = [this](int small, int capital) {
      upper[small] = static_cast<unsigned char>(capital);
      lower[capital] = static_cast<unsigned char>(small);
    };
    for (int b = 'a'; b <= 'z'; ++b) pair(b, b - 32);
    for (int b = 0xE0; b <= 0xFF; ++b) pair(b, b - 32);  // а..я
    const std::pair<int, int> others[] = {
        {0x90, 0x80}, {0x83, 0x81}, {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9D, 0x8D}, {0x9E, 0x8E},
        {0x9F, 0x8F}, {0xA2, 0xA1}, {0xBC, 0xA3}, {0xB4, 0xA5}, {0xB8, 0xA8}, {0xBA, 0xAA},
        {0xBF, 0xAF}, {0xB3, 0xB2}, {0xBE, 0xBD}};  // ђ Ђ, ѓ Ѓ, ... ё Ё, є Є, ї Ї, і І, ѕ Ѕ
    for (const auto& [small, capital] : others) pair(small, capital);
  }
};
const CaseTable kCase;

char Upper(char c) {
  return static_cast<char>(kCase.upper[static_cast<unsigned char>(c)]);
}
char Lower(char c) {
  return static_cast<char>(kCase.lower[static_cast<unsigned char>(c)]);
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// A line of the text as the dialect sees it.
struct Line {
  enum Kind { kOther, kHeader, kKey } kind = kOther;
  std::string_view name;   // the section of a header, the key of a key line
  std::string_view value;  // of a key line, trimmed
};

std::vector<Line> Lines(std::string_view text) {
  std::vector<Line> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = Trim(text.substr(start, end - start));
    start = end + 1;
    Line out;
    const std::size_t close = line.rfind(']');
    const std::size_t equals = line.find('=');
    if (line.empty() || line.front() == ';') {
    } else if (line.front() == '[' && close != std::string_view::npos) {
      out = {Line::kHeader, Trim(line.substr(1, close - 1)), {}};
    } else if (equals != std::string_view::npos) {
      out = {Line::kKey, Trim(line.substr(0, equals)), Trim(line.substr(equals + 1))};
    }
    lines.push_back(out);
  }
  return lines;
}

// The dialect: the first section of the name, and in it the first key of the
// name; keys before the first header belong to no section.
std::optional<std::string> ReferenceRead(const std::vector<Line>& lines, std::string_view section,
                                         std::string_view key) {
  bool inside = false;
  for (const Line& line : lines) {
    if (line.kind == Line::kHeader) {
      if (inside) return std::nullopt;  // a later section of the name never counts
      inside = SameName(line.name, section);
      continue;
    }
    if (!inside || line.kind != Line::kKey || !SameName(line.name, key)) continue;
    std::string_view value = line.value;
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
      value = value.substr(1, value.size() - 2);
    }
    return std::string(value.substr(0, 2047));
  }
  return std::nullopt;
}

std::string Utf16(std::string_view cp_text, bool big_endian) {
  std::string out;
  for (char c : cp_text) {
    const char32_t u = cp1251::ToCodePoint(c);
    const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    out += big_endian ? hi : lo;
    out += big_endian ? lo : hi;
  }
  return out;
}

struct Lookup {
  std::string section;
  std::string key;
};

// The scenario's own names, and names taken from the text: its first section
// headers and key names (short ones), one of each with the letter case flipped.
std::vector<Lookup> Lookups(const std::vector<Line>& lines) {
  std::vector<std::string> sections = {"DATA", "OPTIONS"};
  std::vector<std::string> keys;
  for (const Line& line : lines) {
    if (line.name.size() > kMaxNameSize) continue;
    if (line.kind == Line::kHeader && sections.size() < 5) sections.emplace_back(line.name);
    if (line.kind == Line::kKey && keys.size() < 5) keys.emplace_back(line.name);
  }
  auto flipped = [](std::string name) {
    for (char& c : name) c = Upper(c) == c ? Lower(c) : Upper(c);
    return name;
  };
  if (sections.size() > 2) sections.push_back(flipped(sections[2]));
  if (!keys.empty()) keys.push_back(flipped(keys[0]));

  std::vector<Lookup> out;
  for (std::string_view key :
       {"Ежедневный спрос"_cp, "Предложение в будни"_cp, "Предложение в выходные"_cp,
        "Мин водителей"_cp, "Макс водителей"_cp, "Расчетных недель"_cp, "Содержание водителя"_cp,
        "Содержание наемника"_cp, "Невыполненный заказ"_cp}) {
    out.push_back({"DATA", std::string(key)});
  }
  out.push_back({"OPTIONS", std::string("Выводить таблицы"_cp)});
  out.push_back({"OPTIONS", std::string("Имя файла"_cp)});
  for (std::size_t s = 2; s < sections.size(); ++s) {
    for (const std::string& key : keys) out.push_back({sections[s], key});
  }
  for (const std::string& key : keys) out.push_back({"DATA", key});
  return out;
}

void CheckReads(const IniFile& ini, const std::vector<Line>& lines,
                const std::vector<Lookup>& lookups, const IniFile* same_as) {
  constexpr std::string_view kMissing = "\x01missing";
  for (const Lookup& l : lookups) {
    const std::string got = ini.ReadString(l.section, l.key, kMissing);
    const std::optional<std::string> want = ReferenceRead(lines, l.section, l.key);
    FUZZ_CHECK(got.size() <= IniFile::kMaxValueSize,
               "a value of " + std::to_string(got.size()) + " characters");
    FUZZ_CHECK(got == want.value_or(std::string(kMissing)),
               "[" + l.section + "] " + l.key + ": read '" + got + "', the reference '" +
                   want.value_or("<missing>") + "'");
    const std::string text = ini.ReadString(l.section, l.key, "");
    for (int32_t fallback : {0, -77}) {
      const int32_t number = ini.ReadInteger(l.section, l.key, fallback);
      FUZZ_CHECK(number == TryStrToInt(text).value_or(fallback),
                 "ReadInteger of '" + text + "' is " + std::to_string(number));
    }
    if (same_as != nullptr) {
      FUZZ_CHECK(got == same_as->ReadString(l.section, l.key, kMissing),
                 "the file reads otherwise than its text: " + l.key);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const unsigned flags = data[0];
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

  const unsigned mode = flags >> 3;
  if (mode == kLongLineMode && text.size() >= 2) {
    const char filler = text[0];
    const std::size_t at = 2 + static_cast<unsigned char>(text[1]) * (text.size() - 2) / 256;
    text = text.substr(2, at - 2) + std::string(kLongLine, filler) + text.substr(at);
  }

  std::string file;
  switch (flags & 3) {
    case 0:
      file = text;
      break;
    case 1:
      file = "\xEF\xBB\xBF" + cp1251::ToUtf8(text);
      break;
    case 2:
      file = "\xFF\xFE" + Utf16(text, false);
      break;
    case 3:
      file = "\xFE\xFF" + Utf16(text, true);
      break;
  }
  const bool cut = (flags & 4) != 0 && !file.empty();
  if (cut) file.pop_back();

  const std::string decoded = DecodeToCp1251(file);
  if ((flags & 3) != 0 && !cut) {
    FUZZ_CHECK(decoded == text, "a converted file does not decode back to its text");
  } else if ((flags & 3) >= 2 && !text.empty()) {
    // UTF-16 without its last byte: the character cut in half is a '?'.
    FUZZ_CHECK(decoded == text.substr(0, text.size() - 1) + "?",
               "UTF-16 of odd length does not decode to its text and a '?'");
  } else if ((flags & 3) == 1 && !text.empty()) {
    // UTF-8 without its last byte: the cut character is lost or '?'s.
    const std::string kept = text.substr(0, text.size() - 1);
    FUZZ_CHECK(decoded.substr(0, kept.size()) == kept &&
                   decoded.find_first_not_of('?', kept.size()) == std::string::npos,
               "UTF-8 without its last byte decodes to something else");
  }

  const std::vector<Line> lines = Lines(decoded);
  const std::vector<Lookup> lookups = Lookups(lines);
  const IniFile from_text = IniFile::FromText(decoded);
  CheckReads(from_text, lines, lookups, nullptr);

  if (mode == kRealFileMode) {
    static ScratchFile scratch;
    const IniFile from_file(scratch.Write(file));
    CheckReads(from_file, lines, lookups, &from_text);
  }
  return 0;
}
