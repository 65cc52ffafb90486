/*
 * Checks the console in two layers: ConsoleModel, which turns written pieces into wrapped rows,
 * and Console, which passes the model's text on to a desktop window and an optional mirror stream.
 * The Console tests run against FakeDesktop, whose view holds the last text shown, so window,
 * mirror and model can be compared directly.
 */
#include "console.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "console_model.h"
#include "fake_desktop.h"

namespace vortan::vortanw {
namespace {

using Rows = std::vector<std::string>;

Rows RowsOf(const ConsoleModel& model) {
  return Rows(model.rows().begin(), model.rows().end());
}

struct ModelCase {
  const char* what;
  std::vector<std::string> pieces;
  Rows rows;
};

TEST(ConsoleModel, BuildsRowsFromPieces) {
  const std::string x80(80, 'x');
  // A line end opens a new empty row at once, so text that ends in one expects a last row of "".
  // Wrapping waits for the next character: 80 x and then a line end give one full row and one
  // empty row, not two empty ones. Width is counted in characters, not bytes: 79 x and a two-byte
  // letter fill the row, and y wraps.
  const ModelCase cases[] = {
      {"pieces continue the row",
       {"Track2(CH 1) Convert[", "..Reading..", "..Writing..", "] End\n"},
       {"Track2(CH 1) Convert[..Reading....Writing..] End", ""}},
      {"line ends inside a piece", {"a\nb", "c\n\nd"}, {"a", "bc", "", "d"}},
      {"carriage returns are dropped", {"a\r\nb\r\n"}, {"a", "b", ""}},
      {"a long row wraps after 80 columns", {x80 + "yyyyy"}, {x80, "yyyyy"}},
      {"a row of exactly 80 ends with its line end", {x80, "\n"}, {x80, ""}},
      {"a character of several bytes takes one column",
       {std::string(79, 'x') + "\xC3\xA9" + "y"},
       {std::string(79, 'x') + "\xC3\xA9", "y"}},
  };
  for (const ModelCase& c : cases) {
    ConsoleModel model;
    for (const std::string& piece : c.pieces) model.Write(piece);
    EXPECT_EQ(RowsOf(model), c.rows) << c.what;
  }
}

TEST(ConsoleModel, KeepsOnlyTheLast25Rows) {
  ConsoleModel model;
  for (int line = 1; line <= 30; ++line) {
    model.Write(std::to_string(line) + "\n");
  }
  model.Write("now");
  // The 30 numbered lines and the open row "now" make 31 rows. The oldest 6 are dropped, which
  // leaves 7 to 30 and "now".
  ASSERT_EQ(model.rows().size(), 25u);
  EXPECT_EQ(model.rows().front(), "7");
  EXPECT_EQ(model.rows()[23], "30");
  EXPECT_EQ(model.rows().back(), "now");
  EXPECT_EQ(model.Text().substr(0, 4), "7\n8\n");
}

TEST(Console, WarningsTakeRowsOfTheirOwnAndEverythingIsMirrored) {
  FakeDesktop desktop;
  std::ostringstream mirror;
  Console console(desktop, &mirror);
  console.Show();

  console.Warn("Pattern[Intro] Not Exist!");
  console.Write("Track2(CH 1) Convert[");
  console.Warn("odd.EX is not a song capture");
  console.Write("..Reading..");

  // The second warning arrives while the Convert[ row is still open, so it starts a new row and
  // also ends its own; ..Reading.. then joins neither.
  EXPECT_EQ(RowsOf(console.model()),
            (Rows{"Pattern[Intro] Not Exist!", "Track2(CH 1) Convert[",
                  "odd.EX is not a song capture", "..Reading.."}));
  EXPECT_EQ(desktop.view->text, console.model().Text());
  EXPECT_EQ(mirror.str(), console.model().Text());
}

TEST(Console, ShowsEachPieceAsItIsWritten) {
  FakeDesktop desktop;
  Console console(desktop);
  console.Show();
  std::vector<std::string> shown;
  for (const char* piece : {"Track2(CH 1) Convert[", "..Reading..", "\n"}) {
    console.Write(piece);
    // Copied after each Write, so a console that held text back until a line end would fail here.
    shown.push_back(desktop.view->text);
  }
  EXPECT_EQ(shown,
            (std::vector<std::string>{"Track2(CH 1) Convert[",
                                      "Track2(CH 1) Convert[..Reading..",
                                      "Track2(CH 1) Convert[..Reading..\n"}));
}

TEST(Console, OneWindowTitledWithTheProgramThatClosingEndsTheProgram) {
  FakeDesktop desktop;
  Console console(desktop);
  console.Write("kept from before\n");
  console.Show();
  // A second Show must reuse the window: events still holds a single console line.
  console.Show();
  EXPECT_EQ(desktop.events,
            (std::vector<std::string>{"console /opt/vortan/VORTANW 80x25"}));
  EXPECT_EQ(desktop.view->text, "kept from before\n");

  desktop.CloseConsole();
  EXPECT_FALSE(console.HasWindow());
  EXPECT_EQ(desktop.events.back(), "quit 0");
  console.Write("after the window has gone\n");  // harmless
}

}  // namespace
}  // namespace vortan::vortanw
