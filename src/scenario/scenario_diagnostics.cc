#include "scenario/scenario_diagnostics.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "freq/freq_text.h"
#include "platform/cp1251.h"
#include "platform/failure.h"
#include "platform/int_text.h"
#include "platform/text_decode.h"
#include "platform/translation.h"
#include "scenario/scenario_keys.h"

namespace {

using KeyLine = IniFile::KeyLine;
using SectionLines = IniFile::SectionLines;

std::string Utf8(std::string_view text) {
  return cp1251::ToUtf8(text);
}

// The character of the file at text[i]: a "?" that stands for one
// windows-1251 lacks is that character again, when text is the reader's own.
char32_t CharAt(const IniFile* ini, std::string_view text, std::size_t i) {
  if (text[i] == '?' && ini != nullptr) {
    if (const char32_t original = ini->Substituted(text, i)) return original;
  }
  return cp1251::ToCodePoint(text[i]);
}

// The scenario's names and values stand out from the message around them:
// in "double quotes" in English and in «guillemets» in Russian.
std::string_view OpenQuote() {
  return MessageLanguage() == Language::kRussian ? "«" : "\"";
}

std::string_view CloseQuote() {
  return MessageLanguage() == Language::kRussian ? "»" : "\"";
}

// A scenario text in quotes, as the file holds it, with TABs and other
// control characters made visible, since they are what the reader's eye
// misses.
std::string Quote(std::string_view text, const IniFile* ini = nullptr) {
  std::string quoted(OpenQuote());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = CharAt(ini, text, i);
    if (c == U'\t') {
      quoted += "\\t";
    } else if (c < 0x20) {
      constexpr char kHex[] = "0123456789ABCDEF";
      quoted += "\\x";
      quoted += kHex[c >> 4];
      quoted += kHex[c & 15];
    } else {
      cp1251::AppendUtf8(quoted, c);
    }
  }
  quoted += CloseQuote();
  return quoted;
}

// Characters that pass for a hyphen or a blank but are neither, and the
// others a number cannot hold that the eye does not tell from what is meant.
enum class OddKind { kDash, kSpace, kOther };

struct OddCharacter {
  std::size_t index = 0;  // in the text
  char32_t cp = 0;
  OddKind kind = OddKind::kOther;
};

OddKind KindOf(char32_t cp) {
  switch (cp) {
    case U'\u2010':  // hyphen
    case U'\u2011':  // non-breaking hyphen
    case U'\u2012':  // figure dash
    case U'\u2013':  // en dash
    case U'\u2014':  // em dash
    case U'\u2015':  // horizontal bar
    case U'\u2212':  // minus sign
    case U'\u00AD':  // soft hyphen
    case U'\uFE63':  // small hyphen-minus
    case U'\uFF0D':  // fullwidth hyphen-minus
      return OddKind::kDash;
    case U'\u00A0':  // no-break space
    case U'\u2007':  // figure space
    case U'\u2009':  // thin space
    case U'\u202F':  // narrow no-break space
      return OddKind::kSpace;
    default:
      return OddKind::kOther;
  }
}

// The first character of text that is a dash, a space other than the
// blank, or one windows-1251 lacks.
std::optional<OddCharacter> FindOdd(const IniFile* ini, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = CharAt(ini, text, i);
    if (c < 0x80) continue;
    const OddKind kind = KindOf(c);
    if (kind != OddKind::kOther || (text[i] == '?' && c != U'?')) return OddCharacter{i, c, kind};
  }
  return std::nullopt;
}

std::string CodePointName(char32_t cp) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(cp));
  return name;
}

// "character 1 is a minus sign "−" (U+2212)": where it is and what it is.
std::string Describe(const OddCharacter& odd) {
  std::string glyph;
  cp1251::AppendUtf8(glyph, odd.cp);
  const std::string shown = Cat({InQuotes(glyph), " (", CodePointName(odd.cp), ")"});
  const std::size_t at = odd.index + 1;
  switch (odd.cp) {
    case U'\u2212':
      return Format(Tr("character {1} is a minus sign {2}"), at, shown);
    case U'\u2013':
      return Format(Tr("character {1} is an en dash {2}"), at, shown);
    case U'\u2014':
      return Format(Tr("character {1} is an em dash {2}"), at, shown);
    case U'\u00A0':
      return Format(Tr("character {1} is a no-break space (U+00A0)"), at);
    case U'\u00AD':
      return Format(Tr("character {1} is a soft hyphen (U+00AD), which editors do not show"), at);
    case cp1251::kNoCharacter:
      return Format(Tr("character {1} is a byte that is no character in the file's encoding"), at);
  }
  switch (odd.kind) {
    case OddKind::kSpace:
      return Format(Tr("character {1} is a space {2}"), at, shown);
    case OddKind::kDash:
      return Format(Tr("character {1} is a dash {2}"), at, shown);
    case OddKind::kOther:
      break;
  }
  return Format(Tr("character {1} is {2}, which windows-1251 lacks"), at, shown);
}

// text with its dashes made hyphens and its other spaces dropped: what the
// writer meant, when it converts.
std::string Mended(const IniFile* ini, std::string_view text) {
  std::string mended;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = CharAt(ini, text, i);
    const OddKind kind = c < 0x80 ? OddKind::kOther : KindOf(c);
    if (kind == OddKind::kDash) {
      mended += '-';
    } else if (kind != OddKind::kSpace) {
      mended += text[i];
    }
  }
  return mended;
}

// Latin letters that look like Cyrillic ones, with the letter they pass for.
struct LookAlike {
  char latin;
  std::string_view cyrillic;
};
constexpr LookAlike kLookAlikes[] = {
    {'A', "А"_cp}, {'a', "а"_cp}, {'B', "В"_cp}, {'C', "С"_cp}, {'c', "с"_cp}, {'E', "Е"_cp},
    {'e', "е"_cp}, {'H', "Н"_cp}, {'K', "К"_cp}, {'M', "М"_cp}, {'O', "О"_cp}, {'o', "о"_cp},
    {'P', "Р"_cp}, {'p', "р"_cp}, {'T', "Т"_cp}, {'X', "Х"_cp}, {'x', "х"_cp}, {'y', "у"_cp}};

std::string Name(std::string_view name) {
  return InQuotes(Utf8(name));
}

std::string Name(const ScenarioKey& key) {
  return Name(key.name);
}

std::string Section(std::string_view name) {
  return Cat({"[", Utf8(name), "]"});
}

// Letter case and the two dots of Ё do not count when names are compared
// for a suggestion: "Расчётных" is meant as "Расчетных".
std::string Fold(std::string_view name) {
  std::string folded;
  for (const char c : name) {
    const char upper = cp1251::ToUpper(c);
    folded += upper == "Ё"_cp[0] ? "Е"_cp[0] : upper;
  }
  return folded;
}

// The candidate a mistyped name most likely means: two edits at most, and
// fewer than a third of the name.
std::optional<std::string_view> Closest(std::string_view name,
                                        const std::vector<std::string_view>& candidates) {
  const std::string folded = Fold(name);
  std::optional<std::string_view> best;
  std::size_t best_distance = 3;
  for (const std::string_view candidate : candidates) {
    const std::size_t distance = EditDistance(folded, Fold(candidate));
    if (distance < best_distance && distance * 3 < candidate.size()) {
      best = candidate;
      best_distance = distance;
    }
  }
  return best;
}

const ScenarioKey* FindKey(std::string_view section, std::string_view name) {
  for (const ScenarioKey& key : kScenarioKeys) {
    if (cp1251::EqualsIgnoreCase(key.section, section) &&
        cp1251::EqualsIgnoreCase(key.name, name)) {
      return &key;
    }
  }
  return nullptr;
}

std::vector<std::string_view> KeyNames(std::string_view section) {
  std::vector<std::string_view> names;
  for (const ScenarioKey& key : kScenarioKeys) {
    if (key.section == section) names.push_back(key.name);
  }
  return names;
}

bool IsKnownSection(std::string_view name) {
  return cp1251::EqualsIgnoreCase(name, kDataSection) ||
         cp1251::EqualsIgnoreCase(name, kOptionsSection);
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The leading digits of text (after an optional sign), or "".
std::string_view LeadingNumber(std::string_view text) {
  std::size_t end = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
  const std::size_t digits = end;
  while (end < text.size() && IsDigit(text[end])) ++end;
  return end == digits ? std::string_view() : text.substr(0, end);
}

// "; год" after a blank: what a reader takes for a comment at the end.
std::size_t TrailingComment(std::string_view value) {
  for (std::size_t i = 1; i < value.size(); ++i) {
    if (value[i] == ';' && (value[i - 1] == ' ' || value[i - 1] == '\t')) return i;
  }
  return std::string_view::npos;
}

// Digits in groups of three, split by blanks, no-break spaces or
// apostrophes: "2 500", "1 000 000".
std::string UngroupedDigits(std::string_view text) {
  std::string digits;
  std::size_t group = 0;
  bool grouped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (IsDigit(c)) {
      digits += c;
      ++group;
    } else if ((c == ' ' || c == "\u00A0"_cp[0] || c == '\'') && group > 0 && group <= 3 &&
               (!grouped || group == 3)) {
      grouped = true;
      group = 0;
    } else if (i == 0 && (c == '-' || c == '+')) {
      digits += c;
    } else {
      return "";
    }
  }
  return grouped && group == 3 ? digits : "";
}

// Why a text that is not an integer probably is not: the likely intent.
std::string IntegerHint(std::string_view text, const IniFile* ini) {
  if (TrailingComment(text) != std::string_view::npos) {
    return std::string(Tr("; a comment must stand on a line of its own"));
  }
  if (const std::optional<OddCharacter> odd = FindOdd(ini, text)) {
    const std::string mended = Mended(ini, text);
    const bool converts = TryStrToInt(mended).has_value();
    switch (odd->kind) {
      case OddKind::kDash:
        return converts
                   ? Format(Tr("; {1}, where a plain hyphen-minus \"-\" is meant: write {2}"),
                            Describe(*odd), mended)
                   : Format(Tr("; {1}, where a plain hyphen-minus \"-\" is meant"), Describe(*odd));
      case OddKind::kSpace:
        return Cat(
            {"; ", Describe(*odd),
             converts ? Format(Tr("; write the digits without grouping: {1}"), mended) : ""});
      case OddKind::kOther:
        return Cat({"; ", Describe(*odd)});
    }
  }
  const std::string ungrouped = UngroupedDigits(text);
  if (!ungrouped.empty()) return Format(Tr("; write the digits without grouping: {1}"), ungrouped);
  const std::string_view number = LeadingNumber(text);
  if (number.empty()) return "";
  const std::string_view rest = text.substr(number.size());
  if (rest.empty()) return std::string(Tr("; integers run from -2147483648 to 2147483647"));
  if (rest.size() > 1 && (rest[0] == '.' || rest[0] == ',') && IsDigit(rest[1])) {
    return Format(Tr("; only whole numbers are read, such as {1}"), number);
  }
  if (TryStrToInt(number).has_value()) {
    return Format(Tr("; write the number alone, without a unit: {1}"), number);
  }
  return "";
}

// Each piece of a table text, paired with its own conversion: a piece that
// converts alone converts within the table.
bool EntryConverts(const std::string& piece) {
  if (piece.empty()) return false;
  try {
    ParseFreqTable(piece);
    return true;
  } catch (const ConvertError&) {
    return false;
  }
}

// Where blanks stand before the entry's hyphen, which ends the value too
// early ("0 - 30"); npos when none do.
std::size_t BlankBeforeHyphen(std::string_view piece) {
  const std::size_t hyphen = piece.find('-');
  if (hyphen == std::string_view::npos) return std::string_view::npos;
  std::size_t blank = hyphen;
  while (blank > 0 && piece[blank - 1] == ' ') --blank;
  return blank < hyphen ? blank : std::string_view::npos;
}

// piece without the blanks on either side of its hyphens.
std::string WithoutBlanksAroundHyphens(std::string_view piece) {
  std::string joined;
  for (std::size_t i = 0; i < piece.size(); ++i) {
    if (piece[i] != ' ') {
      joined += piece[i];
      continue;
    }
    std::size_t next = i;
    while (next < piece.size() && piece[next] == ' ') ++next;
    const bool before_hyphen = next < piece.size() && piece[next] == '-';
    const bool after_hyphen = !joined.empty() && joined.back() == '-';
    if (!before_hyphen && !after_hyphen) joined.append(piece.substr(i, next - i));
    i = next - 1;
  }
  return joined;
}

std::string EntryHint(std::string_view piece, const IniFile* ini) {
  if (piece.empty()) {
    return std::string(Tr("an empty entry: two TABs in a row, or a TAB at either end"));
  }
  if (const std::optional<OddCharacter> odd = FindOdd(ini, piece)) {
    switch (odd->kind) {
      case OddKind::kDash:
        return Format(Tr("{1}; value and frequency are separated by a plain hyphen \"-\""),
                      Describe(*odd));
      case OddKind::kSpace:
        return Format(
            Tr("{1}; entries are separated by TAB characters, and a number holds no blanks"),
            Describe(*odd));
      case OddKind::kOther:
        return Format(
            Tr("{1}; each entry is a whole value, a hyphen and a whole frequency, such as 10-2"),
            Describe(*odd));
    }
  }
  if (const std::size_t blank = BlankBeforeHyphen(piece); blank != std::string_view::npos) {
    const std::string joined = WithoutBlanksAroundHyphens(piece);
    if (EntryConverts(joined)) {
      return Format(Tr("character {1} is a blank before the hyphen, where a value may not end in "
                       "blanks: write {2}"),
                    blank + 1, joined);
    }
  }
  if (piece.find(' ') != std::string_view::npos) {
    return std::string(
        Tr("entries are separated by TAB characters, and this one holds blanks (an editor may "
           "have turned the TABs into blanks)"));
  }
  if (piece.find('?') != std::string_view::npos) {
    return std::string(
        Tr("\"?\" stands for a character that windows-1251 lacks, such as a minus sign; value "
           "and frequency are separated by a plain hyphen \"-\""));
  }
  return std::string(
      Tr("each entry is a whole value, a hyphen and a whole frequency, such as 10-2"));
}

// A garbled file can hold millions of mistakes; beyond this many the first
// ones are shown and the rest counted, as compilers do.
constexpr std::size_t kMostWarnings = 100;

// The pieces of a table text between its TABs, as SplitStr cuts them.
std::vector<std::string_view> SplitAtTabs(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (std::size_t tab = text.find('\t'); tab != std::string_view::npos;
       tab = text.find('\t', start)) {
    pieces.push_back(text.substr(start, tab - start));
    start = tab + 1;
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

class Linter {
 public:
  Linter(const IniFile& ini, const std::string& file) : ini_(ini), file_(file) {}

  // Each check reports in line order, so the first kMostWarnings of each
  // hold the first kMostWarnings of all.
  void StartCheck() { from_ = found_.size(); }

  void Warn(int line, std::string message) {
    if (found_.size() - from_ >= kMostWarnings) {
      ++unshown_;
      return;
    }
    found_.push_back({Severity::kWarning, file_, line, std::move(message)});
  }

  void CheckSections(const std::vector<SectionLines>& outline) {
    FirstLines first_lines;
    for (const SectionLines& section : outline) {
      const int first = first_lines.Add(section.name, section.line);
      if (first != section.line) {
        Warn(section.line,
             Format(Tr("{1} is given again; the first one (line {2}) counts and the keys here are "
                       "ignored"),
                    Section(section.name), first));
      } else if (!IsKnownSection(section.name)) {
        const auto guess = Closest(section.name, {kDataSection, kOptionsSection});
        Warn(section.line, Cat({Format(Tr("unknown section {1} is ignored"), Section(section.name)),
                                guess ? Format(Tr("; did you mean {1}?"), Section(*guess)) : ""}));
      } else {
        CheckKeys(section, outline);
      }
    }
  }

  void CheckStrayLines(const std::vector<IniFile::StrayLine>& lines) {
    for (const IniFile::StrayLine& stray : lines) {
      Warn(stray.line,
           std::string(
               stray.before_first_section
                   ? Tr("line before the first section is ignored")
                   : Tr("line is neither [section], key=value nor ;comment and is ignored")));
    }
  }

  std::vector<Diagnostic> Take() {
    std::stable_sort(found_.begin(), found_.end(),
                     [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
    if (found_.size() > kMostWarnings) {
      unshown_ += found_.size() - kMostWarnings;
      found_.resize(kMostWarnings);
    }
    if (unshown_ > 0) {
      found_.push_back({Severity::kWarning, file_, 0,
                        Format(TrN(static_cast<int64_t>(unshown_), "{1} more warning is not shown",
                                   "{1} more warnings are not shown"),
                               unshown_),
                        static_cast<int64_t>(unshown_)});
    }
    return std::move(found_);
  }

 private:
  // The line where each name first stood, names compared as the reader
  // compares them; a file may hold millions of lines.
  class FirstLines {
   public:
    // The first line of name, which is line when name is new.
    int Add(std::string_view name, int line) {
      std::string upper;
      for (const char c : name) upper += cp1251::ToUpper(c);
      return lines_.try_emplace(std::move(upper), line).first->second;
    }

   private:
    std::unordered_map<std::string, int> lines_;
  };

  void CheckKeys(const SectionLines& section, const std::vector<SectionLines>& outline) {
    const std::string_view own =
        cp1251::EqualsIgnoreCase(section.name, kDataSection) ? kDataSection : kOptionsSection;
    const std::string_view other = own == kDataSection ? kOptionsSection : kDataSection;
    FirstLines first_lines;
    for (const KeyLine& entry : section.keys) {
      const int first = first_lines.Add(entry.key, entry.line);
      if (first != entry.line) {
        Warn(entry.line, Format(Tr("{1} is given again in {2}; the first one (line {3}) counts"),
                                Quote(entry.key), Section(own), first));
      } else if (const ScenarioKey* key = FindKey(own, entry.key)) {
        CheckValue(*key, entry);
      } else if (const ScenarioKey* misplaced = FindKey(other, entry.key)) {
        Warn(entry.line, Cat({Format(Tr("{1} belongs in {2}, not {3}, and is ignored here"),
                                     Name(*misplaced), Section(other), Section(own)),
                              HasSection(outline, other)
                                  ? ""
                                  : Format(Tr("; is the {1} line missing?"), Section(other))}));
      } else {
        Warn(entry.line, Cat({Format(Tr("unknown key {1} in {2} is ignored"),
                                     Quote(entry.key, &ini_), Section(own)),
                              UnknownKeyHint(entry.key, own)}));
      }
    }
  }

  // What an unknown key most likely is: a known one with Latin letters that
  // look Cyrillic, a line pasted in UTF-8, or a typo.
  std::string UnknownKeyHint(std::string_view key, std::string_view section) const {
    if (std::string latin = LookAlikeHint(key, section); !latin.empty()) return latin;
    if (ini_.Encoding() == TextEncoding::kCp1251 && LooksLikeUtf8(key)) {
      // The file's own bytes: in UTF-8 they read as the writer meant them.
      return Format(Tr("; this line is UTF-8, where it reads {1}, but the rest of the file is "
                       "windows-1251: save the whole file in one encoding"),
                    InQuotes(key));
    }
    // Sunday's hired drivers keep "Предложение в выходные", which a writer of the
    // days' keys may well not guess.
    if (section == kDataSection && Closest(key, {"Предложение в воскресенье"_cp})) {
      return Format(Tr("; did you mean {1}?"), Name(kWeekendSupplyKey));
    }
    const auto guess = Closest(key, KeyNames(section));
    return guess ? Format(Tr("; did you mean {1}?"), Name(*guess)) : "";
  }

  static std::string LookAlikeHint(std::string_view key, std::string_view section) {
    std::string cyrillic;
    std::vector<std::size_t> latin;
    for (std::size_t i = 0; i < key.size(); ++i) {
      const auto look_alike =
          std::find_if(std::begin(kLookAlikes), std::end(kLookAlikes),
                       [c = key[i]](const LookAlike& l) { return l.latin == c; });
      if (look_alike == std::end(kLookAlikes)) {
        cyrillic += key[i];
      } else {
        cyrillic += look_alike->cyrillic;
        latin.push_back(i);
      }
    }
    if (latin.empty()) return "";
    for (const std::string_view name : KeyNames(section)) {
      if (Fold(name) != Fold(cyrillic)) continue;
      std::vector<std::string> letters;
      for (const std::size_t at : latin) {
        letters.push_back(Format(Tr("{1} (character {2})"), InQuotes(key.substr(at, 1)), at + 1));
      }
      // "A, B and C": the last two joined by the language's "and".
      std::string listed = letters.back();
      if (letters.size() > 1) {
        std::string before = letters[0];
        for (std::size_t k = 1; k + 1 < letters.size(); ++k) before += Cat({", ", letters[k]});
        listed = Format(Tr("{1} and {2}"), before, letters.back());
      }
      return Format(
          TrN(static_cast<int64_t>(latin.size()), "; it reads {1}, but its {2} is a Latin letter",
              "; it reads {1}, but its {2} are Latin letters"),
          Name(name), listed);
    }
    return "";
  }

  static bool HasSection(const std::vector<SectionLines>& outline, std::string_view name) {
    return std::any_of(outline.begin(), outline.end(), [name](const SectionLines& s) {
      return cp1251::EqualsIgnoreCase(s.name, name);
    });
  }

  void CheckValue(const ScenarioKey& key, const KeyLine& entry) {
    switch (key.kind) {
      case KeyKind::kInteger:
        CheckInteger(key, entry);
        return;
      case KeyKind::kTable:
        CheckComment(key, entry);
        CheckTable(key, entry);
        return;
      case KeyKind::kText:
        CheckComment(key, entry);
        CheckFileName(key, entry);
        return;
    }
  }

  void CheckInteger(const ScenarioKey& key, const KeyLine& entry) {
    const std::optional<int32_t> value = TryStrToInt(entry.value);
    if (!value) {
      const bool show_tables = key.name == kShowTablesKey.name;
      Warn(entry.line, Cat({Format(Tr("{1} = {2} is not an integer, so the default {3} is taken"),
                                   Name(key), Quote(entry.value, &ini_), key.default_value),
                            IntegerHint(entry.value, &ini_),
                            show_tables ? Tr("; write 1 for the weekly tables, 0 for none") : ""}));
    } else if (key.name == kShowTablesKey.name && *value != 0 && *value != 1) {
      Warn(entry.line,
           Format(Tr("{1} is {2}; only 1 writes the weekly tables, so none are written"), Name(key),
                  *value));
    }
  }

  void CheckComment(const ScenarioKey& key, const KeyLine& entry) {
    const std::size_t at = TrailingComment(entry.value);
    if (at == std::string_view::npos) return;
    Warn(entry.line, Format(Tr("the value of {1} seems to end in a comment, {2}, which is read as "
                               "part of the value; a comment must stand on a line of its own"),
                            Name(key), Quote(entry.value.substr(at), &ini_)));
  }

  void CheckTable(const ScenarioKey& key, const KeyLine& entry) {
    TFreqTable table;
    try {
      table = ParseFreqTable(entry.value);
    } catch (const ConvertError&) {
      return;  // explained where the run ends on it
    }
    const std::vector<std::string_view> pieces = SplitAtTabs(entry.value);
    for (std::size_t i = 0; i < table.Entries.size(); ++i) {
      const int32_t freq = table.Entries[i].Freq;
      if (freq > 0) continue;
      Warn(entry.line, Format(Tr("entry {1} of {2}, {3}, has the frequency {4}: it is listed in "
                                 "the report but never drawn"),
                              i + 1, Name(key), Quote(pieces[i], &ini_), freq));
    }
  }

  void CheckFileName(const ScenarioKey& key, const KeyLine& entry) {
    const std::string_view name = entry.value;
    const std::size_t nul = name.find('\0');
    if (nul != std::string_view::npos) {
      Warn(entry.line, Format(Tr("{1} holds a NUL character, where the file name ends: {2}"),
                              Name(key), Quote(name.substr(0, nul))));
    }
    if (name.find('?') != std::string_view::npos) {
      Warn(entry.line, Format(Tr("{1} = {2} holds \"?\", which is what a character that "
                                 "windows-1251 lacks becomes; the file gets this name"),
                              Name(key), Quote(name)));
    }
  }

  const IniFile& ini_;
  const std::string& file_;
  std::vector<Diagnostic> found_;
  std::size_t from_ = 0;
  std::size_t unshown_ = 0;
};

// "missing", and why when the whole section is.
std::string Missing(const IniFile& ini, const ScenarioKey& key) {
  if (ini.HasSection(key.section)) return std::string(Tr("missing"));
  return Format(Tr("missing (there is no section {1})"), Section(key.section));
}

// What was read for an integer key, for the reasons of a rejection; it
// follows "<key> is".
std::string Story(const IniFile& ini, const ScenarioKey& key) {
  const std::optional<IniFile::KeyLine> entry = ini.Lookup(key.section, key.name);
  if (!entry && ini.HasSection(key.section)) {
    return Format(Tr("missing, so {1}"), key.default_value);
  }
  if (!entry) {
    // Russian names the key here: "не задан" alone would agree with the
    // value the sentence is about.
    return Format(Tr("missing (there is no section {1}), so {2}"), Section(key.section),
                  key.default_value);
  }
  const std::optional<int32_t> value = TryStrToInt(entry->value);
  if (!value) {
    return Format(Tr("{1} (line {2}), not an integer, so {3}"), Quote(entry->value, &ini),
                  entry->line, key.default_value);
  }
  return Format(Tr("{1} (line {2})"), *value, entry->line);
}

// The first line among the keys that is known, for the FILE:LINE prefix.
int FirstLine(const IniFile& ini, std::initializer_list<const ScenarioKey*> keys) {
  for (const ScenarioKey* key : keys) {
    const int line = ini.LineOf(key->section, key->name);
    if (line > 0) return line;
  }
  return 0;
}

}  // namespace

std::vector<Diagnostic> LintScenario(const IniFile& ini, const std::string& file) {
  Linter linter(ini, file);
  linter.StartCheck();
  linter.CheckStrayLines(ini.StrayLines());
  linter.StartCheck();
  linter.CheckSections(ini.Outline());
  return linter.Take();
}

std::vector<Diagnostic> ExplainBadTable(const IniFile& ini, const std::string& file) {
  for (const ScenarioKey& key : kTableKeys) {
    const std::optional<IniFile::KeyLine> entry = ini.Lookup(key.section, key.name);
    if (!entry || entry->value.empty()) continue;
    const std::vector<std::string_view> pieces = SplitAtTabs(entry->value);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      if (EntryConverts(std::string(pieces[i]))) continue;
      return {{Severity::kNote, file, entry->line,
               Format(Tr("in {1}, entry {2} of {3}, {4}, does not convert: {5}"), Name(key), i + 1,
                      pieces.size(), Quote(pieces[i], &ini), EntryHint(pieces[i], &ini))}};
    }
  }
  return {};
}

std::vector<Diagnostic> ExplainRejection(const IniFile& ini, const TScenario& s,
                                         const std::string& file, const std::string& unreadable) {
  if (!unreadable.empty()) {
    return {{Severity::kError, file, 0,
             Format(Tr("cannot read the scenario file: {1}; every key takes its default, so the "
                       "scenario is rejected"),
                    unreadable)}};
  }
  if (ini.Outline().empty() && ini.StrayLines().empty()) {
    // Five reasons would all say the one thing.
    return {{Severity::kError, file, 0,
             std::string(ini.HasComments()
                             ? Tr("the file holds only comments, so every key takes its default "
                                  "and the scenario is rejected")
                             : Tr("the file is empty, so every key takes its default and the "
                                  "scenario is rejected"))}};
  }
  std::vector<Diagnostic> errors;
  const auto fail = [&](int line, std::string message) {
    errors.push_back({Severity::kError, file, line, std::move(message)});
  };
  std::vector<std::pair<ScenarioKey, const TFreqTable*>> tables = {
      {kDemandKey, &s.DemandTable},
      {kWeekdaySupplyKey, &s.WeekdaySupply},
      {kWeekendSupplyKey, &s.WeekendSupply}};
  for (const TGivenDayTable& day : GivenDayTables(s)) {
    tables.push_back({{kDataSection, day.Key, KeyKind::kTable, 0}, day.Table});
  }
  for (const auto& [key, table_of_key] : tables) {
    const TFreqTable& table = *table_of_key;
    if (table.MaxIndex() > 0) continue;
    const int line = ini.LineOf(key.section, key.name);
    if (line == 0) {
      fail(0, Format(Tr("{1} is {2}, so its table is empty; a table needs frequencies that add "
                        "up to at least 2"),
                     Name(key), Missing(ini, key)));
    } else if (table.Entries.empty()) {
      fail(line, Format(Tr("{1} is empty; a table needs frequencies that add up to at least 2"),
                        Name(key)));
    } else {
      fail(line, Format(Tr("the frequencies of {1} add up to {2}; at least 2 are needed"),
                        Name(key), table.MaxIndex() + 1));
    }
  }
  if (s.MinDrivers >= s.MaxDrivers) {
    fail(
        FirstLine(ini, {&kMinDriversKey, &kMaxDriversKey}),
        Format(Tr("{1} must be less than {2}, but {1} is {3} and {2} is {4}"), Name(kMinDriversKey),
               Name(kMaxDriversKey), Story(ini, kMinDriversKey), Story(ini, kMaxDriversKey)));
  }
  if (s.WeekCount <= 0) {
    fail(FirstLine(ini, {&kWeekCountKey}), Format(Tr("{1} must be above 0, but it is {2}"),
                                                  Name(kWeekCountKey), Story(ini, kWeekCountKey)));
  }
  return errors;
}
