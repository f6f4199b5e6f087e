#include "cli/run_findings.h"

#include <new>
#include <optional>
#include <utility>

#include "analysis/long_run.h"
#include "cli/warnings.h"
#include "platform/background_task.h"
#include "platform/checked.h"
#include "platform/failure.h"
#include "platform/memory.h"
#include "sim/simulation.h"

// The long run and its findings for a run that wants nothing else of it,
// analysed on a thread of its own while the days are simulated and the
// report written: the run takes no longer for it. Where the memory for both
// is not there, it is analysed once the report is in place; and where even
// then the memory runs out, the run goes on without it and says so. The
// long run only accompanies the run: it never ends it.
class AnalysisBeside {
 public:
  AnalysisBeside(const TScenario& s, const TTolerance& tolerance)
      : s_(s), need_(LongRunMemoryNeed(s)) {
    if (need_ < kSmall) {
      // Sooner done than a thread is started or the free memory looked up.
      tolerance_ = tolerance;
      return;
    }
    const uint64_t have = ObtainableMemory();
    const uint64_t run = SimulationMemoryNeed(s);
    // A thread's stack counts against a data-size limit as the analysis's
    // own memory does: the analysis's thread and the report writer's, which
    // the simulation's measure leaves out.
    if (have >= run && have - run >= SizeAdd(need_, 2 * kThreadStack)) {
      task_.emplace([this, tolerance] { Guarded([&] { Analyse(tolerance); }); });
    } else {
      tolerance_ = tolerance;
    }
  }
  // The findings with the run's best among them.
  std::vector<Finding> Findings(int32_t best) {
    if (task_) task_->Wait();
    if (tolerance_) {
      Guarded([&] {
        // What the run holds now is in use; the analysis needs room beside it.
        if (need_ >= kSmall) RequireMemory(need_);
        Analyse(*tolerance_);
      });
    }
    if (done_.long_run && !FindingsOfTheRun(s_, *done_.long_run, best).empty()) {
      // Only a run that misses needs the weeks that would not have.
      Guarded([&] {
        done_.long_run = AnalyseLongRun(*done_.analysis, s_, CostsOf(s_), tolerance_used_, true);
        for (Finding& f : FindingsOfTheRun(s_, *done_.long_run, best)) {
          done_.findings.push_back(std::move(f));
        }
      });
    }
    return std::move(done_.findings);
  }

 private:
  // Runs a step of the analysis; memory that runs out leaves the long run
  // out, with the finding that says so.
  template <class Step>
  void Guarded(const Step& step) {
    try {
      step();
    } catch (const std::bad_alloc&) {
      LeaveOut();
    } catch (const OutOfMemory&) {
      LeaveOut();
    }
  }
  void LeaveOut() {
    done_.long_run.reset();
    done_.analysis.reset();
    done_.findings.clear();
    done_.findings.push_back({FindingSeverity::kWarning, LongRunLeftOut{0, need_}});
  }

  void Analyse(const TTolerance& tolerance) {
    tolerance_used_ = tolerance;
    AnalyseTheLongRun(s_, tolerance, false, done_);
    if (const TLongRun* long_run = done_.LongRun()) {
      for (Finding& f : FindingsOfTheScenario(done_.Analysis(), s_, long_run, nullptr)) {
        done_.findings.push_back(std::move(f));
      }
    }
  }

  // The analysis of a scenario this small takes some microseconds.
  static constexpr uint64_t kSmall = uint64_t{1} << 20;
  // What the system gives a new thread for its stack.
  static constexpr uint64_t kThreadStack = uint64_t{8} << 20;

  const TScenario& s_;
  uint64_t need_;
  LongRunAnalysis done_;
  std::optional<TTolerance> tolerance_;  // to analyse at the end, in line
  TTolerance tolerance_used_;
  std::optional<BackgroundTask> task_;
};

RunFindings::RunFindings(const TScenario& s, const RunExtras* extras, const WhatIfAnswers& what_if)
    : s_(s),
      long_run_(extras != nullptr ? extras->long_run : nullptr),
      strict_(extras != nullptr && extras->strict) {
  const ExactAnalysis* analysis = extras != nullptr ? extras->analysis : nullptr;
  findings_ =
      FindingsOfTheScenario(analysis, s, long_run_, what_if.answer ? &*what_if.answer : nullptr);
  if (const RecordsJudgement* records = extras != nullptr ? extras->records : nullptr) {
    findings_.insert(findings_.end(), records->model.findings.begin(),
                     records->model.findings.end());
  }
  if (strict_) {
    TellFindings(findings_);
    StopOnWarnings();
  }
  if (analysis == nullptr && extras != nullptr && extras->findings_tolerance) {
    beside_ = std::make_unique<AnalysisBeside>(s, *extras->findings_tolerance);
  }
}

RunFindings::~RunFindings() = default;

void RunFindings::AddTheRun(int32_t best) {
  best_ = best;
  if (long_run_ == nullptr) return;
  const std::vector<Finding> of_the_run = FindingsOfTheRun(s_, *long_run_, best);
  if (strict_) {
    // Stopped before anything is put in place: the temporary files go.
    TellFindings(of_the_run);
    StopOnWarnings();
  }
  findings_.insert(findings_.end(), of_the_run.begin(), of_the_run.end());
  PutInOrder(findings_);
}

void RunFindings::Tell() {
  if (beside_) {
    std::vector<Finding> more = beside_->Findings(best_);
    findings_.insert(findings_.end(), more.begin(), more.end());
    PutInOrder(findings_);
  }
  if (!strict_) TellFindings(findings_);
}
