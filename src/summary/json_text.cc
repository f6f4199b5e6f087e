/*
 * Works byte by byte, copying bytes from 0x80 up unchanged, so multibyte UTF-8 sequences come
 * through whole.
 */
#include "summary/json_text.h"

void AppendJsonUtf8(LineWriter& out, std::string_view utf8) {
  out.Append("\"");
  for (const char c : utf8) {
    if (c == '"' || c == '\\') {
      const char escaped[] = {'\\', c};
      out.Append({escaped, 2});
    } else if (static_cast<unsigned char>(c) < 0x20) {
      constexpr char kHex[] = "0123456789abcdef";
      const char escaped[] = {'\\', 'u', '0', '0', kHex[(c >> 4) & 0xF], kHex[c & 0xF]};
      out.Append({escaped, sizeof escaped});
    } else {
      out.Append({&c, 1});
    }
  }
  out.Append("\"");
}
