// The summary's number writer against the standard library: for any bit
// pattern of a finite double, the same text as std::to_chars in plain
// notation, and a text that reads back as the very same double.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/double_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  uint64_t bits = 0;
  std::memcpy(&bits, data, size < sizeof bits ? size : sizeof bits);
  const auto value = std::bit_cast<double>(bits);
  if (!std::isfinite(value)) return 0;

  char got[kMaxDoubleTextSize];
  char want[kMaxDoubleTextSize];
  const std::string_view text(got, FormatShortestFixed(value, got) - got);
  const std::string_view reference(
      want, std::to_chars(want, want + sizeof want, value, std::chars_format::fixed).ptr - want);
  FUZZ_CHECK(text == reference,
             "wrote " + std::string(text) + ", the library " + std::string(reference));

  double back = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), back);
  FUZZ_CHECK(error == std::errc() && end == text.data() + text.size(),
             "unreadable " + std::string(text));
  FUZZ_CHECK(std::bit_cast<uint64_t>(back) == bits,
             std::string(text) + " reads back as another value");
  return 0;
}
