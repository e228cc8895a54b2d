/*
 * Turns gathered figures into one HTML string and puts it in place of the page on disk.
 * WriteStatsPage fills a StatsFigures from the archive and then adds the journal's part, taken
 * from figures at hand or, failing that, from the journal's text. StatsPageHtml only formats that
 * struct: its helpers return finished pieces of markup, and the charts come from the drawing
 * functions of svg_charts. Text is escaped where it enters the markup, so a body handed to Section
 * must be markup already.
 */
#include "core/stats_page.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>
#include <vector>

#include "core/journal.h"
#include "core/slots.h"
#include "core/svg_charts.h"
#include "runtime/file_names.h"
#include "runtime/integer_text.h"
#include "runtime/io_error.h"
#include "runtime/text_file.h"

namespace varnholt {
namespace {

constexpr std::array<std::string_view, kGroups> kGroupNames = {"All houses", "Atreides",
                                                               "Harkonnen", "Ordos"};
constexpr std::string_view kBestColour = "#2e7d32";
constexpr std::string_view kAverageColour = "#1f77b4";
constexpr std::string_view kWorstColour = "#e4572e";
constexpr std::string_view kCountColour = "#8c6d31";
constexpr ChartSize kWide{900, 260};
constexpr size_t kMostBars = 120;        // of the games per month
constexpr size_t kBarsWithValues = 24;   // with their values written above them
constexpr size_t kMostPointsALine = 80;  // of each level's best over time

// The class names must match the markup, both the sections' own and what the chart functions write
// on lines and texts. The name grid serves twice: alone it lays out the mission charts, below svg
// it colours the grid lines. Two columns of 440 pixels, a chart's default width, and the gap of 20
// add up to the 900 of the wide charts.
constexpr std::string_view kStyle =
    "body{font-family:'DejaVu Sans',Verdana,sans-serif;color:#222;background:#fbfaf7;"
    "max-width:920px;margin:24px auto;padding:0 12px}"
    "h1{font-size:26px;margin-bottom:4px}h2{font-size:19px;margin:28px 0 8px;"
    "border-bottom:1px solid #d8d2c4;padding-bottom:4px}"
    "figure{margin:0}figcaption{font-weight:bold;font-size:14px;margin:6px 0 2px 52px}"
    ".grid{display:grid;grid-template-columns:repeat(2,440px);gap:8px 20px}"
    "svg text{font-size:11px;fill:#444}svg .value{font-size:10px;fill:#222}"
    "svg .grid{stroke:#e4dfd3}svg .axis{stroke:#666}"
    ".legend span{display:inline-block;margin-right:16px;font-size:13px}"
    ".key{display:inline-block;width:12px;height:12px;margin-right:5px;vertical-align:-1px}"
    "table{border-collapse:collapse;font-size:14px}"
    "th,td{padding:4px 12px;border-bottom:1px solid #e4dfd3;text-align:left}"
    "td.number{text-align:right}.note,.empty{color:#666;font-size:13px}"
    // A dark desktop gets a dark page: the charts' colours stand out from both backgrounds.
    "@media (prefers-color-scheme:dark){body{color:#e6e3dc;background:#17191c}"
    "h2{border-bottom-color:#4a4740}svg text{fill:#c9c5bc}svg .value{fill:#e6e3dc}"
    "svg .grid{stroke:#34322e}svg .axis{stroke:#a09b91}th,td{border-bottom-color:#34322e}"
    ".note,.empty{color:#a09b91}}";

// Names are escaped, but colours go into the style attribute as they are, so callers must pass
// plain CSS colours.
std::string Legend(const std::vector<std::pair<std::string, std::string_view>>& keys) {
  std::string html = "<p class=\"legend\">";
  for (const auto& [name, colour] : keys) {
    html += "<span><span class=\"key\" style=\"background:" + std::string(colour) + "\"></span>" +
            HtmlEscaped(name) + "</span>";
  }
  return html + "</p>";
}

std::string Section(std::string_view title, const std::string& body) {
  return "<section><h2>" + HtmlEscaped(title) + "</h2>" + body + "</section>";
}

// Draws one chart per group with three bars per level. The highest score of all the cells goes to
// each chart as axis_reaches, so no axis ends below it and the charts can be compared.
std::string MissionCharts(const MissionStatistics& missions) {
  int16_t highest = 0;  // one scale for every chart
  for (const auto& level : missions.cells) {
    for (const MissionCell& cell : level) highest = std::max(highest, cell.high);
  }
  std::string figures;
  for (size_t group = 0; group < kGroups; ++group) {
    BarChart chart;
    std::array<std::vector<double>, 3> values;  // best, average, worst
    for (int level = 1; level <= kLevels; ++level) {
      const MissionCell& cell = missions.cells[level - 1][group];
      chart.categories.push_back(std::to_string(level));
      values[0].push_back(cell.high);
      values[1].push_back(cell.count > 0 ? cell.sum / cell.count : 0);
      // A low of 1500 is drawn as it is, and 1501 becomes 0. The note below the charts names the
      // same limit, so the two must change together.
      values[2].push_back(cell.low > 1500 ? 0 : cell.low);
    }
    chart.axis_title = "mission level";
    chart.axis_reaches = highest;
    chart.series = {{"best", std::string(kBestColour), values[0]},
                    {"average", std::string(kAverageColour), values[1]},
                    {"worst", std::string(kWorstColour), values[2]}};
    figures += "<figure><figcaption>" + HtmlEscaped(kGroupNames[group]) + "</figcaption>" +
               DrawBarChart(chart) + "</figure>";
  }
  return Section(
      "Scores per mission level",
      Legend({{"best", kBestColour}, {"average", kAverageColour}, {"worst", kWorstColour}}) +
          "<div class=\"grid\">" + figures + "</div>" +
          "<p class=\"note\">The figures of ScoreRanks.txt: a worst score above 1500 "
          "counts as 0 there, and so here.</p>");
}

std::string HouseChart(const std::vector<std::pair<std::string, int>>& houses) {
  BarChart chart{.series = {{"games", std::string(kCountColour), {}}},
                 .size = {900, 220},
                 .values_on_bars = true};
  // Label and value are added in the same step because DrawBarChart pairs them by index.
  for (const auto& [house, count] : houses) {
    chart.categories.push_back(house);
    chart.series[0].values.push_back(count);
  }
  return Section("Games per house", DrawBarChart(chart));
}

std::string RankTitle(int rank) {
  // A rank outside the table is shown as its number, so that RankNames is not read out of bounds.
  if (rank < 0 || rank >= kRankCount) return std::to_string(rank);
  return std::string(Trim(RankNames[rank]));
}

// Rows are numbered by position, so the games must arrive best first; they are neither sorted nor
// cut to ten here.
std::string BestGamesTable(const std::vector<GameRecord>& games) {
  if (games.empty()) return Section("Ten best games", "<p class=\"empty\">No games yet.</p>");
  std::string rows;
  for (size_t i = 0; i < games.size(); ++i) {
    const GameRecord& game = games[i];
    rows += "<tr><td class=\"number\">" + std::to_string(i + 1) + "</td><td class=\"number\">" +
            std::to_string(game.score) + "</td><td class=\"number\">" + std::to_string(game.level) +
            "</td><td>" + HtmlEscaped(HouseNameOfCode(game.house)) + "</td><td>" +
            HtmlEscaped(RankTitle(game.rank)) + "</td><td>" + HtmlEscaped(game.player) +
            "</td></tr>";
  }
  return Section("Ten best games",
                 "<table><tr><th>#</th><th>Score</th><th>Level</th><th>House</th><th>Rank</th>"
                 "<th>Player</th></tr>" +
                     rows + "</table>");
}

constexpr std::string_view kNoDates =
    "<p class=\"empty\">No game of the journal has a date yet: games get theirs when a read "
    "first finds them.</p>";

// The points of a line, at most `most`: where more fall into one of `most` equal stretches of
// the time from `first` to `last`, the last of them stands for them all.
std::vector<TimePoint> Merged(const std::vector<TimePoint>& points, int64_t first, int64_t last,
                              size_t most) {
  if (points.size() <= most) return points;
  // The 1 added keeps the last second inside the last stretch. With first 0, last 799 and most 80
  // a stretch is 10 seconds, and second 799 falls into stretch 79, so at most 80 points remain.
  const double stretch = static_cast<double>(last - first + 1) / static_cast<double>(most);
  std::vector<TimePoint> merged;
  // The points must be in time order and not before `first`. Then no stretch has the number -1, so
  // the first point is appended before back() is used.
  int64_t last_stretch = -1;
  for (const TimePoint& point : points) {
    const auto at = static_cast<int64_t>(static_cast<double>(point.utc_seconds - first) / stretch);
    if (at == last_stretch) {
      // Points at seconds 3 and 9 share stretch 0 of that example, and the one at 9 stays. Keeping
      // the later one leaves the line at the right value when the stretch ends.
      merged.back() = point;
    } else {
      merged.push_back(point);
    }
    last_stretch = at;
  }
  return merged;
}

// Each level's new bests, from the first dated game to the last.
std::string BestOverTime(const DatedFigures& dated) {
  const TimeRange range{dated.first, dated.last};
  std::vector<StepLine> lines;
  std::vector<std::pair<std::string, std::string_view>> keys;
  for (int level = 1; level <= kLevels; ++level) {
    const std::vector<TimePoint>& bests = dated.bests[static_cast<size_t>(level - 1)];
    if (bests.empty()) continue;
    // The colour follows the level's number and not its place among the lines drawn, so level 3
    // keeps its colour when level 2 has no line.
    const std::string_view colour = PaletteColour(static_cast<size_t>(level - 1));
    keys.emplace_back("Level " + std::to_string(level), colour);
    lines.push_back({keys.back().first, std::string(colour),
                     Merged(bests, range.first, range.last, kMostPointsALine)});
  }
  if (lines.empty()) {
    return "<p class=\"empty\">No game of levels 1 to 9 has a date yet.</p>";
  }
  return Legend(keys) + DrawStepLineChart(lines, range, kWide);
}

// The bars of the games per month: a month a bar, or a year, or as many years as keep the bars
// few; the months that no game has count 0.
struct MonthBars {
  int32_t first;  // the month of the first bar
  int32_t width;  // the months of a bar
  std::vector<int> counts;
};

// Months are numbered as year * 12 + month - 1, so December 2024 is 24299. The map must not be
// empty, since its first and last keys give the span; JournalSections checks the dated count
// before it comes to this.
MonthBars CountPerMonth(const std::map<int32_t, int>& months) {
  const int32_t low = months.begin()->first;
  const int32_t high = months.rbegin()->first;
  MonthBars bars{low, 1, {}};
  // From June 2003 (24041) to December 2024 (24299) the difference is 258, too many for a bar
  // each. The span touches 22 calendar years, and (22 + 119) / 120 gives 1 year a bar.
  if (high - low >= static_cast<int32_t>(kMostBars)) {
    const int32_t years = high / 12 - low / 12 + 1;
    const int32_t years_a_bar = (years + static_cast<int32_t>(kMostBars) - 1) / kMostBars;
    bars.width = 12 * years_a_bar;
    // Rounding down to a multiple of the width lets each bar cover whole calendar years: 24041
    // becomes 24036, January 2003. The last month then falls into bar (24299 - 24036) / 12 = 21,
    // which makes 22 bars.
    bars.first = low / bars.width * bars.width;
  }
  bars.counts.resize(static_cast<size_t>((high - bars.first) / bars.width + 1));
  for (const auto& [month, games] : months) {
    bars.counts[static_cast<size_t>((month - bars.first) / bars.width)] += games;
  }
  return bars;
}

// `month` is the first month of the bar. Over several years the label ends with the last year
// covered: 24240 with a width of 24 gives 2020 and (24240 + 24) / 12 - 1 = 2021.
std::string MonthLabel(int32_t month, int32_t width) {
  char text[32];
  if (width == 1) {
    std::snprintf(text, sizeof text, "%04d-%02d", month / 12, month % 12 + 1);
  } else if (width == 12) {
    std::snprintf(text, sizeof text, "%04d", month / 12);
  } else {
    std::snprintf(text, sizeof text, "%04d\u2013%04d", month / 12, (month + width) / 12 - 1);
  }
  return text;
}

std::string GamesPerMonth(const std::map<int32_t, int>& months) {
  const MonthBars bars = CountPerMonth(months);
  BarChart chart{.series = {{"games", std::string(kCountColour), {}}}, .size = kWide};
  for (size_t bar = 0; bar < bars.counts.size(); ++bar) {
    chart.categories.push_back(
        MonthLabel(bars.first + static_cast<int32_t>(bar) * bars.width, bars.width));
    chart.series[0].values.push_back(bars.counts[bar]);
  }
  chart.values_on_bars = chart.categories.size() <= kBarsWithValues;
  const std::string title = bars.width == 1 ? "Games per month"
                            : bars.width == 12
                                ? "Games per year"
                                : "Games per " + std::to_string(bars.width / 12) + " years";
  return Section(title, DrawBarChart(chart));
}

// The journal's pictures, and what of it they leave out.
std::string JournalSections(const StatsFigures& figures) {
  // This is asked first because an unread journal can also leave no dated games, and the text
  // about missing dates would then give the wrong reason.
  if (!figures.journal_unread.empty()) {
    return Section("The journal", "<p class=\"empty\">ScoreJournal.csv was not read: " +
                                      HtmlEscaped(figures.journal_unread) + ".</p>");
  }
  if (figures.dated.count == 0) {
    return Section("Best score per mission level over time", std::string(kNoDates)) +
           Section("Games per month", std::string(kNoDates));
  }
  return Section("Best score per mission level over time", BestOverTime(figures.dated)) +
         GamesPerMonth(figures.dated.months);
}

std::string Summary(const StatsFigures& figures) {
  std::string text = "<p>" + std::to_string(figures.games) + " games in the archive; " +
                     std::to_string(figures.journal_rows) + " in the journal, " +
                     std::to_string(figures.dated.count) + " of them drawn by their date.";
  if (figures.dated_too_early > 0 || figures.dated_too_late > 0) {
    text += " Left out: " + std::to_string(figures.dated_too_early) + " dated before 1998 and " +
            std::to_string(figures.dated_too_late) + " dated after this page was written.";
  }
  return text + "</p>";
}

// The journal's text; nothing when there is none, or when it cannot be read, and then `unread`
// says why.
std::optional<std::string> JournalText(const std::filesystem::path& folder, std::string& unread) {
  const auto path = FindFile(folder, kJournalName);
  // Having no journal is an ordinary case, so `unread` stays as it is.
  if (!path) return std::nullopt;
  try {
    const File file = File::Open(*path, FileAccess::kRead);
    // The size is checked before loading, so that an oversized journal is not brought into memory.
    // A file that did not open passes by this check, and LoadTextFile's error then gives the
    // reason.
    if (file.valid() && file.Stamp().size > kLargestJournal) {
      unread = "it is larger than " + std::to_string(kLargestJournal >> 20) + " MB";
      return std::nullopt;
    }
    LoadedText loaded = LoadTextFile(*path);
    if (!loaded.text && !loaded.missing) {
      unread = "it did not open (" + std::string(InOutError::FromSystem(loaded.error).what()) + ")";
    }
    return std::move(loaded.text);
  } catch (const InOutError& error) {
    // Caught here so that a journal that fails to read costs only its own sections and not the
    // whole page.
    unread = "it could not be read (" + std::string(error.what()) + ")";
    return std::nullopt;
  }
}

}  // namespace

std::string StatsPageHtml(const StatsFigures& figures) {
  return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"/>"
         "<meta name=\"color-scheme\" content=\"light dark\"/>"
         "<title>Varnholt: Dune 2000 statistics</title><style>" +
         std::string(kStyle) + "</style></head><body><h1>Dune 2000 statistics</h1>" +
         Summary(figures) + MissionCharts(figures.missions) + HouseChart(figures.houses) +
         BestGamesTable(figures.best_games) + JournalSections(figures) + "</body></html>\n";
}

std::filesystem::path WriteStatsPage(const std::filesystem::path& folder,
                                     const ArchiveList& archive, int64_t now,
                                     const std::optional<JournalFigures>& journal,
                                     std::span<const std::string> journal_only) {
  StatsFigures figures = GatherStatsFigures(archive, journal_only);
  // Both ways use the same `now` and add to the figures already gathered from the archive. The
  // text is loaded only when there are no figures at hand or Fill turns them down.
  if (!journal || !journal->Fill(now, figures)) {
    std::string unread;
    const std::optional<std::string> text = JournalText(folder, unread);
    if (text) ReadJournalFigures(*text, now, figures);
    if (!unread.empty()) figures.journal_unread = unread;
  }
  const std::filesystem::path path = PathForSaving(folder, kStatsPageName);
  FileReplacement page(path);
  page.Write(StatsPageHtml(figures));
  // Commit has to come last: an exception while the page is built or written skips it, and the
  // earlier page stays.
  page.Commit();
  return path;
}

}  // namespace varnholt
