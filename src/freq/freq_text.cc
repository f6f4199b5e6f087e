/*
 * Cuts the text at TABs and each piece at its dashes, then adds the entries to the table in text
 * order.
 */
#include "freq/freq_text.h"

#include "platform/int_text.h"

TStrArray SplitStr(std::string_view text, char separator) {
  TStrArray pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      pieces.emplace_back(text.substr(start));
      return pieces;
    }
    pieces.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
}

TFreqTable ParseFreqTable(std::string_view text) {
  TFreqTable table;
  if (text.empty()) return table;
  for (const std::string& piece : SplitStr(text, '\t')) {
    const TStrArray parts = SplitStr(piece, '-');
    // Parts after the second are ignored, so "5-3-9" adds value 5 with frequency 3.
    const int32_t freq = StrToInt(parts.size() > 1 ? parts[1] : std::string());
    const int32_t value = StrToInt(parts[0]);
    table.Add(value, freq);
  }
  return table;
}
