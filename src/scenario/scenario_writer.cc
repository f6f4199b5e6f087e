/*
 * Turns a ScenarioDraft into the bytes of a scenario file and proves that those bytes read back as
 * the same draft. ScenarioFileText writes the [DATA] keys and then the [OPTIONS] keys, each under
 * a comment line, with FreqTableText and TextValue shaping the values. ReadBackMismatch sends
 * bytes through the reader and CheckScenario, then compares the result with the draft field by
 * field. Text bound for the file is windows-1251, while mismatch messages are UTF-8, so keys are
 * converted when they are quoted in a message. A field added to the draft has to be added to both
 * functions, or the comparison will not cover it.
 */
#include "scenario/scenario_writer.h"

#include "messages/diagnostics.h"
#include "messages/figures.h"
#include "platform/cp1251.h"
#include "platform/failure.h"
#include "platform/ini_file.h"
#include "platform/text_decode.h"
#include "platform/translation.h"
#include "scenario/check.h"
#include "scenario/scenario_keys.h"
#include "scenario/scenario_reader.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// A comment of the catalog as the file holds it: windows-1251.
std::string InFile(std::string_view utf8) {
  return cp1251::FromUtf8(utf8);
}

// text must be a single line already in windows-1251: only its start gets the ";", so anything
// after a line break would be read as scenario text.
void Comment(std::string& out, std::string_view text) {
  out += Cat({"; ", text, kLineEnd});
}

// Writes value as it stands; text that the reader would trim or unquote has to pass through
// TextValue first.
void Key(std::string& out, std::string_view comment, std::string_view key, std::string_view value) {
  Comment(out, comment);
  out += Cat({key, "=", value, kLineEnd});
}

// The reader drops blanks around a value and one pair of equal quotes around
// it; a value that would lose either is put in quotes, which the reader
// removes again.
std::string TextValue(std::string_view value) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  // A lone quote character is no pair, hence the size of at least 2. The name 'plan.htm' with its
  // own quotes becomes "'plan.htm'", of which the reader takes off only the outer pair.
  const bool quoted = value.size() >= 2 && value.front() == value.back() &&
                      (value.front() == '"' || value.front() == '\'');
  // The test for empty comes first because front() and back() need a character; an empty value is
  // written bare and reads back empty.
  if (!value.empty() && (blank(value.front()) || blank(value.back()) || quoted)) {
    return Cat({"\"", value, "\""});
  }
  return std::string(value);
}

// Compares entry by entry in the order of counts, so the same entries in another order are a
// mismatch too. Returns an empty string when they agree.
std::string SameTable(const TFreqTable& table, const DayCounts& counts, std::string_view key) {
  bool same = table.Entries.size() == counts.size();
  auto expected = counts.begin();
  // Equal sizes, checked above, keep expected from running past the end of counts; the loop stops
  // at the first difference.
  for (std::size_t i = 0; same && i < table.Entries.size(); ++i, ++expected) {
    same = table.Entries[i].Value == expected->first && table.Entries[i].Freq == expected->second;
  }
  return same ? "" : Cat({"\"", cp1251::ToUtf8(key), "\" reads back differently"});
}

std::string SameInteger(int32_t read, int32_t written, std::string_view key) {
  if (read == written) return "";
  return Cat({"\"", cp1251::ToUtf8(key), "\" reads back as ", InputFigure(read), ", not ",
              InputFigure(written)});
}

}  // namespace

ScenarioDraft ExampleDraft() {
  ScenarioDraft draft;
  // The frequencies add up to 140 days, 17 of them with 17 orders.
  draft.demand = DayCounts({{10, 2},
                            {11, 3},
                            {12, 5},
                            {13, 8},
                            {14, 11},
                            {15, 14},
                            {16, 16},
                            {17, 17},
                            {18, 16},
                            {19, 14},
                            {20, 11},
                            {21, 8},
                            {22, 6},
                            {23, 4},
                            {24, 3},
                            {25, 2}});
  // Both supply tables add up to 100, so a frequency reads as a percentage: no hired driver on 5
  // of 100 weekdays, but on 30 of 100 Sundays.
  draft.weekday_supply = DayCounts({{0, 5}, {1, 10}, {2, 20}, {3, 25}, {4, 20}, {5, 12}, {6, 8}});
  draft.weekend_supply = DayCounts({{0, 30}, {1, 35}, {2, 20}, {3, 10}, {4, 5}});
  draft.min_drivers = 8;
  draft.max_drivers = 20;
  draft.week_count = 52;
  draft.driver_cost = 2500;
  draft.hired_cost = 3500;
  draft.penalty_cost = 5000;
  draft.show_tables = 1;
  draft.report_file = std::string(kDefaultReportFile);
  return draft;
}

// {10, 2} and {11, 3} give "10-2", a TAB and "11-3"; no counts give an empty text. The reader cuts
// a table's text after 2047 characters, so a longer one does not survive, which ReadBackMismatch
// reports.
std::string FreqTableText(const DayCounts& counts) {
  std::string text;
  for (const auto& [value, count] : counts) {
    // The TAB goes before each entry but the first, so none is left at the end.
    text += Cat({text.empty() ? "" : "\t", InputFigure(value), "-", InputFigure(count)});
  }
  return text;
}

std::string ScenarioFileText(const ScenarioDraft& d) {
  // Has to stand before the first Tr call and live until the return, as the texts are looked up
  // one by one on the way.
  const ScopedMessageLanguage russian(Language::kRussian);  // the file's comments are Russian
  const auto to_string = [](int32_t value) { return InputFigure(value); };
  namespace k = scenario_keys;
  std::string out;
  Comment(out, InFile(Tr("A staffplan scenario. Lines that start with a semicolon are comments.")));
  // The preface is windows-1251 already, so it skips InFile; converting it as if it were UTF-8
  // would spoil it.
  for (const std::string& line : d.preface) Comment(out, line);
  out += kLineEnd;
  out += Cat({"[", k::kData, "]", kLineEnd});
  Key(out,
      InFile(Tr(
          "Demand: orders a day, \"orders-days\" separated by TABs (12-5: 12 orders on 5 days).")),
      k::kDemand, FreqTableText(d.demand));
  Key(out, InFile(Tr("Hired drivers available a day from Monday to Saturday: \"drivers-days\".")),
      k::kWeekdaySupply, FreqTableText(d.weekday_supply));
  Key(out, InFile(Tr("Hired drivers available on Sunday: \"drivers-days\" separated by TABs.")),
      k::kWeekendSupply, FreqTableText(d.weekend_supply));
  // The map yields the days from Monday on, and only those split off. The day is used as an index
  // into the key names, so it must be 0 to 6 here and 0 to 5 for supply below.
  for (const auto& [day, counts] : d.day_demand) {
    Key(out, InFile(Tr("Demand of this day of the week, counted from its own records alone: "
                       "\"orders-days\".")),
        k::kDayDemand[day], FreqTableText(counts));
  }
  for (const auto& [day, counts] : d.day_supply) {
    Key(out, InFile(Tr("Hired drivers of this day of the week, counted from its own records "
                       "alone: \"drivers-days\".")),
        k::kDaySupply[day], FreqTableText(counts));
  }
  Key(out, InFile(Tr("The smallest count of permanent drivers studied (drivers).")), k::kMinDrivers,
      to_string(d.min_drivers));
  Key(out,
      InFile(Tr("The largest count of permanent drivers studied, above the smallest (drivers).")),
      k::kMaxDrivers, to_string(d.max_drivers));
  Key(out, InFile(Tr("How many weeks to simulate for each driver count (weeks).")), k::kWeekCount,
      to_string(d.week_count));
  // Stands directly above the driver cost's own comment, and is windows-1251 like the preface.
  if (!d.costs_note.empty()) Comment(out, d.costs_note);
  Key(out, InFile(Tr("The driver cost (roubles a day).")), k::kDriverCost,
      to_string(d.driver_cost));
  Key(out, InFile(Tr("The hired cost for a day on which the hired driver works (roubles a day).")),
      k::kHiredCost, to_string(d.hired_cost));
  Key(out, InFile(Tr("The penalty for each unserved order (roubles an order).")), k::kPenaltyCost,
      to_string(d.penalty_cost));
  out += kLineEnd;
  // The reader looks for each key in its own section, so the keys of [DATA] must all be written
  // before this heading.
  out += Cat({"[", k::kOptions, "]", kLineEnd});
  Key(out,
      InFile(Tr("1 puts the weekly tables into the report; any other number leaves them out.")),
      k::kShowTables, to_string(d.show_tables));
  // The one value of free text, and so the one that may need quotes to keep its blanks or its own
  // quotes.
  Key(out,
      InFile(Tr("The report's file name (HTML in windows-1251), relative to the current folder.")),
      k::kReportFileName, TextValue(d.report_file));
  return out;
}

std::string ReadBackMismatch(std::string_view bytes, const ScenarioDraft& d) {
  // Decodes first, because a file may be UTF-8 or windows-1251 and the parser is given
  // windows-1251.
  const IniFile ini = IniFile::FromText(DecodeToCp1251(bytes));
  // Comes before the values are compared: a stray line changes none of them, so the comparisons
  // below would not notice it.
  if (!ini.StrayLines().empty()) {
    return Cat({"line ", InputFigure(ini.StrayLines().front().line), " is read as nothing"});
  }
  TScenario s;
  try {
    s = ReadScenario(ini);
  } catch (const ConvertError& e) {
    return Cat({"a table does not convert: ", cp1251::ToUtf8(e.Message())});
  }
  // A draft that reads back exactly is still refused when its values do not make an acceptable
  // scenario.
  if (!CheckScenario(s)) return "the scenario is rejected";
  namespace k = scenario_keys;
  // A day's own table stands where it was written, and only there.
  const auto same_days = [](const auto& read, const std::map<int32_t, DayCounts>& written,
                            const std::string_view* keys) -> std::string {
    for (int32_t day = 0; day < static_cast<int32_t>(read.size()); ++day) {
      const auto at = written.find(day);
      // Four outcomes for a day: absent on both sides is fine, only read means it came from
      // nowhere, only written means it was lost, and present on both sides means the tables are
      // compared. The checks before SameTable make sure that both sides exist when they are
      // dereferenced.
      if (at == written.end() && !read[day]) continue;
      if (at == written.end()) return Cat({"\"", cp1251::ToUtf8(keys[day]), "\" is read"});
      if (!read[day]) return Cat({"\"", cp1251::ToUtf8(keys[day]), "\" is lost"});
      if (std::string mismatch = SameTable(*read[day], at->second, keys[day]); !mismatch.empty()) {
        return mismatch;
      }
    }
    return "";
  };
  // The days are judged before the common tables, so with differences in both it is the day's that
  // is returned.
  if (std::string days = same_days(s.DayDemand, d.day_demand, k::kDayDemand); !days.empty()) {
    return days;
  }
  if (std::string days = same_days(s.DaySupply, d.day_supply, k::kDaySupply); !days.empty()) {
    return days;
  }
  // All the comparisons are made while the list is built; the loop then returns the first that is
  // not empty, in the order in which the keys are written.
  for (const std::string& mismatch : {
           SameTable(s.DemandTable, d.demand, k::kDemand),
           SameTable(s.WeekdaySupply, d.weekday_supply, k::kWeekdaySupply),
           SameTable(s.WeekendSupply, d.weekend_supply, k::kWeekendSupply),
           SameInteger(s.MinDrivers, d.min_drivers, k::kMinDrivers),
           SameInteger(s.MaxDrivers, d.max_drivers, k::kMaxDrivers),
           SameInteger(s.WeekCount, d.week_count, k::kWeekCount),
           SameInteger(s.DriverCost, d.driver_cost, k::kDriverCost),
           SameInteger(s.HiredCost, d.hired_cost, k::kHiredCost),
           SameInteger(s.PenaltyCost, d.penalty_cost, k::kPenaltyCost),
           SameInteger(s.ShowTables, d.show_tables, k::kShowTables),
           std::string(s.ReportFileName == d.report_file ? "" : "the report's name differs"),
       }) {
    if (!mismatch.empty()) return mismatch;
  }
  return "";
}
