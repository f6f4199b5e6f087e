// Figures written for people, the Russian way (digits grouped by threes, a
// decimal comma, a true minus sign): the page and the messages that quote
// its figures. Everything here is UTF-8.
#ifndef STAFFPLAN_MESSAGES_FIGURES_H_
#define STAFFPLAN_MESSAGES_FIGURES_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

// A figure for a message, in the message language: Russian as FormatNumber
// writes it ("16,1", "48 230"), English plain ("16.1", "48230").
std::string MessageNumber(double value, int decimals);

// The noun after a number: one, few or many ("1 водитель", "3 водителя",
// "5 водителей").
std::string_view PluralForm(int64_t n, std::string_view one, std::string_view few,
                            std::string_view many);

#endif  // STAFFPLAN_MESSAGES_FIGURES_H_
