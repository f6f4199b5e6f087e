#include "scenario/encoding_mixup.h"

#include <cstdint>
#include <vector>

#include "platform/cp1251.h"
#include "platform/ini_file.h"
#include "platform/text_decode.h"
#include "platform/translation.h"
#include "scenario/scenario_keys.h"

namespace {

// What the bytes were, what the editor took them for, and so how iconv
// turns the saved UTF-8 back into them.
enum class Mixup { kCp1251AsLatin1, kUtf8AsLatin1, kUtf8AsCp1251 };

struct Mended {
  Mixup mixup;
  std::string bytes;
  std::string_view iconv_to;
};

// The characters windows-1252 puts at 0x80..0x9F, where Latin-1 has
// control characters: Windows editors say "Latin-1" and mean this.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The one byte a Latin-1 or windows-1252 reading gave cp; none for a
// character neither has.
std::optional<char> Latin1Byte(char32_t cp, bool& cp1252) {
  if (cp < 0x100) return static_cast<char>(cp);
  for (int i = 0; i < 32; ++i) {
    if (kCp1252High[i] == cp) {
      cp1252 = true;
      return static_cast<char>(0x80 + i);
    }
  }
  return std::nullopt;
}

// The bytes the editor read as Latin-1 (or windows-1252) before it saved
// them as UTF-8.
std::optional<Mended> AsLatin1(std::string_view utf8) {
  std::string bytes;
  bool cp1252 = false;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const int32_t cp = cp1251::DecodeUtf8(utf8, pos);
    const std::optional<char> byte = cp < 0 ? std::nullopt : Latin1Byte(cp, cp1252);
    if (!byte) return std::nullopt;
    bytes += *byte;
  }
  const Mixup mixup = LooksLikeUtf8(bytes) ? Mixup::kUtf8AsLatin1 : Mixup::kCp1251AsLatin1;
  return Mended{mixup, std::move(bytes), cp1252 ? "windows-1252" : "latin1"};
}

// The bytes of UTF-8 text that the editor read as windows-1251. The one
// byte windows-1251 lacks (0x98, in "И") comes back as a "?", which spoils
// that key alone.
std::optional<Mended> AsCp1251(std::string_view utf8) {
  return Mended{Mixup::kUtf8AsCp1251, cp1251::FromUtf8(utf8), "windows-1251"};
}

// The text of mended bytes: what the editor was given was UTF-8 or
// windows-1251, and UTF-8 with a character lost in the mixup is still read
// as UTF-8, the lost one as "?".
std::string MendedText(const Mended& mended) {
  if (mended.mixup == Mixup::kCp1251AsLatin1) return mended.bytes;
  return cp1251::FromUtf8(mended.bytes);
}

int KnownKeys(const IniFile& ini) {
  int known = 0;
  for (const ScenarioKey& key : kScenarioKeys) known += ini.LineOf(key.section, key.name) != 0;
  return known;
}

// The key on a line of the file, as its UTF-8 bytes hold it.
std::string KeyOnLine(std::string_view utf8, int line) {
  std::size_t pos = 0;
  for (int n = 1; n < line && pos != std::string_view::npos; ++n) {
    pos = utf8.find('\n', pos);
    if (pos != std::string_view::npos) ++pos;
  }
  if (pos == std::string_view::npos) return "";
  std::string_view text = utf8.substr(pos, utf8.find_first_of("=\r\n", pos) - pos);
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // Latin-1 readings of UTF-8 hold C1 control characters, which a terminal
  // may obey: each is shown as "?".
  std::string shown;
  for (std::size_t at = 0; at < text.size();) {
    const int32_t cp = cp1251::DecodeUtf8(text, at);
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) {
      shown += '?';
    } else {
      cp1251::AppendUtf8(shown, static_cast<char32_t>(cp));
    }
  }
  return shown;
}

// The first key of the mended file that the scenario knows, as the file
// holds it and as it is meant, both UTF-8.
std::pair<std::string, std::string> Witness(std::string_view raw, const IniFile& mended) {
  for (const ScenarioKey& key : kScenarioKeys) {
    if (const int line = mended.LineOf(key.section, key.name); line != 0) {
      return {KeyOnLine(raw, line), cp1251::ToUtf8(key.name)};
    }
  }
  return {};
}

// "plan.ini" -> "plan-fixed.ini"
std::string FixedName(const std::string& path) {
  const bool ini = path.size() > 4 && path.ends_with(".ini");
  return ini ? path.substr(0, path.size() - 4) + "-fixed.ini" : path + ".fixed";
}

std::string_view MixupMessage(Mixup mixup) {
  switch (mixup) {
    case Mixup::kCp1251AsLatin1:
      return Tr("the file is windows-1251 text that an editor took for Latin-1 and saved so: "
                "its keys read as {1} where {2} is meant; mend it with: iconv -f utf-8 -t {3} "
                "{4} > {5}");
    case Mixup::kUtf8AsLatin1:
      return Tr("the file is UTF-8 text that an editor took for Latin-1 and saved so: its keys "
                "read as {1} where {2} is meant; mend it with: iconv -f utf-8 -t {3} {4} > {5}");
    case Mixup::kUtf8AsCp1251:
      break;
  }
  return Tr("the file is UTF-8 text that an editor took for windows-1251 and saved so: its keys "
            "read as {1} where {2} is meant; mend it with: iconv -f utf-8 -t {3} {4} > {5}");
}

}  // namespace

std::optional<Diagnostic> EncodingMixupError(std::string_view raw, const std::string& path) {
  if (raw.starts_with("\xEF\xBB\xBF")) raw.remove_prefix(3);
  if (!LooksLikeUtf8(raw)) return std::nullopt;
  const IniFile garbled = IniFile::FromText(DecodeToCp1251(raw));
  const int known = KnownKeys(garbled);
  if (known == static_cast<int>(std::size(kScenarioKeys))) return std::nullopt;
  for (const std::optional<Mended>& mended : {AsLatin1(raw), AsCp1251(raw)}) {
    if (!mended) continue;
    const IniFile ini = IniFile::FromText(MendedText(*mended));
    if (KnownKeys(ini) < 2 || KnownKeys(ini) <= known) continue;
    const auto [seen, meant] = Witness(raw, ini);
    return Diagnostic{Severity::kError, path, 0,
                      Format(MixupMessage(mended->mixup), InQuotes(seen), InQuotes(meant),
                             mended->iconv_to, path, FixedName(path))};
  }
  return std::nullopt;
}
