/*
 * Builds two separate strings of HTML, the section with the cost fields and the JSON data block
 * with the script after it, and keeps nothing between calls. Both compare the number of lines with
 * the total to tell whether counts were left out, so they need the same lines and total to agree.
 * Text bound for markup goes through EscapeMarkup and text bound for the data block through
 * JsonString, because the two places have different escaping rules.
 */
#include "page/page_controls.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "messages/figures.h"
#include "page/markup.h"
#include "page/page_script.h"
#include "platform/translation.h"

namespace {

// A JSON string; every "<" is escaped, so that no text ends the script
// element it stands in.
std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '<') {
      out += "\\u003c";
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char code[8];
      std::snprintf(code, sizeof code, "\\u%04x", c);
      out += code;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Gives the shortest digits that read back as the same double, with a point whatever the locale.
// The value has to be finite, since JSON has no form for infinity or nan.
std::string JsonNumber(long double value) {
  char text[40];
  const auto end = std::to_chars(text, text + sizeof text, static_cast<double>(value)).ptr;
  return std::string(text, end);
}

// The name goes into the ids unescaped, so it must be a plain word: "driver" gives cost-driver,
// cost-driver-slider and cost-driver-error.
std::string Field(std::string_view name, std::string_view label, int64_t value) {
  const std::string id = "cost-" + std::string(name);
  // The slider spans from zero to twice the cost either way; the field
  // takes any value a scenario may hold.
  const int64_t reach = std::max<int64_t>(2 * std::llabs(value), 100);
  // The floor of 100 leaves the slider some travel at small costs: 0 gives 0 to 100, and 2000
  // gives 0 to 4000. A negative cost opens the lower side too, so -80 gives -160 to 160.
  const int64_t low = value < 0 ? -reach : 0;
  return "<div class=\"cost-field\"><label for=\"" + id + "\">" + EscapeMarkup(label) +
         "</label>\n<input type=\"number\" step=\"1\" id=\"" + id + "\" value=\"" +
         std::to_string(value) + "\" aria-describedby=\"" + id + "-error\">\n<input type=\"range\" id=\"" +
         id + "-slider\" min=\"" + std::to_string(low) + "\" max=\"" + std::to_string(reach) +
         "\" step=\"1\" value=\"" + std::to_string(value) + "\" aria-label=\"" + EscapeMarkup(label) +
         "\">\n<span class=\"field-error\" id=\"" + id + "-error\" aria-live=\"polite\"></span></div>\n";
}

}  // namespace

std::vector<int64_t> KeptCounts(const TPageCounts& counts) {
  std::vector<int64_t> kept;
  for (const TPageCount& c : counts.Kept) kept.push_back(c.Stats.Drivers);
  return kept;
}

std::string ControlsSection(const TScenario& s, const std::vector<TCountLine>& lines,
                            int64_t total) {
  if (lines.empty()) return "";
  // Written to read correctly before a script runs: the note is visible and the block with the
  // fields starts hidden.
  std::string html =
      "<section class=\"controls\" id=\"controls\" aria-labelledby=\"controls-title\">\n<h2 "
      "id=\"controls-title\">" +
      EscapeMarkup(Tr("If the costs were different")) + "</h2>\n<p class=\"note\" id=\"controls-off\">" +
      EscapeMarkup(Tr("The fields for other costs work with scripts on in the browser; without "
                      "them the page shows the answer at the scenario's costs.")) +
      "</p>\n<div id=\"controls-on\" hidden>\n";
  // With 12 lines of 40 counts the note appears; with 40 of 40 it is left out, and PageScript
  // writes "all" as true.
  if (static_cast<int64_t>(lines.size()) < total) {
    html += "<p class=\"note\" id=\"controls-kept\">" +
            EscapeMarkup(Format(Tr("The page keeps {1} of the {2} counts: those it shows and every "
                                   "count that can be the optimum at some costs; the others "
                                   "cannot be."),
                                FormatInteger(static_cast<int64_t>(lines.size())),
                                FormatInteger(total))) +
            "</p>\n";
  }
  html += Field("driver", Tr("Driver, roubles a day"), s.DriverCost) +
          Field("hired", Tr("Hired driver, roubles a day"), s.HiredCost) +
          Field("penalty", Tr("Penalty per unserved order, roubles"), s.PenaltyCost) +
          "<p><button type=\"button\" id=\"controls-reset\">" +
          EscapeMarkup(Tr("Back to the scenario's costs")) +
          "</button></p>\n<p class=\"note\" id=\"controls-changed\" hidden>" +
          EscapeMarkup(Tr("The answer, the cost chart's exact line and the table's exact columns "
                          "are at these costs; the simulation and the warnings are at the "
                          "scenario's.")) +
          "</p>\n</div>\n</section>\n";
  return html;
}

std::string PageScript(const TScenario& s, const std::vector<TCountLine>& lines, int64_t total,
                       const TLongRun* long_run, std::optional<double> limit) {
  // The costs are told apart by position alone: driver, hired, penalty. Missing inputs still give
  // valid JSON: tolerance is 0 without a long run, orders 0 without lines, and limit null when
  // none is asked for.
  std::string json = "{\"costs\": [" + std::to_string(s.DriverCost) + ", " +
                     std::to_string(s.HiredCost) + ", " + std::to_string(s.PenaltyCost) +
                     "], \"all\": " +
                     (static_cast<int64_t>(lines.size()) == total ? "true" : "false") +
                     ", \"tolerance\": " +
                     JsonNumber(long_run != nullptr ? long_run->Tolerance.Percent() : 0) +
                     ", \"orders\": " + JsonNumber(lines.empty() ? 0 : lines.front().Orders) +
                     ", \"limit\": " + (limit ? JsonNumber(*limit) : std::string("null")) +
                     ", \"lines\": [";
  // A line is an array read by position: drivers, hired, unserved, then 1 for a candidate or 0, as
  // in [17, 0.5, 0.25, 1].
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) json += ", ";
    json.append("[").append(std::to_string(lines[i].Drivers)).append(", ");
    json.append(JsonNumber(lines[i].Hired)).append(", ").append(JsonNumber(lines[i].Unserved));
    json.append(lines[i].Candidate ? ", 1]" : ", 0]");
  }
  // Placeholders such as {1} stay unfilled here, as their figures depend on costs chosen later in
  // the browser; only the tolerance is already formatted. The texts are not passed through
  // EscapeMarkup, because a script element does not decode references and &amp; would stay as
  // written.
  const std::pair<const char*, std::string> texts[] = {
      {"notWhole", std::string(Tr("a whole number of roubles"))},
      {"outOfRange", std::string(Tr("from -2147483648 to 2147483647"))},
      {"optimumCosts", std::string(Tr("The long-run optimum costs {1} roubles a day, worked out "
                                      "exactly from the tables."))},
      {"neighbour", std::string(Tr("{1}: {2} roubles a day more (+{3} %)"))},
      {"optimal", std::string(Tr("Practically optimal (within {1} % of the optimum): {2}."))},
      {"tolerance", long_run != nullptr ? FormatShortest(long_run->Tolerance.Percent()) : ""},
      {"watch", std::string(Tr("What to watch: {1} stays the answer while each cost stays in "
                               "its range"))},
      {"from", std::string(Tr("at least {1}"))},
      {"atMost", std::string(Tr("at most {1}"))},
      {"any", std::string(Tr("any value"))},
      {"noLimit", std::string(Tr("no limit"))},
      {"answerLabel", std::string(Tr("answer: {1}"))},
      {"yes", std::string(Tr("yes"))},
      {"no", std::string(Tr("no"))},
      {"copied", std::string(Tr("The table is copied."))},
      {"notCopied", std::string(Tr("The browser did not let the page copy."))}};
  json += "], \"text\": {";
  bool first = true;
  for (const auto& [key, value] : texts) {
    if (!first) json += ", ";
    json.append(JsonString(key)).append(": ").append(JsonString(value));
    first = false;
  }
  // The first brace closes "text" and the second the whole object. The data element comes first so
  // that it is already in the document when the script runs. The script goes in as it is, so it
  // must not contain a closing script tag.
  return "<script type=\"application/json\" id=\"page-data\">" + json + "}}</script>\n<script>\n" +
         std::string(kPageScript) + "</script>\n";
}
