#include "platform/cp1251.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "test_util.h"

namespace {

int Byte(std::string_view text, std::size_t at = 0) {
  return static_cast<unsigned char>(text.at(at));
}

constexpr std::string_view kUpperAlphabet = "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"_cp;
constexpr std::string_view kLowerAlphabet = "абвгдежзийклмнопрстуфхцчшщъыьэюя"_cp;

// The literal is converted while compiling: one byte per character.
static_assert("Введены неверные данные"_cp.size() == 23);
static_assert("DATA"_cp == "DATA");
static_assert(kUpperAlphabet.size() == 32 && kLowerAlphabet.size() == 32);

TEST(Cp1251, LiteralsLandOnTheCodePageBytes) {
  // А..Я are 0xC0..0xDF and а..я 0xE0..0xFF, in alphabet order.
  for (std::size_t i = 0; i < 32; ++i) {
    EXPECT_EQ(Byte(kUpperAlphabet, i), 0xC0 + static_cast<int>(i)) << "letter " << i;
    EXPECT_EQ(Byte(kLowerAlphabet, i), 0xE0 + static_cast<int>(i)) << "letter " << i;
  }
  EXPECT_EQ(Byte("Ё"_cp), 0xA8);
  EXPECT_EQ(Byte("ё"_cp), 0xB8);
  EXPECT_EQ(Byte("№"_cp), 0xB9);
  EXPECT_EQ(Byte("€"_cp), 0x88);
  // The compile-time and the run-time conversion agree.
  EXPECT_EQ(cp1251::FromUtf8("Предложение в выходные №2, ёлка Ёж"),
            "Предложение в выходные №2, ёлка Ёж"_cp);
}

// The published windows-1251 mapping of the bytes 0x80..0xFF, written out
// apart from the code's own table so that two entries swapped anywhere show.
// 0x98 has no character there; the code gives it U+0098 so that it
// round-trips, and this pins that choice too.
// clang-format off
constexpr char32_t kPublishedHighHalf[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // F8
};
// clang-format on

// UTF-8 of a code point below U+10000, encoded here rather than by the code
// under test.
std::string Utf8Of(char32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

TEST(Cp1251, EveryUpperByteIsItsPublishedCharacter) {
  for (int i = 0; i < 128; ++i) {
    const char byte = static_cast<char>(0x80 + i);
    const char32_t cp = kPublishedHighHalf[i];
    SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << 0x80 + i);
    EXPECT_EQ(cp1251::ToCodePoint(byte), cp);
    EXPECT_EQ(cp1251::FromCodePoint(cp), byte);
    EXPECT_EQ(cp1251::ToUtf8(std::string(1, byte)), Utf8Of(cp));
    EXPECT_EQ(cp1251::FromUtf8(Utf8Of(cp)), std::string(1, byte));
  }
}

TEST(Cp1251, EveryByteRoundTripsThroughUtf8) {
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    EXPECT_EQ(cp1251::FromUtf8(cp1251::ToUtf8(byte)), byte) << "byte " << b;
  }
  const std::string utf8 = "Ежедневный спрос=10-2\t11-3 «Ёё» №";
  EXPECT_EQ(cp1251::ToUtf8(cp1251::FromUtf8(utf8)), utf8);
}

struct Utf8Case {
  const char* utf8;
  std::string_view expected;
};

TEST(Cp1251, FromUtf8MarksWhatItCannotTake) {
  const Utf8Case cases[] = {
      {"", ""},
      {"abc", "abc"},
      // Characters that windows-1251 lacks, one '?' each, 4-byte ones too.
      {"Ωмега", "?мега"_cp},
      {"äöü", "???"},
      {"日本", "??"},
      {"a😀b", "a?b"},
      // Malformed sequences: one '?' per byte that starts no valid character,
      // and the characters around them survive.
      {"\xD0", "?"},
      {"\xD0Я", "?Я"_cp},
      {"Я\xD0", "Я?"_cp},
      {"\x80Я", "?Я"_cp},
      {"\xC0\x80", "??"},            // overlong NUL
      {"\xE0\x80\x80", "???"},       // overlong 3-byte form
      {"\xED\xA0\x80", "???"},       // an encoded surrogate
      {"\xF4\x90\x80\x80", "????"},  // beyond U+10FFFF
      {"\xF8\x88\x80\x80\x80", "?????"},
      {"\xE2\x82", "??"},  // cut short at the end
      {"\xE2\x82"
       "A",
       "??A"},
      {"\xFF\xFE", "??"},
  };
  for (const Utf8Case& c : cases) {
    EXPECT_EQ(cp1251::FromUtf8(c.utf8), c.expected) << "input: " << c.utf8;
  }
}

struct Utf16Case {
  const char* name;
  std::u16string units;
  std::string_view expected;
};

TEST(Cp1251, FromUtf16InBothByteOrders) {
  const Utf16Case cases[] = {
      {"Cyrillic", u"Ёж №5 ёлка", "Ёж №5 ёлка"_cp},
      {"surrogate pair", u"a\U0001F600b", "a?b"},
      {"lone high surrogate", std::u16string{u'a', char16_t{0xD83D}, u'b'}, "a?b"},
      {"high surrogate at the end", std::u16string{u'a', char16_t{0xD83D}}, "a?"},
      {"lone low surrogate", std::u16string{char16_t{0xDE00}, u'Я'}, "?Я"_cp},
      {"reversed pair", std::u16string{char16_t{0xDE00}, char16_t{0xD83D}}, "??"},
      {"outside the code page", u"Ω", "?"},
  };
  for (const Utf16Case& c : cases) {
    for (const bool big_endian : {false, true}) {
      EXPECT_EQ(cp1251::FromUtf16(Utf16Units(c.units, big_endian), big_endian), c.expected)
          << c.name << (big_endian ? " (BE)" : " (LE)");
    }
  }
}

TEST(Cp1251, FromUtf16OddLengthMarksTheLastByte) {
  EXPECT_EQ(cp1251::FromUtf16(Utf16Units(u"Яa", false) + "x", false), "Яa?"_cp);
  EXPECT_EQ(cp1251::FromUtf16(Utf16Units(u"Яa", true) + "x", true), "Яa?"_cp);
  EXPECT_EQ(cp1251::FromUtf16("x", false), "?");
  EXPECT_EQ(cp1251::FromUtf16("", true), "");
}

TEST(Cp1251, ToUpperFoldsLatinAndCyrillic) {
  for (std::size_t i = 0; i < 32; ++i) {
    EXPECT_EQ(cp1251::ToUpper(kLowerAlphabet[i]), kUpperAlphabet[i]) << "letter " << i;
    EXPECT_EQ(cp1251::ToUpper(kUpperAlphabet[i]), kUpperAlphabet[i]) << "letter " << i;
  }
  for (char c = 'a'; c <= 'z'; ++c) EXPECT_EQ(cp1251::ToUpper(c), c - 'a' + 'A');
  const std::pair<std::string_view, std::string_view> pairs[] = {
      {"ё"_cp, "Ё"_cp}, {"Ё"_cp, "Ё"_cp}, {"ў"_cp, "Ў"_cp}, {"і"_cp, "І"_cp},
      {"ї"_cp, "Ї"_cp}, {"є"_cp, "Є"_cp}, {"ґ"_cp, "Ґ"_cp}, {"ђ"_cp, "Ђ"_cp},
      {"№"_cp, "№"_cp}, {"5", "5"},       {"[", "["},       {"=", "="},
  };
  for (const auto& [lower, upper] : pairs) {
    EXPECT_EQ(cp1251::ToUpper(lower[0]), upper[0]) << cp1251::ToUtf8(lower);
  }
}

TEST(Cp1251, EqualsIgnoreCase) {
  struct Case {
    std::string_view a, b;
    bool equal;
  };
  const Case cases[] = {
      {"DATA", "data", true},
      {"Options", "oPTIONS", true},
      {"Мин водителей"_cp, "МИН ВОДИТЕЛЕЙ"_cp, true},
      {"ёлка"_cp, "ЁЛКА"_cp, true},
      {"ЁЛКА"_cp, "ёлка"_cp, true},
      {"ёлка"_cp, "елка"_cp, false},  // Ё is a letter of its own
      {"Имя файла"_cp, "Имя  файла"_cp, false},
      {"DATA", "DATA ", false},
      {"", "", true},
      {"DATA", "ДАТА"_cp, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cp1251::EqualsIgnoreCase(c.a, c.b), c.equal)
        << cp1251::ToUtf8(c.a) << " / " << cp1251::ToUtf8(c.b);
  }
}

}  // namespace
