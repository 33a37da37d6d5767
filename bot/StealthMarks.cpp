/*
 * Reads markdown text line by line and collects the level numbers whose row is marked in a stealth
 * column. Cells splits a line, and an empty result means the line is no table row, which ends the
 * current table. The first row after that is taken as a header and picks the column; later rows
 * are tested against it.
 */
#include "bot/StealthMarks.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <vector>

namespace Ombrel::Bot {

namespace {

std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r");
  // Without this return a blank string would reach substr with npos as its start, which throws.
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The cells of a table row "| a | b |"; empty for any other line.
std::vector<std::string> Cells(const std::string& line) {
  const std::string t = Trim(line);
  if (t.size() < 2 || t.front() != '|') return {};
  std::vector<std::string> cells;
  std::string cell;
  for (size_t i = 1; i < t.size(); ++i) {
    // A pipe after a backslash belongs to the cell's text, and the backslash is kept with it.
    if (t[i] == '|' && t[i - 1] != '\\') {
      cells.push_back(Trim(cell));
      cell.clear();
    } else {
      cell += t[i];
    }
  }
  // Catches the last cell of a row without a closing pipe: "| 3 | yes" still gives "3" and "yes".
  if (!Trim(cell).empty()) cells.push_back(Trim(cell));
  return cells;
}

// The separator under a header, such as "| --- | :-: |". One empty cell is enough to make it an
// ordinary row.
bool IsRule(const std::vector<std::string>& cells) {
  return !cells.empty() && std::all_of(cells.begin(), cells.end(), [](const std::string& c) {
    return !c.empty() && c.find_first_not_of("-: ") == std::string::npos;
  });
}

// The listed words match as prefixes, so "Yes, slowly" is marked, while "y" must be the whole
// cell.
bool Marked(const std::string& cell) {
  const std::string c = Lower(Trim(cell));
  for (const char* yes : {"yes", "x", "\xE2\x9C\x93", "\xE2\x9C\x94", "stealth"})  // check marks in UTF-8
    if (c.rfind(yes, 0) == 0) return true;
  return c == "y";
}

// The first whole number in a cell ("12", "**12**", "Level 12").
bool LevelNumber(const std::string& cell, int64_t& out) {
  // Leaves `out` untouched when there is no digit. Reading stops after the first run of digits, so
  // "1-2" gives 1.
  size_t i = 0;
  while (i < cell.size() && !std::isdigit(static_cast<unsigned char>(cell[i]))) ++i;
  if (i == cell.size()) return false;
  out = 0;
  for (; i < cell.size() && std::isdigit(static_cast<unsigned char>(cell[i])); ++i) out = out * 10 + (cell[i] - '0');
  return true;
}

}  // namespace

std::set<int64_t> StealthMarks::Parse(const std::string& markdown) {
  std::set<int64_t> marked;
  std::istringstream in(markdown);
  std::string line;
  bool inTable = false;
  int column = -1;  // the stealth column of the table being read, if it has one
  while (std::getline(in, line)) {
    const std::vector<std::string> cells = Cells(line);
    if (cells.empty()) {
      // Forgetting the column here keeps one table's choice from carrying over to the next.
      inTable = false;
      column = -1;
      continue;
    }
    if (!inTable) {
      // A table's first row names its columns.
      inTable = true;
      // When several headers contain the word, the last one wins.
      for (size_t i = 0; i < cells.size(); ++i)
        if (Lower(cells[i]).find("stealth") != std::string::npos) column = static_cast<int>(i);
      continue;
    }
    if (column < 0 || IsRule(cells)) continue;
    int64_t level = 0;
    // The size test comes first because a row may have fewer cells than the header.
    if (static_cast<size_t>(column) < cells.size() && LevelNumber(cells[0], level) && Marked(cells[column]))
      marked.insert(level);
  }
  return marked;
}

std::set<int64_t> StealthMarks::Read(const std::string& path) {
  std::ifstream in(path);
  if (!in) return {};
  std::stringstream s;
  s << in.rdbuf();
  return Parse(s.str());
}

}  // namespace Ombrel::Bot
