// The text-to-integer conversion against a reference built another way: the
// rules are applied one at a time and the digits go through std::from_chars.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/failure.h"
#include "platform/int_text.h"

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

std::optional<int32_t> Reference(std::string_view text) {
  // Blanks (code 32 only) first.
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  text.remove_prefix(first);

  // One sign.
  const bool negative = text.front() == '-';
  if (text.front() == '-' || text.front() == '+') text.remove_prefix(1);

  // A prefix makes the digits hexadecimal.
  int base = 10;
  for (std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
    if (StartsWith(text, prefix)) {
      text.remove_prefix(prefix.size());
      base = 16;
      break;
    }
  }

  // from_chars reads digits only (no sign, blank or prefix of its own), so
  // anything else stops it before the end of the text.
  uint64_t magnitude = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, magnitude, base);
  if (error != std::errc() || stop != end) return std::nullopt;

  if (base == 16) {
    const std::size_t significant = text.find_first_not_of('0');
    if (significant != std::string_view::npos && text.size() - significant > 8) {
      return std::nullopt;
    }
    uint32_t pattern = static_cast<uint32_t>(magnitude);
    if (negative) pattern = ~pattern + 1;
    int32_t value;
    std::memcpy(&value, &pattern, sizeof value);
    return value;
  }
  if (magnitude > (uint64_t{1} << 31)) return std::nullopt;
  const int64_t value =
      negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
  if (value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(value);
}

std::string Show(std::optional<int32_t> value) {
  return value ? std::to_string(*value) : std::string("nothing");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const std::optional<int32_t> got = TryStrToInt(text);
  const std::optional<int32_t> want = Reference(text);
  FUZZ_CHECK(got == want, "TryStrToInt gives " + Show(got) + ", the reference " + Show(want));

  try {
    const int32_t value = StrToInt(text);
    FUZZ_CHECK(got && value == *got,
               "StrToInt gives " + std::to_string(value) + " where TryStrToInt gives " + Show(got));
  } catch (const ConvertError& e) {
    FUZZ_CHECK(!got, "StrToInt raised where TryStrToInt gives " + Show(got));
    const std::string expected = "'" + std::string(text) + "' is not a valid integer value";
    FUZZ_CHECK(e.Message() == expected, "message: " + e.Message());
    FUZZ_CHECK(e.ClassName() == "EConvertError", "class name");
  }
  return 0;
}
