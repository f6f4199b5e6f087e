#include <string>
#include <vector>

#include "cli/run.h"
#include "platform/process.h"

// The C runtime's argv is in the ANSI code page, which cannot spell every
// path; the run takes the UTF-16 command line in UTF-8 instead.
int main() {
  std::vector<std::string> arguments = CommandLineArguments();
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  return RunProgram(static_cast<int>(arguments.size()), argv.data());
}
