// Charts drawn as inline SVG, for a page that loads nothing from elsewhere and runs no script:
// bars in groups, and lines that step up over time. Exact values are in each mark's tooltip.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace varnholt {

// The text with the characters that HTML and XML give a meaning ("&", "<", ">", quotes)
// written as references; control characters, which neither allows, become U+FFFD.
std::string HtmlEscaped(std::string_view utf8);

struct ChartSize {
  int width = 440;
  int height = 220;
};

// One kind of bar: its name and colour and its value in each category.
struct BarSeries {
  std::string name;
  std::string colour;  // a CSS colour
  std::vector<double> values;
};

struct BarChart {
  std::vector<std::string> categories;  // the labels below the groups of bars
  std::vector<BarSeries> series;        // one bar of each series per category
  ChartSize size;
  bool values_on_bars = false;  // write each value above its bar
  std::string axis_title;       // what the categories are, below their labels
  double axis_reaches = 0;      // the value axis goes up to at least this, to match other charts
};

// The chart as an <svg> element; an axis from zero, or from below it for negative values.
std::string DrawBarChart(const BarChart& chart);

struct TimePoint {
  int64_t utc_seconds;
  double value;
};

// A line whose value holds until its next point, and to the chart's end. The value axis spans
// the lines' values.
struct StepLine {
  std::string name;
  std::string colour;
  std::vector<TimePoint> points;  // in time order, within the chart's time
};

// The time a chart spans, in seconds since 1 January 1970, UTC.
struct TimeRange {
  int64_t first;
  int64_t last;
};

// The lines over the time `range`, whose axis is labelled with distinct dates, and with the
// time of day where the range is shorter than a few days.
std::string DrawStepLineChart(const std::vector<StepLine>& lines, TimeRange range, ChartSize size);

// The colour of the i-th of several things, from a palette that tells up to ten apart.
std::string_view PaletteColour(size_t i);

}  // namespace varnholt
