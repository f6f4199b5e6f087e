// Turns the bytes of a text file into windows-1251, whatever editor saved it.
#ifndef STAFFPLAN_PLATFORM_TEXT_DECODE_H_
#define STAFFPLAN_PLATFORM_TEXT_DECODE_H_

#include <string>
#include <string_view>

// A UTF-8 byte-order mark means UTF-8, a UTF-16 mark UTF-16 of that byte
// order; without a mark, valid UTF-8 holding a non-ASCII character is UTF-8,
// and everything else is taken as windows-1251 already.
std::string DecodeToCp1251(std::string_view raw);

#endif  // STAFFPLAN_PLATFORM_TEXT_DECODE_H_
