#include "core/stats_page.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>
#include <vector>

#include "core/journal_rows.h"
#include "core/slots.h"
#include "core/svg_charts.h"
#include "runtime/file_names.h"
#include "runtime/integer_text.h"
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
constexpr int kMonthsShownAtMost = 600;
constexpr size_t kMonthsWithValues = 24;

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
    "td.number{text-align:right}.note,.empty{color:#666;font-size:13px}";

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
  for (const auto& [house, count] : houses) {
    chart.categories.push_back(house);
    chart.series[0].values.push_back(count);
  }
  return Section("Games per house", DrawBarChart(chart));
}

std::string RankTitle(int rank) {
  if (rank < 0 || rank >= kRankCount) return std::to_string(rank);
  return std::string(Trim(RankNames[rank]));
}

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

std::string BestOverTime(const std::vector<DatedGame>& dated) {
  std::vector<StepLine> lines;
  std::vector<std::pair<std::string, std::string_view>> keys;
  for (int level = 1; level <= kLevels; ++level) {
    StepLine line{"Level " + std::to_string(level), std::string(PaletteColour(level - 1)), {}};
    for (const DatedGame& game : dated) {
      if (game.level == level && (line.points.empty() || game.score > line.points.back().value)) {
        line.points.push_back({game.utc_seconds, static_cast<double>(game.score)});
      }
    }
    if (line.points.empty()) continue;
    keys.emplace_back(line.name, PaletteColour(level - 1));
    lines.push_back(std::move(line));
  }
  const std::string body =
      lines.empty() ? std::string(kNoDates) : Legend(keys) + DrawStepLineChart(lines, kWide);
  return Section("Best score per mission level over time", body);
}

// "2026-12" and the months after it.
std::string NextMonth(std::string_view month) {
  int year = std::stoi(std::string(month.substr(0, 4)));
  int number = std::stoi(std::string(month.substr(5, 2))) + 1;
  if (number > 12) {
    number = 1;
    ++year;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d", year, number);
  return text;
}

std::string GamesPerMonth(const std::vector<DatedGame>& dated) {
  if (dated.empty()) return Section("Games per month", std::string(kNoDates));
  std::map<std::string, int> counts;
  for (const DatedGame& game : dated) ++counts[game.month];
  BarChart chart{.series = {{"games", std::string(kCountColour), {}}}, .size = kWide};
  for (std::string month = counts.begin()->first; month <= counts.rbegin()->first;
       month = NextMonth(month)) {
    chart.categories.push_back(month);
    chart.series[0].values.push_back(counts.contains(month) ? counts[month] : 0);
  }
  if (chart.categories.size() > kMonthsShownAtMost) {
    const auto cut = static_cast<long>(chart.categories.size() - kMonthsShownAtMost);
    chart.categories.erase(chart.categories.begin(), chart.categories.begin() + cut);
    chart.series[0].values.erase(chart.series[0].values.begin(),
                                 chart.series[0].values.begin() + cut);
  }
  chart.values_on_bars = chart.categories.size() <= kMonthsWithValues;
  return Section("Games per month", DrawBarChart(chart));
}

std::string Summary(const StatsFigures& figures) {
  return "<p>" + std::to_string(figures.games) + " games in the archive; " +
         std::to_string(figures.journal_rows) + " in the journal, " +
         std::to_string(figures.dated.size()) + " of them with the date they were first seen.</p>";
}

}  // namespace

std::string StatsPageHtml(const StatsFigures& figures) {
  return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"/>"
         "<title>Varnholt: Dune 2000 statistics</title><style>" +
         std::string(kStyle) + "</style></head><body><h1>Dune 2000 statistics</h1>" +
         Summary(figures) + MissionCharts(figures.missions) + HouseChart(figures.houses) +
         BestGamesTable(figures.best_games) + BestOverTime(figures.dated) +
         GamesPerMonth(figures.dated) + "</body></html>\n";
}

std::filesystem::path WriteStatsPage(const std::filesystem::path& folder,
                                     const ArchiveList& archive) {
  const auto journal = LoadTextFile(folder, kJournalName).text;
  const std::filesystem::path path = PathForSaving(folder, kStatsPageName);
  FileReplacement page(path);
  page.Write(StatsPageHtml(GatherStatsFigures(archive, journal.value_or(""))));
  page.Commit();
  return path;
}

}  // namespace varnholt
