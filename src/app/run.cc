#include "app/run.h"

#include <new>
#include <string>

#include "app/check.h"
#include "app/error_note.h"
#include "app/scenario_reader.h"
#include "platform/failure.h"
#include "platform/fatal.h"
#include "platform/process.h"
#include "platform/random.h"
#include "report/report.h"
#include "sim/records.h"

namespace {

// The run's results, kept until the process ends.
TDataTable DataTable;
int32_t BestDrivers = 0;
int64_t BestCost = 0;

int Run(int argc, char** argv) {
  PrepareProcess();
  Xoshiro256 random(ClockSeed());
  const std::string path = argc > 1 ? argv[1] : "";
  const TScenario scenario = ReadScenario(path);
  if (!CheckScenario(scenario)) {
    WriteErrorNote(scenario.ReportFileName);
    return 1;
  }
  WriteReport(scenario, random, DataTable, BestDrivers, BestCost);
  return 0;
}

}  // namespace

int RunProgram(int argc, char** argv) noexcept {
  try {
    return Run(argc, argv);
  } catch (const Failure& failure) {
    ReportFatal(failure.ClassName(), failure.Message(), failure.RaisedAt());
  } catch (const std::bad_alloc&) {
    const OutOfMemory failure;
    ReportFatal(failure.ClassName(), failure.Message(), failure.RaisedAt());
  } catch (const std::exception& e) {
    ReportFatal("Exception", e.what());
  } catch (...) {
    ReportFatal("Exception", "");
  }
  return 1;
}
