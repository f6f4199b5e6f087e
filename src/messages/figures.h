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
std::string FormatNumber(long double value, int decimals);
std::string FormatInteger(int64_t value);
std::string FormatWhole(__int128 value);
// Money: whole roubles from 100 up, kopecks below, so that a small standard
// error does not print as 0.
std::string FormatAmount(double value);
// The shortest decimal that reads back as value: "0,1", "2".
std::string FormatShortest(double value);
// A share between 0 and 1 as per cent with one decimal.
std::string FormatShare(double share);
// Two figures as a range: "20–32"; with an end below zero "−5…3", since a
// minus beside an en dash reads as two dashes.
std::string FormatRange(std::string_view low, std::string_view high);
// Ascending driver counts with runs shortened: "3, 5–8, 10" (two in a row
// stay a list: "16, 17").
std::string FormatCountSet(const std::vector<int32_t>& counts);
// One run of consecutive counts, first to last, as FormatCountSet writes it.
std::string FormatCountRun(int64_t first, int64_t last);

// Figures for a message, in the message language, so that standard error,
// the --init comments and the page write a figure alike. Both languages
// group the digits by threes from four digits on and write a range with an
// en dash, "…" where an end is below zero; Russian as the Format functions
// write it ("16,1", "48 230", "−1 521", "3 700–5 193", "3, 5–8"), English
// with a comma between the groups and a decimal point ("16.1", "48,230",
// "-1,521", "3,700–5,193", "3, 5–8"). Whole numbers given to Format are
// written the same way (platform/translation.h).
std::string MessageNumber(long double value, int decimals);
// The shortest decimal that reads back as value ("0.1", "2"; "0,1").
std::string MessageShortest(double value);
// A plain decimal text ("-48230.5", of any length) as the message language
// writes it.
std::string MessageDecimal(std::string_view plain);
std::string MessageInteger(__int128 value);
std::string MessageRange(__int128 low, __int128 high);
std::string MessageCountRun(int64_t first, int64_t last);
// A figure the user types back, such as a bound of an option's value:
// plain digits and a hyphen-minus in both languages, since "100 000" or
// "100,000" would not be read as a value.
std::string InputFigure(__int128 value);
// A change with its sign: "+5", "−22" ("-22" in English), "0".
std::string MessageSigned(long double value, int decimals);
// A figure as per cent: "1,4 %" with a no-break space in Russian, so that a
// line never breaks between them; "1.4 %" in English.
std::string MessagePercent(std::string_view figure);

// The noun after a number: one, few or many ("1 водитель", "3 водителя",
// "5 водителей").
std::string_view PluralForm(int64_t n, std::string_view one, std::string_view few,
                            std::string_view many);

#endif  // STAFFPLAN_MESSAGES_FIGURES_H_
