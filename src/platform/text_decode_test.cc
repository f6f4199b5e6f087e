/*
 * Checks how file bytes and locale names are matched to an encoding. The first test feeds one
 * sample text through DecodeToCp1251 in several encodings and expects the same result each time,
 * then adds edge cases of marks and bad bytes. The second runs locale names through
 * EncodingOfLocale. Both are tables whose failure message names the case.
 */
#include "platform/text_decode.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp1251.h"
#include "test_util.h"

namespace {

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";
constexpr char kUtf16LeMark[] = "\xFF\xFE";
constexpr char kUtf16BeMark[] = "\xFE\xFF";

struct DecodeCase {
  const char* name;
  std::string raw;
  std::string expected;
};

TEST(TextDecode, TakesEachEncodingByItsMarkOrItsBytes) {
  // The sample mixes ASCII, line breaks, Cyrillic letters and signs such as № that windows-1251
  // also has, so nothing in it needs a substitute.
  const std::string text = "[DATA]\r\nМин водителей=3\r\n«Ёё» №";
  const std::string cp = Cp(text);
  // In UTF-16 the Ω takes one unit and the emoji a surrogate pair, yet each must give a single
  // '?'.
  const DecodeCase cases[] = {
      {"UTF-8 with mark", kUtf8Mark + text, cp},
      {"UTF-16 LE with mark", kUtf16LeMark + Utf16(text, false), cp},
      {"UTF-16 BE with mark", kUtf16BeMark + Utf16(text, true), cp},
      {"UTF-8 without mark", text, cp},
      {"windows-1251", cp, cp},
      {"pure ASCII", "[DATA]\nk=v\n", "[DATA]\nk=v\n"},
      {"empty", "", ""},
      {"UTF-8 mark alone", kUtf8Mark, ""},
      {"UTF-16 mark alone", kUtf16LeMark, ""},
      // The mark settles it: after a UTF-8 mark even a bad byte is UTF-8.
      {"UTF-8 mark, bad byte", kUtf8Mark + std::string("a\xFFЯ"), Cp("a?Я")},
      {"UTF-8 mark, character outside the code page", kUtf8Mark + std::string("Ωx"), "?x"},
      {"UTF-16 LE mark, outside the code page", kUtf16LeMark + Utf16("Ω😀", false), "??"},
      // One byte that is not UTF-8 makes the whole file windows-1251.
      {"UTF-8 with one stray windows-1251 byte", text + Cp("я"), text + Cp("я")},
  };
  for (const DecodeCase& c : cases) {
    EXPECT_EQ(DecodeToCp1251(c.raw), c.expected) << c.name;
  }
}

}  // namespace

namespace {

TEST(TextDecode, TheLocaleSaysUtf8OnlyByItsCharacterSet) {
  struct Case {
    const char* locale;
    TextEncoding encoding;
  };
  // Letter case, a dash or an underscore in the character set makes no difference, and an '@' part
  // after it is dropped. "ru_RU@utf8" has no dot and thus no character set, so it counts as
  // windows-1251, as do sets other than UTF-8.
  const Case cases[] = {
      {"C.UTF-8", TextEncoding::kUtf8},          {"ru_RU.UTF-8", TextEncoding::kUtf8},
      {"ru_RU.utf8", TextEncoding::kUtf8},       {"en_US.UTF-8@euro", TextEncoding::kUtf8},
      {"ru_RU.Utf_8", TextEncoding::kUtf8},      {"ru_RU.CP1251", TextEncoding::kCp1251},
      {"ru_RU.KOI8-R", TextEncoding::kCp1251},   {"ru_RU", TextEncoding::kCp1251},
      {"C", TextEncoding::kCp1251},              {"", TextEncoding::kCp1251},
      {"ru_RU.UTF-16", TextEncoding::kCp1251},   {"ru_RU@utf8", TextEncoding::kCp1251},
  };
  for (const Case& c : cases) EXPECT_EQ(EncodingOfLocale(c.locale), c.encoding) << c.locale;
}

}  // namespace
