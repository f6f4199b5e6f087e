// Turns the bytes of a text file into windows-1251, whatever editor saved it.
#ifndef STAFFPLAN_PLATFORM_TEXT_DECODE_H_
#define STAFFPLAN_PLATFORM_TEXT_DECODE_H_

#include <string>
#include <string_view>
#include <vector>

#include "platform/cp1251.h"

enum class TextEncoding { kCp1251, kUtf8, kUtf16 };

struct DecodedText {
  std::string text;       // windows-1251
  TextEncoding encoding;  // what the bytes were taken for
  // The '?'s of text that stand for characters windows-1251 lacks, so that a
  // message can name what the file really holds.
  std::vector<cp1251::Substitution> substituted;
};

// A UTF-8 byte-order mark means UTF-8, a UTF-16 mark UTF-16 of that byte
// order; without a mark, valid UTF-8 holding a non-ASCII character is UTF-8,
// and everything else is taken as windows-1251 already.
DecodedText DecodeText(std::string_view raw);
std::string DecodeToCp1251(std::string_view raw);

// True for valid UTF-8 with at least one multi-byte character.
bool LooksLikeUtf8(std::string_view bytes);

// The encoding of text a locale name ("ru_RU.UTF-8", "ru_RU.CP1251@euro",
// "C") says files are in: UTF-8 where its character set is UTF-8, else
// windows-1251, the program's own, which is also taken where the name
// gives no character set.
TextEncoding EncodingOfLocale(std::string_view locale);

#endif  // STAFFPLAN_PLATFORM_TEXT_DECODE_H_
