/*
 * Finds outputs that would land on the scenario or on one another, comparing files through
 * SameFile, so two spellings of one path or a link also match. CommandLineOutputs builds the list
 * that both checks walk. CommandLineClash needs the options alone, while FindReportClash also
 * needs the report name that the scenario gives.
 */
#include "cli/output_names.h"

#include "messages/diagnostics.h"
#include "platform/cp1251.h"
#include "platform/file_save.h"
#include "platform/same_file.h"
#include "platform/shown_text.h"
#include "platform/translation.h"

namespace {

// A name that is the scenario, which must exist to be lost.
bool IsScenario(const Options& options, std::string_view path) {
  // SameFile also holds for two spellings of a missing file. Without the existence test, a
  // scenario path that names no file would clash with a report or output of the same name.
  return options.has_scenario && IsExistingFile(options.scenario_path) &&
         SameFile(path, options.scenario_path);
}

}  // namespace

std::vector<NamedOutput> CommandLineOutputs(const Options& options) {
  std::vector<NamedOutput> outputs;
  if (!options.summary_path.empty()) outputs.push_back({"--summary", options.summary_path});
  if (!options.html_path.empty()) outputs.push_back({"--html", options.html_path});
  if (!options.sweep_path.empty()) outputs.push_back({"--sweep", options.sweep_path});
  return outputs;
}

std::string CommandLineClash(const Options& options) {
  const std::vector<NamedOutput> outputs = CommandLineOutputs(options);
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const NamedOutput& output = outputs[i];
    if (IsScenario(options, output.path)) {
      return Format(Tr("{1} '{2}' is the scenario file; it would be replaced"), output.option,
                    ShownText(output.path));
    }
    // Looking only at earlier outputs meets each pair once and names it in list order: for
    // --summary out.csv and --html ./out.csv, the match comes at i = 1, j = 0.
    for (std::size_t j = 0; j < i; ++j) {
      if (SameFile(outputs[j].path, output.path)) {
        return Format(Tr("{1} '{2}' and {3} '{4}' are one file; give each its own"),
                      outputs[j].option, ShownText(outputs[j].path), output.option,
                      ShownText(output.path));
      }
    }
  }
  return "";
}

ReportClash FindReportClash(const Options& options, std::string_view report_name) {
  // The system takes the name up to a NUL, as the save does.
  ReportClash clash;
  // With no NUL, find gives npos and substr keeps the whole name. The option paths are UTF-8, so
  // the name is converted before it is compared.
  clash.name = cp1251::ToUtf8(report_name.substr(0, report_name.find('\0')));
  const std::string& name = clash.name;
  if (name.empty()) return clash;  // refused by the save, as any unusable name
  if (IsScenario(options, name)) {
    clash.with = "the scenario file";
  } else {
    for (const NamedOutput& output : CommandLineOutputs(options)) {
      if (SameFile(name, output.path)) {
        clash.with = Cat({"the ", output.option, " file"});
        clash.option = output.option;
        break;
      }
    }
  }
  if (!clash.with.empty()) clash.full_path = cp1251::FromUtf8(FullPathName(name));
  return clash;
}
