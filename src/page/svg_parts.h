// The pieces the companion page's charts are drawn with: coordinates and
// numbers as SVG writes them, the elements, the axes, and the marks every
// chart of the counts shares (the answer's line, the service level's).
// Within the page room only.
#ifndef STAFFPLAN_PAGE_SVG_PARTS_H_
#define STAFFPLAN_PAGE_SVG_PARTS_H_

#include <string>
#include <string_view>

#include "page/chart_svg.h"

// Rows for the unit and the best count's label, and under the plot for the
// count labels and the axis title, in font sizes.
inline constexpr double kTopFonts = 3;
inline constexpr double kBottomFonts = 3.7;
inline constexpr double kMarginFonts = 2;

// The answer black, the run's best vermilion and the long run bluish
// green: told apart with every kind of colour blindness, and by shape too.
inline constexpr const char* kAnswerColour = "#000000";
inline constexpr const char* kBestColour = "#d55e00";
inline constexpr const char* kLongRunColour = "#009e73";

// The shortest text that reads back as value, for the page's script.
std::string Plain(double value);
// A coordinate with two decimals, enough for slots below a pixel wide.
std::string Px(double value);
double Top(const TChartLayout& layout);
// The amount's height on the page: the axis runs upwards.
double Y(const TChartLayout& layout, const TValueAxis& axis, double value);
double Finite(double value, double fallback);

void OpenSvg(std::string& out, const TChartLayout& layout, double plot_height,
             std::string_view title, std::string_view classes, std::string_view attributes = {});
// The axes' scales as data attributes, for the page's script to draw again
// at other costs: of axis (the cost axis when not given).
std::string Scales(const TChartLayout& layout, double height, const TValueAxis& axis);
std::string Scales(const TChartLayout& layout, double height);
void Text(std::string& out, double x, double y, std::string_view anchor, std::string_view text,
          std::string_view extra = {});
void Line(std::string& out, double x1, double y1, double x2, double y2, std::string_view style);
void Rect(std::string& out, double x, double y, double width, double height,
          std::string_view style);

// Grid lines and amount labels, with the unit above the labels.
void ValueAxisSvg(std::string& out, const TChartLayout& layout, const TValueAxis& axis);
// The count labels under the plot, with the axis title beneath them.
void CountAxisSvg(std::string& out, const TChartLayout& layout, double plot_height);
// The answer's line labelled above the plot, the run's best's beside it.
void AnswerLinesSvg(std::string& out, const TChartLayout& layout, const TChartData& data,
                    double plot_height);
// The cheapest count within the service level, labelled with its limit.
void ServiceMarkSvg(std::string& out, const TChartLayout& layout, const TChartData& data,
                    double plot_height);

#endif  // STAFFPLAN_PAGE_SVG_PARTS_H_
