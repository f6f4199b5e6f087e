/*
 * Rewrites text character by character so that control characters and undecodable bytes come out
 * as visible escapes. ShownText and WithoutControls both loop over AppendShown, which moves the
 * position they pass in, and differ in whether they stop at a limit.
 */
#include "platform/shown_text.h"

#include "platform/cp1251.h"

namespace {

void AppendHex(std::string& out, unsigned value) {
  constexpr char kHex[] = "0123456789ABCDEF";
  out += "\\x";
  // High half first: 0x1B gives 1 and 11, written \x1B.
  out += kHex[(value >> 4) & 15];
  out += kHex[value & 15];
}

bool IsControl(int32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

// Appends the character at pos, made visible, and moves past it.
void AppendShown(std::string& out, std::string_view text, std::size_t& pos) {
  const std::size_t start = pos;
  const int32_t cp = cp1251::DecodeUtf8(text, pos);
  if (cp < 0) {
    AppendHex(out, static_cast<unsigned char>(text[start]));
  } else if (cp == '\t') {
    out += "\\t";
  } else if (IsControl(cp)) {
    AppendHex(out, static_cast<unsigned>(cp));
  } else {
    out.append(text.substr(start, pos - start));
  }
}

}  // namespace

std::string ShownText(std::string_view utf8, std::size_t most) {
  std::string out;
  std::size_t pos = 0;
  for (std::size_t shown = 0; pos < utf8.size() && shown < most; ++shown) {
    AppendShown(out, utf8, pos);
  }
  // A position short of the end means the limit stopped the loop: with a limit of 5, five
  // characters get no mark and six do.
  if (pos < utf8.size()) out += "… (" + std::to_string(utf8.size()) + " bytes)";
  return out;
}

std::string ShownCp1251(std::string_view cp1251_text, std::size_t most) {
  // One byte is one character: cut before converting, so that a huge value
  // costs no huge copy.
  if (cp1251_text.size() <= most) return ShownText(cp1251::ToUtf8(cp1251_text), most);
  // The inner call gets no more than the limit and adds no mark, so the size of the whole is added
  // here.
  return ShownText(cp1251::ToUtf8(cp1251_text.substr(0, most)), most) + "… (" +
         std::to_string(cp1251_text.size()) + " bytes)";
}

std::string WithoutControls(std::string_view utf8) {
  // The closing newline is set aside, as the loop would turn it into \x0A.
  const bool line_end = !utf8.empty() && utf8.back() == '\n';
  if (line_end) utf8.remove_suffix(1);
  std::string out;
  out.reserve(utf8.size() + 1);
  for (std::size_t pos = 0; pos < utf8.size();) AppendShown(out, utf8, pos);
  if (line_end) out += '\n';
  return out;
}
