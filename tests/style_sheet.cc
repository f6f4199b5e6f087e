/*
 * Finds word lists in the comment lines of a po file and searches or edits UTF-8 text byte by
 * byte, without decoding it. Cyrillic letters are recognised by their lead byte, which is enough
 * to find where a word starts and ends.
 */
#include "style_sheet.h"

#include <sstream>

namespace {

bool CyrillicLetterAt(std::string_view text, std::size_t at) {
  // The mask drops the lowest bit, so the lead bytes 0xD0 and 0xD1 both pass.
  return at + 1 < text.size() && (static_cast<unsigned char>(text[at]) & 0xFE) == 0xD0;
}

}  // namespace

std::vector<std::string> StyleWords(const std::string& po, std::string_view lead) {
  std::vector<std::string> words;
  std::size_t at = po.find("# " + std::string(lead));
  if (at == std::string::npos) return words;
  at += 2 + lead.size();
  for (bool first = true;; first = false) {
    const std::size_t end = po.find('\n', at);
    // A continuation line is "#" and at least four spaces; the first line of another shape ends
    // the list.
    if (!first && po.compare(at, 5, "#    ") != 0) break;
    std::istringstream line(po.substr(at + (first ? 0 : 1), end - at - (first ? 0 : 1)));
    for (std::string word; line >> word;) words.push_back(word);
    at = end + 1;
  }
  return words;
}

bool HasWord(std::string_view text, const std::string& word, bool prefix) {
  std::vector<std::string> spellings = {word};
  // Cyrillic а-п -> А-П and р-я -> Р-Я for the first letter.
  const auto lead = static_cast<unsigned char>(word[0]), next = static_cast<unsigned char>(word[1]);
  if (lead == 0xD0 && next >= 0xB0 && next <= 0xBF) {
    // For example п is D0 BF and П is D0 9F. The letters р-я have lead byte D1 but their capitals
    // D0, so р, D1 80, becomes D0 A0.
    spellings.push_back(std::string{char(0xD0), char(next - 0x20)} + word.substr(2));
  } else if (lead == 0xD1 && next >= 0x80 && next <= 0x8F) {
    spellings.push_back(std::string{char(0xD0), char(next + 0x20)} + word.substr(2));
  }
  for (const std::string& w : spellings) {
    for (std::size_t at = text.find(w); at != std::string_view::npos; at = text.find(w, at + 1)) {
      // A Cyrillic letter takes two bytes, so the letter before the match starts at at - 2.
      const bool starts = at < 2 || !CyrillicLetterAt(text, at - 2);
      const bool ends = prefix || !CyrillicLetterAt(text, at + w.size());
      if (starts && ends) return true;
    }
  }
  return false;
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  // The search resumes behind the inserted text, so a replacement that contains from is not
  // replaced again.
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

std::string FreeText(std::string text) {
  for (std::size_t open = text.find("«"); open != std::string::npos; open = text.find("«", open)) {
    const std::size_t close = text.find("»", open);
    // A quote that is never closed stays in the text with all that follows it.
    if (close == std::string::npos) break;
    text.erase(open, close + std::string("»").size() - open);
  }
  return text;
}
