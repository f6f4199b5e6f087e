#include "app/run.h"

#include <cstdio>
#include <new>
#include <string>

#include "app/command_line.h"
#include "app/diagnostics.h"
#include "app/error_note.h"
#include "app/judge.h"
#include "app/progress.h"
#include "app/report_room.h"
#include "platform/failure.h"
#include "platform/fatal.h"
#include "platform/memory.h"
#include "platform/process.h"
#include "platform/random.h"
#include "report/report.h"
#include "sim/records.h"
#include "sim/simulation.h"

namespace {

// The run's results, kept until the process ends.
TDataTable DataTable;
int32_t BestDrivers = 0;
int64_t BestCost = 0;

void WriteOut(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

int Run(int argc, char** argv) {
  PrepareProcess();
  const CommandLine command_line = ParseCommandLine(argc, argv);
  if (!command_line.error.empty()) {
    ReportDiagnostic(Diagnostic{Severity::kError, "", 0, command_line.error});
    std::fputs((UsageLine() + "\n").c_str(), stderr);
    return 2;
  }
  const Options& options = command_line.options;
  if (options.help || options.version) {
    WriteOut(options.help ? HelpText() : VersionText());
    return 0;
  }
  SetQuiet(options.quiet);
  Xoshiro256 random(ClockSeed());
  const JudgedScenario judged = ReadAndJudge(options);
  if (options.check) return judged.accepted ? 0 : 1;
  const TScenario& scenario = judged.scenario;
  if (!judged.accepted) {
    WriteErrorNote(scenario.ReportFileName);
    return 1;
  }
  SimulateAndReport(scenario, random, DataTable, BestDrivers, BestCost);
  return 0;
}

}  // namespace

void SimulateAndReport(const TScenario& s, const RandomSource& start, TDataTable& data_table,
                       int32_t& best_drivers, int64_t& best_cost) {
  RequireMemory(SimulationMemoryNeed(s));
  CheckReportRoom(s);
  ProgressLine progress(ProgressLine::StderrIsTerminal());
  Report report(s);
  report.WriteInput();
  const bool tables = s.ShowTables == 1;
  SimulationHooks hooks;
  if (tables) hooks.weeks = &report;
  hooks.progress = [&](double share) { progress.Update(share, tables ? report.Size() : 0); };
  RunSimulation(s, start, data_table, hooks);
  SelectBest(data_table, best_drivers, best_cost);
  if (!tables) report.WriteCounts(data_table);
  report.WriteSummary(best_drivers);
  report.Save();
}

int RunProgram(int argc, char** argv) noexcept {
  try {
    return Run(argc, argv);
  } catch (const Failure& failure) {
    ReportFatal(failure.ClassName(), failure.Message(), failure.RaisedAt());
    ReportFailureNotes();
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
