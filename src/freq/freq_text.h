// The text form of a frequency table: TAB-separated entries "value-freq".
#ifndef STAFFPLAN_FREQ_FREQ_TEXT_H_
#define STAFFPLAN_FREQ_FREQ_TEXT_H_

#include <string>
#include <string_view>
#include <vector>

#include "freq/freq_table.h"

using TStrArray = std::vector<std::string>;

// The pieces of text between separators: one more piece than there are
// separators, empty pieces included, nothing trimmed.
TStrArray SplitStr(std::string_view text, char separator);

// Builds a table from its text; the empty text is the empty table. The
// frequency is converted before the value, so a failure names the frequency
// when both are bad. A piece without "-" has an empty frequency text and
// fails like "5-". Raises ConvertError.
TFreqTable ParseFreqTable(std::string_view text);

#endif  // STAFFPLAN_FREQ_FREQ_TEXT_H_
