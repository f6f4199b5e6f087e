/*
 * Decides which encoding a file's bytes are in and converts them to windows-1251. DecodeText tries
 * the byte-order marks first, then the content through LooksLikeUtf8, and otherwise copies the
 * bytes unchanged. EncodingOfLocale stands apart and judges by a locale's name alone.
 */
#include "platform/text_decode.h"

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

bool LooksLikeUtf8(std::string_view bytes) {
  bool non_ascii = false;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    if (static_cast<unsigned char>(bytes[pos]) < 0x80) {
      ++pos;
      continue;
    }
    // Decoding also moves pos past the character; one bad sequence settles the answer for the
    // whole text.
    if (cp1251::DecodeUtf8(bytes, pos) < 0) return false;
    non_ascii = true;
  }
  // False for empty and pure ASCII text, which DecodeText can then copy, since ASCII is the same
  // in windows-1251.
  return non_ascii;
}

DecodedText DecodeText(std::string_view raw) {
  DecodedText decoded{{}, TextEncoding::kCp1251, {}};
  if (StartsWith(raw, "\xEF\xBB\xBF")) {
    decoded.encoding = TextEncoding::kUtf8;
    decoded.text = cp1251::FromUtf8(raw.substr(3), &decoded.substituted);
  } else if (StartsWith(raw, "\xFF\xFE") || StartsWith(raw, "\xFE\xFF")) {
    decoded.encoding = TextEncoding::kUtf16;
    decoded.text = cp1251::FromUtf16(raw.substr(2), raw[0] == '\xFE', &decoded.substituted);
  } else if (LooksLikeUtf8(raw)) {
    decoded.encoding = TextEncoding::kUtf8;
    decoded.text = cp1251::FromUtf8(raw, &decoded.substituted);
  } else {
    decoded.text = std::string(raw);
  }
  return decoded;
}

std::string DecodeToCp1251(std::string_view raw) {
  return DecodeText(raw).text;
}

TextEncoding EncodingOfLocale(std::string_view locale) {
  const std::size_t dot = locale.find('.');
  if (dot == std::string_view::npos) return TextEncoding::kCp1251;
  std::string_view codeset = locale.substr(dot + 1);
  // Without an '@' find gives npos, and substr keeps the whole rest.
  codeset = codeset.substr(0, codeset.find('@'));
  std::string name;
  for (const char c : codeset) {
    if (c == '-' || c == '_') continue;
    // 32 is the distance from 'A' to 'a', so "UTF-8" and "Utf_8" both become "utf8".
    name += c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
  }
  return name == "utf8" ? TextEncoding::kUtf8 : TextEncoding::kCp1251;
}
