/*
 * Decodes text one code point at a time and writes each back escaped, replaced or unchanged;
 * windows-1251 input is first turned into UTF-8 and then takes the same path.
 */
#include "page/markup.h"

#include "platform/cp1251.h"

namespace {

constexpr std::string_view kReplacement = "\uFFFD";

// Tab and line feed pass, but a carriage return counts as a control, so CR LF comes out as U+FFFD
// and a line feed.
bool IsControl(int32_t cp) {
  return (cp < 0x20 && cp != '\t' && cp != '\n') || (cp >= 0x7F && cp <= 0x9F);
}

}  // namespace

std::string EscapeMarkup(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const int32_t cp = cp1251::DecodeUtf8(utf8, pos);
    switch (cp) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        if (cp < 0 || IsControl(cp)) {
          out += kReplacement;
        } else {
          cp1251::AppendUtf8(out, static_cast<char32_t>(cp));
        }
    }
  }
  return out;
}

std::string EscapeCp1251(std::string_view text) {
  return EscapeMarkup(cp1251::ToUtf8(text));
}
