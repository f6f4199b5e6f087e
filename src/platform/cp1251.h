// The system's texts are windows-1251 byte strings. Literals are written as
// readable UTF-8 in the source and turned into windows-1251 bytes at compile
// time by the _cp suffix: "Спрос"_cp is a std::string_view of five bytes.
#ifndef STAFFPLAN_PLATFORM_CP1251_H_
#define STAFFPLAN_PLATFORM_CP1251_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cp1251 {

// Unicode code points of the bytes 0x80..0xFF. 0x98 has no character of its
// own; it maps to the C1 control of the same number so that it round-trips.
// clang-format off
inline constexpr std::array<char32_t, 128> kHighHalf = {  // one row per 16 bytes
    U'Ђ', U'Ѓ', U'‚', U'ѓ', U'„', U'…', U'†', U'‡', U'€', U'‰', U'Љ', U'‹', U'Њ', U'Ќ', U'Ћ', U'Џ',
    U'ђ', U'‘', U'’', U'“', U'”', U'•', U'–', U'—', U'\u0098', U'™', U'љ', U'›', U'њ', U'ќ', U'ћ', U'џ',
    U'\u00A0', U'Ў', U'ў', U'Ј', U'¤', U'Ґ', U'¦', U'§', U'Ё', U'©', U'Є', U'«', U'¬', U'\u00AD', U'®', U'Ї',
    U'°', U'±', U'І', U'і', U'ґ', U'µ', U'¶', U'·', U'ё', U'№', U'є', U'»', U'ј', U'Ѕ', U'ѕ', U'ї',
    U'А', U'Б', U'В', U'Г', U'Д', U'Е', U'Ж', U'З', U'И', U'Й', U'К', U'Л', U'М', U'Н', U'О', U'П',
    U'Р', U'С', U'Т', U'У', U'Ф', U'Х', U'Ц', U'Ч', U'Ш', U'Щ', U'Ъ', U'Ы', U'Ь', U'Э', U'Ю', U'Я',
    U'а', U'б', U'в', U'г', U'д', U'е', U'ж', U'з', U'и', U'й', U'к', U'л', U'м', U'н', U'о', U'п',
    U'р', U'с', U'т', U'у', U'ф', U'х', U'ц', U'ч', U'ш', U'щ', U'ъ', U'ы', U'ь', U'э', U'ю', U'я'};
// clang-format on

// Byte for a code point; '?' where windows-1251 has no such character.
constexpr char FromCodePoint(char32_t cp) {
  if (cp < 0x80) return static_cast<char>(cp);
  for (std::size_t i = 0; i < kHighHalf.size(); ++i) {
    if (kHighHalf[i] == cp) return static_cast<char>(0x80 + i);
  }
  return '?';
}

constexpr char32_t ToCodePoint(char byte) {
  const auto b = static_cast<unsigned char>(byte);
  return b < 0x80 ? char32_t{b} : kHighHalf[b - 0x80];
}

// Decodes one UTF-8 sequence at text[pos]; advances pos. Returns -1 for a
// malformed sequence (pos then moves past one byte).
constexpr int32_t DecodeUtf8(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  int extra = 0;
  char32_t cp = 0;
  char32_t min = 0;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1, cp = lead & 0x1F, min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2, cp = lead & 0x0F, min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3, cp = lead & 0x07, min = 0x10000;
  } else {
    ++pos;
    return -1;
  }
  if (text.size() - pos <= static_cast<std::size_t>(extra)) {
    ++pos;
    return -1;
  }
  for (int i = 1; i <= extra; ++i) {
    const auto c = static_cast<unsigned char>(text[pos + i]);
    if ((c & 0xC0) != 0x80) {
      ++pos;
      return -1;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return -1;
  }
  pos += extra + 1;
  return static_cast<int32_t>(cp);
}

// A UTF-8 string literal held as windows-1251 bytes; the conversion runs
// while compiling, and a malformed literal does not compile.
template <std::size_t N>
struct Literal {
  char bytes[N]{};
  std::size_t size = 0;

  consteval Literal(const char (&utf8)[N]) {
    const std::string_view text(utf8, N - 1);
    std::size_t pos = 0;
    while (pos < text.size()) {
      const int32_t cp = DecodeUtf8(text, pos);
      if (cp < 0 || (cp != U'?' && FromCodePoint(static_cast<char32_t>(cp)) == '?')) {
        throw "literal has a character that windows-1251 lacks";
      }
      bytes[size++] = FromCodePoint(static_cast<char32_t>(cp));
    }
  }
  constexpr std::string_view View() const { return {bytes, size}; }
};

// A '?' of a converted text that stands for something else: a character
// windows-1251 lacks, or kNoCharacter for bytes that were not one.
struct Substitution {
  std::size_t pos = 0;  // of the '?' in the converted text
  char32_t cp = 0;
};
inline constexpr char32_t kNoCharacter = U'\uFFFD';

// UTF-8 (malformed sequences and characters outside windows-1251 become '?').
// With substituted, each such '?' is recorded there, in text order.
std::string FromUtf8(std::string_view utf8, std::vector<Substitution>* substituted = nullptr);
// UTF-16 of the given byte order; an odd last byte and unpaired surrogates
// become '?'.
std::string FromUtf16(std::string_view bytes, bool big_endian,
                      std::vector<Substitution>* substituted = nullptr);
std::string ToUtf8(std::string_view text);
// Appends the UTF-8 bytes of one code point (at most U+10FFFF).
void AppendUtf8(std::string& out, char32_t cp);

// Letter case folding for Latin and Cyrillic letters, Ё/ё included.
char ToUpper(char c);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace cp1251

template <cp1251::Literal L>
consteval std::string_view operator""_cp() {
  return L.View();
}

#endif  // STAFFPLAN_PLATFORM_CP1251_H_
