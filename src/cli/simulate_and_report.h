// The run of an accepted scenario, in its steps: make room, tell what the
// scenario's analysis found, simulate, write the report, the sweep and the
// statistics' files, put them in place, then tell what the run found.
#ifndef STAFFPLAN_CLI_SIMULATE_AND_REPORT_H_
#define STAFFPLAN_CLI_SIMULATE_AND_REPORT_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/cost_sweep.h"
#include "analysis/exact_analysis.h"
#include "analysis/what_if.h"
#include "platform/random.h"
#include "records/records_judgement.h"
#include "sim/records.h"
#include "sim/scenario.h"

// What a run writes besides the report, all of it optional.
struct RunExtras {
  const Xoshiro256* start = nullptr;  // the generator the days were drawn from
  uint64_t seed = 0;                  // the seed it was made from, for the record
  std::string summary_path;           // UTF-8; ".json" or else CSV
  std::string html_path;              // UTF-8; the companion page
  bool verbose = false;               // the answer on standard error at the end
  bool strict = false;                // any warning ends the run before a file is touched
  std::vector<TSweepAxis> vary{};     // the costs to sweep; none: no sweep
  std::string sweep_path{};           // UTF-8; ".json" or else CSV; empty: a table on stderr
  std::optional<TServiceLimit> max_unserved{};
  // Where the paths of the extra files are noted once each is in place, and
  // where it is noted that the report is.
  std::vector<std::string>* written = nullptr;
  bool* report_in_place = nullptr;
  // The scenario's analysis and long run, when they could be had.
  const ExactAnalysis* analysis = nullptr;
  const TLongRun* long_run = nullptr;
  // Without them: the tolerance to analyse the long run with beside the
  // simulation, for the findings alone; none, no long run at all.
  std::optional<TTolerance> findings_tolerance{};
  // What the records of --history say of the answer; none without them.
  const RecordsJudgement* records = nullptr;
  // The statistics' second pass, with the long run's figures and warnings.
  bool Wanted() const { return verbose || !summary_path.empty() || !html_path.empty(); }
  // The cost ranges and the service level: said by --verbose, the JSON
  // summary and the page, or asked for.
  bool WhatIfWanted() const;
};

// The run of an accepted scenario: simulates every count on the days drawn
// from start, picks the best and writes the report, and with extras the
// statistics' files and line. Fails before any file is created when the run
// cannot have its memory or its report cannot fit on the disk. The report
// is put in place last, so that it never stands beside older statistics.
void SimulateAndReport(const TScenario& scenario, const RandomSource& start, TDataTable& data_table,
                       int32_t& best_drivers, int64_t& best_cost,
                       const RunExtras* extras = nullptr);

#endif  // STAFFPLAN_CLI_SIMULATE_AND_REPORT_H_
