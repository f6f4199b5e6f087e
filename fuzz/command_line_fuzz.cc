// The command line from arbitrary bytes, the arguments being the pieces
// between NUL bytes. Whatever it is, the parser ends; a usage error is one
// line with no control byte and no longer than its quoted values allow; and
// what it accepts holds what the options promise: sweep axes that end, a
// tolerance and a service limit within 0..100 %, resamples within their
// bounds, and outputs whose clash is told the same way.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "cli/output_names.h"
#include "fuzz_check.h"
#include "records/resampling.h"

namespace {

// A quoted value shows at most 80 characters; the rest of a message is the
// program's own words.
constexpr std::size_t kLongestMessage = 1000;

void CheckMessage(const std::string& message) {
  FUZZ_CHECK(message.size() <= kLongestMessage, "a message of " + std::to_string(message.size()));
  for (const char c : message) {
    FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20, "a control byte in: " + message);
  }
}

void CheckPercent(const TPercent& p, const char* what) {
  FUZZ_CHECK(p.denominator > 0, std::string(what) + ": no denominator");
  FUZZ_CHECK(p.numerator >= 0 && p.numerator <= 100 * p.denominator,
             std::string(what) + " outside 0..100 %");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::vector<std::string> args = {"staffplan"};
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (std::size_t pos = 0; pos <= bytes.size();) {
    const std::size_t end = std::min(bytes.find('\0', pos), bytes.size());
    args.emplace_back(bytes.substr(pos, end - pos));
    pos = end + 1;
  }
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  const CommandLine command_line = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
  if (!command_line.error.empty()) {
    CheckMessage(command_line.error);
    return 0;
  }
  const Options& o = command_line.options;
  FUZZ_CHECK(o.vary.size() <= 2, "more than two axes");
  for (const TSweepAxis& axis : o.vary) {
    FUZZ_CHECK(axis.From <= axis.To && axis.Step >= 1, "an axis that does not end");
    FUZZ_CHECK(axis.Points() >= 1, "an axis without a point");
  }
  CheckPercent(o.tolerance, "--tolerance");
  if (o.max_unserved) CheckPercent(*o.max_unserved, "--max-unserved");
  if (o.resamples) {
    FUZZ_CHECK(*o.resamples >= kFewestResamples && *o.resamples <= kMostResamples,
               "--resamples out of bounds");
  }
  CheckMessage(CommandLineClash(o));
  return 0;
}
