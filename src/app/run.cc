#include "app/run.h"

#include <new>
#include <string>

#include "app/check.h"
#include "app/error_note.h"
#include "app/scenario_reader.h"
#include "platform/failure.h"
#include "platform/fatal.h"
#include "platform/random.h"

namespace {

int Run(int argc, char** argv) {
  Xoshiro256 random(ClockSeed());
  const std::string path = argc > 1 ? argv[1] : "";
  const TScenario scenario = ReadScenario(path);
  if (!CheckScenario(scenario)) {
    WriteErrorNote(scenario.ReportFileName);
    return 1;
  }
  return 0;
}

}  // namespace

int RunProgram(int argc, char** argv) noexcept {
  try {
    return Run(argc, argv);
  } catch (const Failure& failure) {
    ReportFatal(failure.ClassName(), failure.Message());
  } catch (const std::bad_alloc&) {
    const OutOfMemory failure;
    ReportFatal(failure.ClassName(), failure.Message());
  } catch (const std::exception& e) {
    ReportFatal("Exception", e.what());
  } catch (...) {
    ReportFatal("Exception", "");
  }
  return 1;
}
