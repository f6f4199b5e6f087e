// Texts of the companion page: markup escaping and numbers written the
// Russian way (digits grouped by threes, a decimal comma, a true minus sign).
// Everything here is UTF-8; the page is the one output that is not
// windows-1251.
#ifndef STAFFPLAN_REPORT_PAGE_TEXT_H_
#define STAFFPLAN_REPORT_PAGE_TEXT_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Text safe inside an element or a quoted attribute of HTML and of XML (the
// inline SVG): & < > " ' become references; control characters and
// malformed UTF-8, which XML does not allow at all, become U+FFFD.
std::string EscapeMarkup(std::string_view utf8);
// The same for a windows-1251 text, such as a name from the scenario.
std::string EscapeCp1251(std::string_view text);

// value with the given number of decimals; "—" when it is not finite.
std::string FormatNumber(double value, int decimals);
std::string FormatInteger(int64_t value);
// Money: whole roubles from 100 up, kopecks below, so that a small standard
// error does not print as 0.
std::string FormatAmount(double value);
// A share between 0 and 1 as per cent with one decimal.
std::string FormatShare(double share);
// Ascending driver counts with runs shortened: "3, 5–8, 10".
std::string FormatCountSet(const std::vector<int32_t>& counts);

// The noun after a number: one, few or many ("1 водитель", "3 водителя",
// "5 водителей").
std::string_view PluralForm(int64_t n, std::string_view one, std::string_view few,
                            std::string_view many);

#endif  // STAFFPLAN_REPORT_PAGE_TEXT_H_
