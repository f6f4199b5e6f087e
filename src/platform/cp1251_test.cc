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
