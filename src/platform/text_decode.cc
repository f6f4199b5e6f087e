#include "platform/text_decode.h"

#include "platform/cp1251.h"

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// True for valid UTF-8 with at least one multi-byte character.
bool LooksLikeUtf8(std::string_view raw) {
  bool non_ascii = false;
  std::size_t pos = 0;
  while (pos < raw.size()) {
    if (static_cast<unsigned char>(raw[pos]) < 0x80) {
      ++pos;
      continue;
    }
    if (cp1251::DecodeUtf8(raw, pos) < 0) return false;
    non_ascii = true;
  }
  return non_ascii;
}

}  // namespace

std::string DecodeToCp1251(std::string_view raw) {
  if (StartsWith(raw, "\xEF\xBB\xBF")) return cp1251::FromUtf8(raw.substr(3));
  if (StartsWith(raw, "\xFF\xFE")) return cp1251::FromUtf16(raw.substr(2), false);
  if (StartsWith(raw, "\xFE\xFF")) return cp1251::FromUtf16(raw.substr(2), true);
  if (LooksLikeUtf8(raw)) return cp1251::FromUtf8(raw);
  return std::string(raw);
}
