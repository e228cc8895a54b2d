/*
 * Draws charts as SVG text, element by element, in pixels. Both chart functions work alike: they
 * find the range of the values, build an Axis with round steps around it, turn values into
 * positions with ToPixel, and append the grid, the marks and the axis line in that order, since
 * later elements cover earlier ones. Plot takes the fixed margins off the chart's size, so that
 * the helpers agree on where the drawing area ends. Names and labels are escaped where Text and
 * Tooltip write them, while colours are written as given.
 */
#include "core/svg_charts.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>

namespace varnholt {
namespace {

constexpr double kLeft = 52;
constexpr double kRight = 12;
constexpr double kTop = 16;
// Must hold the category labels, whose baseline is 16 pixels below the plot, and the axis title at
// 30.
constexpr double kBottom = 34;
constexpr double kBarShare = 0.8;        // of a category's width; the rest is the gap
constexpr double kLabelCharWidth = 6.5;  // pixels per character of an axis label, roughly
constexpr int kTargetTicks = 5;
constexpr int64_t kHalfDay = 12 * 3600;
constexpr int64_t kDaysWithTime = 3;  // a time axis shorter than this shows the time of day
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  std::string number = text;
  if (number.ends_with(".0")) number.resize(number.size() - 2);
  return number == "-0" ? "0" : number;
}

// A value axis with round steps that holds `low` to `high`.
struct Axis {
  double low;
  double high;
  double step;

  Axis(double from, double to) {
    // An empty span is widened first, because the logarithm below and ToPixel's division need
    // `high` above `low`.
    if (to <= from) to = from + 1;
    // For 0 to 880 raw is 176, the magnitude 100 and norm 1.76, which goes up to 2. The step is
    // then 200, and the axis runs from 0 to 1000.
    const double raw = (to - from) / kTargetTicks;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double norm = raw / magnitude;
    // The step is at least 1, so a small range keeps whole numbers: 0 to 1 would give 0.2 and gets
    // 1.
    step = std::max(1.0, (norm <= 1 ? 1 : norm <= 2 ? 2 : norm <= 5 ? 5 : 10) * magnitude);
    low = std::floor(from / step) * step;
    high = std::ceil(to / step) * step;
  }
};

struct Plot {
  ChartSize size;
  double Width() const { return size.width - kLeft - kRight; }
  double Height() const { return size.height - kTop - kBottom; }
  double Bottom() const { return kTop + Height(); }
};

// Maps `low` to `from` and `high` to `to`. SVG counts y downwards, so value axes pass the plot's
// bottom as `from`: in a chart 220 high, 500 on an axis of 0 to 1000 gives 186 + 0.5 * (16 - 186)
// = 101. `high` must differ from `low`.
double ToPixel(double value, double low, double high, double from, double to) {
  return from + (value - low) / (high - low) * (to - from);
}

std::string SvgStart(ChartSize size) {
  const std::string width = std::to_string(size.width);
  const std::string height = std::to_string(size.height);
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width + "\" height=\"" + height +
         "\" viewBox=\"0 0 " + width + " " + height + "\" role=\"img\">";
}

// A line of the class from (x1, y1) to (x2, y2).
std::string Line(std::string_view css_class, double x1, double y1, double x2, double y2) {
  return "<line class=\"" + std::string(css_class) + "\" x1=\"" + Number(x1) + "\" y1=\"" +
         Number(y1) + "\" x2=\"" + Number(x2) + "\" y2=\"" + Number(y2) + "\"/>";
}

// A text centred on x, or ending there.
std::string Text(double x, double y, std::string_view text, std::string_view css_class,
                 std::string_view anchor = "middle") {
  return "<text class=\"" + std::string(css_class) + "\" x=\"" + Number(x) + "\" y=\"" + Number(y) +
         "\" text-anchor=\"" + std::string(anchor) + "\">" + HtmlEscaped(text) + "</text>";
}

std::string Tooltip(std::string_view text) {
  return "<title>" + HtmlEscaped(text) + "</title>";
}

// The grid lines and the labels of the value axis.
std::string ValueGrid(const Axis& axis, const Plot& plot) {
  std::string svg;
  // Half a step of slack keeps the top grid line even if rounding has pushed the sum slightly past
  // `high`.
  for (double tick = axis.low; tick <= axis.high + axis.step / 2; tick += axis.step) {
    const double y = ToPixel(tick, axis.low, axis.high, plot.Bottom(), kTop);
    svg += Line("grid", kLeft, y, kLeft + plot.Width(), y);
    svg += Text(kLeft - 6, y + 4, Number(tick), "tick", "end");
  }
  return svg;
}

// Every how many categories a label fits without running into the next.
size_t LabelEvery(const std::vector<std::string>& labels, double width) {
  size_t longest = 1;
  for (const auto& label : labels) longest = std::max(longest, label.size());
  // 120 labels of 7 characters need 120 * (45.5 + 8) = 6420 pixels; in a plot 836 wide every 8th
  // is written. Lengths are in bytes, so a label with characters outside ASCII counts as wider
  // than it is.
  const double needed =
      static_cast<double>(labels.size()) * (static_cast<double>(longest) * kLabelCharWidth + 8);
  return std::max<size_t>(1, static_cast<size_t>(std::ceil(needed / width)));
}

// A category's label centred below its group, or ending at the picture's right edge where it
// would run past it.
std::string CategoryLabel(double centre, const Plot& plot, std::string_view label) {
  const double half = static_cast<double>(label.size()) * kLabelCharWidth / 2;
  const double right = plot.size.width - 2.0;
  if (centre + half <= right) return Text(centre, plot.Bottom() + 16, label, "tick");
  return Text(right, plot.Bottom() + 16, label, "tick", "end");
}

std::string DateText(int64_t utc_seconds) {
  const std::chrono::sys_seconds time{std::chrono::seconds(utc_seconds)};
  // floor rounds towards the past before 1970 too, where a plain cast would name the following
  // day.
  const std::chrono::year_month_day date{std::chrono::floor<std::chrono::days>(time)};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

// The date, and the time of day when `with_time`: "2024-12-14", "2024-12-14 17:35".
std::string DateText(int64_t utc_seconds, bool with_time) {
  std::string text = DateText(utc_seconds);
  if (!with_time) return text;
  // The remainder of a negative time is negative, and adding a day brings it into 0 to 86399: one
  // second before 1970 gives 23:59.
  const int64_t of_day = (utc_seconds % 86400 + 86400) % 86400;
  char time[16];
  std::snprintf(time, sizeof time, " %02d:%02d", static_cast<int>(of_day / 3600),
                static_cast<int>(of_day / 60 % 60));
  return text + time;
}

// The labels of the time axis, the first at its start and the last at its end; a label that
// repeats the one before it is left out.
template <typename XOf>
std::string TimeTicks(TimeRange range, const Plot& plot, XOf x_of) {
  const bool with_time = range.last - range.first < kDaysWithTime * 2 * kHalfDay;
  std::string svg;
  std::string previous;
  for (int tick = 0; tick < kTargetTicks; ++tick) {
    // Five ticks cut the range into four equal parts. Over three days from a midnight, the second
    // tick falls at 18:00 of the first day, repeats its date and is skipped.
    const int64_t t = range.first + (range.last - range.first) * tick / (kTargetTicks - 1);
    std::string label = DateText(t, with_time);
    if (label == previous) continue;
    // The outer labels are anchored inwards, so that they do not run past the ends of the plot.
    const std::string_view anchor = tick == 0                  ? "start"
                                    : tick == kTargetTicks - 1 ? "end"
                                                               : "middle";
    svg += Text(x_of(t), plot.Bottom() + 16, label, "tick", anchor);
    previous = std::move(label);
  }
  return svg;
}

}  // namespace

std::string HtmlEscaped(std::string_view utf8) {
  std::string text;
  text.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    // U+0080 to U+009F are two bytes in UTF-8, C2 and then 80 to 9F. Both are consumed together,
    // so C2 85 becomes one replacement character.
    const bool c1_control =
        byte == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) < 0xA0;
    if (c1_control) ++i;
    if (c1_control || (byte < 0x20 && byte != '\t') || byte == 0x7F) {
      text += kReplacement;
    } else if (byte == '&') {
      text += "&amp;";
    } else if (byte == '<') {
      text += "&lt;";
    } else if (byte == '>') {
      text += "&gt;";
    } else if (byte == '"') {
      text += "&quot;";
    } else if (byte == '\'') {
      text += "&#39;";
    } else {
      text += static_cast<char>(byte);
    }
  }
  return text;
}

std::string DrawBarChart(const BarChart& chart) {
  double low = 0;
  double high = chart.axis_reaches;
  for (const BarSeries& series : chart.series) {
    for (const double value : series.values) {
      low = std::min(low, value);
      high = std::max(high, value);
    }
  }
  const Axis axis(low, high);
  const Plot plot{chart.size};
  // Counting at least one category, and below one series, keeps an empty chart from dividing by
  // zero.
  const size_t count = std::max<size_t>(1, chart.categories.size());
  const double group = plot.Width() / static_cast<double>(count);
  // Nine categories of three series in the default 440 pixels leave groups 41.8 wide and bars 11.1
  // wide, with 4.2 free on either side of a group.
  const double bar =
      group * kBarShare / static_cast<double>(std::max<size_t>(1, chart.series.size()));
  const auto y_of = [&](double value) {
    return ToPixel(value, axis.low, axis.high, plot.Bottom(), kTop);
  };
  std::string svg = SvgStart(chart.size) + ValueGrid(axis, plot);
  const size_t label_every = LabelEvery(chart.categories, plot.Width());
  const std::string category_prefix = chart.axis_title.empty() ? "" : chart.axis_title + " ";
  if (!category_prefix.empty()) {
    svg += Text(kLeft + plot.Width() / 2, plot.Bottom() + 30, chart.axis_title, "tick");
  }
  for (size_t c = 0; c < chart.categories.size(); ++c) {
    const double group_left = kLeft + group * static_cast<double>(c);
    if (c % label_every == 0) {
      svg += CategoryLabel(group_left + group / 2, plot, chart.categories[c]);
    }
    for (size_t s = 0; s < chart.series.size(); ++s) {
      const BarSeries& series = chart.series[s];
      const double value = c < series.values.size() ? series.values[c] : 0;
      const double x = group_left + group * (1 - kBarShare) / 2 + bar * static_cast<double>(s);
      // A bar spans from its value to the zero line. For -50 the top is the zero line and the
      // height reaches down to -50, since a rect's height must not be negative.
      const double top = y_of(std::max(value, 0.0));
      svg += "<rect x=\"" + Number(x) + "\" y=\"" + Number(top) + "\" width=\"" + Number(bar) +
             "\" height=\"" + Number(y_of(std::min(value, 0.0)) - top) + "\" fill=\"" +
             series.colour + "\">" +
             Tooltip(category_prefix + chart.categories[c] + " \xE2\x80\x93 " + series.name + ": " +
                     Number(value)) +
             "</rect>";
      if (chart.values_on_bars) svg += Text(x + bar / 2, top - 4, Number(value), "value");
    }
  }
  svg += Line("axis", kLeft, y_of(0), kLeft + plot.Width(), y_of(0));
  return svg + "</svg>";
}

std::string DrawStepLineChart(const std::vector<StepLine>& lines, TimeRange range, ChartSize size) {
  // The infinities let the first point set both ends. Without points they stay crossed, which is
  // caught below and gives an axis from 0 to 1.
  double low = std::numeric_limits<double>::infinity();
  double high = -std::numeric_limits<double>::infinity();
  for (const StepLine& line : lines) {
    for (const TimePoint& point : line.points) {
      low = std::min(low, point.value);
      high = std::max(high, point.value);
    }
  }
  if (low > high) low = high = 0;
  // A range without length would make x_of divide by zero. It becomes a day around its start, so a
  // single point lands in the middle.
  if (range.first >= range.last) range = {range.first - kHalfDay, range.first + kHalfDay};
  const Axis axis(low, high);
  const Plot plot{size};
  const auto x_of = [&](int64_t t) {
    return ToPixel(static_cast<double>(t - range.first), 0,
                   static_cast<double>(range.last - range.first), kLeft, kLeft + plot.Width());
  };
  const auto y_of = [&](double value) {
    return ToPixel(value, axis.low, axis.high, plot.Bottom(), kTop);
  };
  std::string svg = SvgStart(size) + ValueGrid(axis, plot) + TimeTicks(range, plot, x_of);
  for (const StepLine& line : lines) {
    if (line.points.empty()) continue;
    std::string path =
        "M" + Number(x_of(line.points[0].utc_seconds)) + " " + Number(y_of(line.points[0].value));
    std::string marks;
    for (const TimePoint& point : line.points) {
      // H goes across at the old value to this point's time and V then jumps to its value, so the
      // line never slopes. For the first point both stay in place.
      path += " H" + Number(x_of(point.utc_seconds)) + " V" + Number(y_of(point.value));
      marks +=
          "<circle cx=\"" + Number(x_of(point.utc_seconds)) + "\" cy=\"" +
          Number(y_of(point.value)) + "\" r=\"3\" fill=\"" + line.colour + "\">" +
          Tooltip(line.name + ", " + DateText(point.utc_seconds) + ": " + Number(point.value)) +
          "</circle>";
    }
    path += " H" + Number(kLeft + plot.Width());
    // The marks follow their own path so that they lie on top of it and their tooltips can be
    // reached.
    svg += "<path d=\"" + path + "\" fill=\"none\" stroke=\"" + line.colour +
           "\" stroke-width=\"2\"/>" + marks;
  }
  // Drawn along the plot's bottom and not at 0, since this axis may begin above 0.
  svg += Line("axis", kLeft, plot.Bottom(), kLeft + plot.Width(), plot.Bottom());
  return svg + "</svg>";
}

std::string_view PaletteColour(size_t i) {
  static constexpr std::array<std::string_view, 10> kPalette = {
      "#1f77b4", "#ff7f0e", "#2ca02c", "#d62728", "#9467bd",
      "#8c564b", "#e377c2", "#7f7f7f", "#bcbd22", "#17becf"};
  // The index wraps, so the eleventh thing gets the first colour again.
  return kPalette[i % kPalette.size()];
}

}  // namespace varnholt
