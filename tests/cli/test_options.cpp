// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The command line as getopt_long reads it from the tables of commands and options: "--", values
// after "=" or apart, shortened names, and the refusals, each a case of one table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/options.h"

namespace {

using tarvolin::Scope;
using tarvolin::cli::ActsOnASet;
using tarvolin::cli::Command;
using tarvolin::cli::Options;
using tarvolin::cli::PagesOfList;
using tarvolin::cli::ParseArguments;

// What a case checks of the options read: the command, the pages, the list, the destination, the
// extension file, the scope, and the switches in one word ("json quiet").
struct Read {
  // The fields are filled by position in the table of cases, so their order here must match the
  // braces there.
  Command command;
  std::vector<std::string> pages;
  // The value of --from as given: a file name, "-" for standard input, or empty when there is no
  // list. The pages in the list are not read at this stage.
  std::string pageList;
  // The last operand of copy and move; empty for the other commands, where each operand is a page
  // or folder.
  std::string destination;
  std::string extensionFile;
  Scope scope;
  // Written in the order in which Switches puts the words, not in the order of the command line.
  std::string switches;
};

// Turns the flags into one string, so that a case also fails when a switch is on that it does not
// name. A new switch has to be added to the list here, or the cases will not notice it.
std::string Switches(const Options& o) {
  std::string words;
  // This order is the order of the words: "--j --te --w --q" reads as "web-paths json text quiet".
  const std::pair<bool, const char*> all[] = {{o.webPaths, "web-paths"},
                                              {o.json, "json"},
                                              {o.text, "text"},
                                              {o.quiet, "quiet"},
                                              {o.keepCase, "keep-case"},
                                              {o.keepFolders, "keep-folders"},
                                              {o.rewrite, "rewrite"},
                                              {o.yes, "yes"},
                                              {o.outside, "outside"},
                                              {o.shared, "shared"},
                                              {o.linkedPages, "linked-pages"},
                                              {o.trash, "trash"},
                                              {o.orphans, "orphans"}};
  for (const auto& [on, word] : all) {
    if (on) {
      words += (words.empty() ? "" : " ") + std::string(word);
    }
  }
  // A negative depth means that --depth was not given. Depth 0 is a real value and must show up as
  // "depth=0".
  if (o.depth >= 0) {
    words += (words.empty() ? "" : " ") + std::string("depth=") + std::to_string(o.depth);
  }
  return words;
}

// Labels a case in the failure messages; the space after the last argument does no harm there.
std::string Joined(const std::vector<std::string>& args) {
  std::string joined;
  for (const std::string& arg : args) {
    joined += arg + " ";
  }
  return joined;
}

TEST(Options, AreReadAsGetoptLongReadsThem) {
  constexpr Scope kBoth = Scope::kPageAndFiles;
  // Each case pairs a command line with the options expected from it. In "move a.htm b c" the
  // operands are a.htm, b and c; the last becomes the destination and leaves two pages. In "scan
  // -- -dash.htm --json" both words after "--" are pages, and json stays off. A shortened name is
  // matched within its command: --t is --text for scan, though --trash starts the same way,
  // because scan does not take --trash. The command may follow the option, as in "--web-paths
  // check".
  const struct {
    std::vector<std::string> args;
    Read read;
  } cases[] = {
      {{"scan", "a.htm"}, {Command::kScan, {"a.htm"}, "", "", "", kBoth, ""}},
      // Options before, between and after the operands.
      {{"--json", "scan", "a.htm", "--quiet"},
       {Command::kScan, {"a.htm"}, "", "", "", kBoth, "json quiet"}},
      {{"copy", "--keep-case", "a.htm", "--files-only", "out"},
       {Command::kCopy, {"a.htm"}, "", "out", "", Scope::kFilesOnly, "keep-case"}},
      // "--" ends the options: what follows is an operand even when it starts with a dash.
      {{"scan", "--", "-dash.htm", "--json"},
       {Command::kScan, {"-dash.htm", "--json"}, "", "", "", kBoth, ""}},
      {{"--", "scan", "-"}, {Command::kScan, {"-"}, "", "", "", kBoth, ""}},
      {{"delete", "--yes", "--", "--trash"},
       {Command::kDelete, {"--trash"}, "", "", "", kBoth, "yes"}},
      // A value after "=" or as the next argument, which may start with a dash.
      {{"scan", "a.htm", "--ext=list.txt"},
       {Command::kScan, {"a.htm"}, "", "", "list.txt", kBoth, ""}},
      {{"scan", "a.htm", "--ext", "list.txt"},
       {Command::kScan, {"a.htm"}, "", "", "list.txt", kBoth, ""}},
      {{"scan", "a.htm", "--ext", "-x.txt"},
       {Command::kScan, {"a.htm"}, "", "", "-x.txt", kBoth, ""}},
      // Shortened names that name one option alone.
      {{"scan", "a.htm", "--j", "--te", "--w", "--q"},
       {Command::kScan, {"a.htm"}, "", "", "", kBoth, "web-paths json text quiet"}},
      {{"move", "a.htm", "out", "--keep-f", "--l", "--o", "--s", "--y", "--p"},
       {Command::kMove,
        {"a.htm"},
        "",
        "out",
        "",
        Scope::kPageOnly,
        "keep-folders yes outside shared linked-pages"}},
      {{"scan", "a.htm", "--e=x.txt"}, {Command::kScan, {"a.htm"}, "", "", "x.txt", kBoth, ""}},
      {{"delete", "a.htm", "--tr", "--yes"},
       {Command::kDelete, {"a.htm"}, "", "", "", kBoth, "yes trash"}},
      // Several pages and a list.
      {{"scan", "a.htm", "b.htm", "c.htm"},
       {Command::kScan, {"a.htm", "b.htm", "c.htm"}, "", "", "", kBoth, ""}},
      {{"scan", "--from", "-"}, {Command::kScan, {}, "-", "", "", kBoth, ""}},
      {{"scan", "--fr=pages.txt", "a.htm"},
       {Command::kScan, {"a.htm"}, "pages.txt", "", "", kBoth, ""}},
      // Several pages and a list for the actions too; the destination is the last operand.
      {{"move", "a.htm", "b", "c"}, {Command::kMove, {"a.htm", "b"}, "", "c", "", kBoth, ""}},
      {{"copy", "--from=list", "out"}, {Command::kCopy, {}, "list", "out", "", kBoth, ""}},
      {{"delete", "a.htm", "b.htm", "--fr", "-", "--yes"},
       {Command::kDelete, {"a.htm", "b.htm"}, "-", "", "", kBoth, "yes"}},
      {{"copy", "a.htm", "out", "--rewrite"},
       {Command::kCopy, {"a.htm"}, "", "out", "", kBoth, "rewrite"}},
      // check takes folders and pages; a shortened name is read among its own command's options
      // (--o is --orphans here, --outside for move).
      {{"check", "site", "page.htm", "--depth=2", "--o", "--j"},
       {Command::kCheck, {"site", "page.htm"}, "", "", "", kBoth, "json orphans depth=2"}},
      {{"--web-paths", "check", "--dep", "0", "--", "-site"},
       {Command::kCheck, {"-site"}, "", "", "", kBoth, "web-paths depth=0"}},
      {{"scan", "a.htm", "--t"}, {Command::kScan, {"a.htm"}, "", "", "", kBoth, "text"}},
      // Help and the version end the reading wherever they stand, -h too.
      {{"-h"}, {Command::kHelp, {}, "", "", "", kBoth, ""}},
      {{"scan", "a.htm", "--he"}, {Command::kHelp, {}, "", "", "", kBoth, ""}},
      {{"copy", "--ver"}, {Command::kVersion, {}, "", "", "", kBoth, ""}},
  };
  for (const auto& c : cases) {
    // Adds the command line to the failures below, as the checks themselves do not tell which case
    // they belong to.
    SCOPED_TRACE(Joined(c.args));
    const auto parsed = ParseArguments(c.args);
    // Must be an ASSERT, since the next line dereferences the optional.
    ASSERT_TRUE(parsed.options) << parsed.error;
    const Options& o = *parsed.options;
    EXPECT_EQ(o.command, c.read.command);
    // Help and version end the reading at once, so what was read before them is left unspecified:
    // for "scan a.htm --he" the pages are not compared.
    if (o.command == Command::kHelp || o.command == Command::kVersion) {
      continue;
    }
    EXPECT_EQ(o.pages, c.read.pages);
    EXPECT_EQ(o.pageList, c.read.pageList);
    EXPECT_EQ(o.destination, c.read.destination);
    EXPECT_EQ(o.extensionFile, c.read.extensionFile);
    EXPECT_EQ(o.scope, c.read.scope);
    EXPECT_EQ(Switches(o), c.read.switches);
  }
}

TEST(Options, RefusalsSayWhy) {
  // The error is the whole message. "-dash.htm" is read as a cluster of one-letter options, so the
  // refusal names -d, its first letter. "--depth -1" takes -1 as the value, so the number is
  // refused and not an option -1. 99999999999 is beyond 2147483647, the largest 32-bit int, and
  // gets the same message as "2x". "move --or" matches no option of move, so the name is looked up
  // among those of the other commands and refused as --orphans, spelled out in full.
  const struct {
    std::vector<std::string> args;
    // Empty for a command line that is no refusal but asks for help.
    std::string error;
  } cases[] = {
      {{}, "no command given (scan, check, copy, move or delete)"},
      {{"--json"}, "no command given (scan, check, copy, move or delete)"},
      {{"frobnicate", "a.htm"}, "unknown command frobnicate"},
      {{"scan", "a.htm", "--bogus"}, "unknown option --bogus"},
      {{"scan", "a.htm", "--bogus=1"}, "unknown option --bogus"},
      {{"scan", "-dash.htm"}, "unknown option -d"},
      {{"scan", "a.htm", "--json", "-x"}, "unknown option -x"},
      {{"scan", "a.htm", "--json", "-hx"}, ""},  // -h is read first: help
      // Without a known command every option counts.
      {{"--t"}, "ambiguous option --t (--text, --trash)"},
      {{"frob", "--t"}, "ambiguous option --t (--text, --trash)"},
      {{"move", "a.htm", "out", "--linked=1"}, "--linked-pages takes no value"},
      {{"copy", "a.htm", "out", "--keep"}, "ambiguous option --keep (--keep-case, --keep-folders)"},
      {{"scan", "a.htm", "--ext"}, "--ext needs a file name"},
      {{"scan", "--from"}, "--from needs a file name"},
      {{"scan", "a.htm", "--ext="}, "--ext needs a file name"},
      {{"scan", "--from", ""}, "--from needs a file name"},
      {{"scan", "a.htm", "--json=yes"}, "--json takes no value"},
      {{"scan", "a.htm", "--j=1"}, "--json takes no value"},
      {{"scan"}, "scan takes one PAGE or more, or --from FILE"},
      {{"copy", "a.htm"}, "copy takes PAGE... and DEST_DIR (or --from FILE and DEST_DIR)"},
      {{"move", "--from", "list"}, "move takes PAGE... and DEST_DIR (or --from FILE and DEST_DIR)"},
      {{"delete"}, "delete takes one PAGE or more, or --from FILE"},
      {{"check"}, "check takes one FOLDER or PAGE or more"},
      {{"check", "--json", "--orphans"}, "check takes one FOLDER or PAGE or more"},
      {{"check", "site", "--depth"}, "--depth needs a number"},
      {{"check", "site", "--depth="}, "--depth needs a number"},
      {{"check", "site", "--depth", "-1"}, "--depth takes a number of levels, 0 or more"},
      {{"check", "site", "--depth=2x"}, "--depth takes a number of levels, 0 or more"},
      {{"check", "site", "--depth", "99999999999"}, "--depth takes a number of levels, 0 or more"},
      {{"check", "site", "--orphans=yes"}, "--orphans takes no value"},
      {{"check", "site", "--yes"}, "check takes no --yes"},
      {{"check", "site", "--from", "list"}, "check takes no --from"},
      {{"check", "site", "--text"}, "check takes no --text"},
      {{"check", "site", "--bogus"}, "unknown option --bogus"},
      {{"scan", "a.htm", "--orphans"}, "scan takes no --orphans"},
      {{"move", "a.htm", "out", "--or"}, "move takes no --orphans"},
      {{"copy", "a.htm", "out", "--depth", "1"}, "copy takes no --depth"},
      {{"copy", "a.htm", "b.htm", "out", "--rewrite"}, "--rewrite takes one page"},
      {{"move", "--from", "list", "out", "--rewrite"}, "--rewrite takes one page"},
      {{"copy", "a.htm", "out", "--files-only", "--page-only"},
       "--files-only and --page-only exclude each other"},
      {{"scan", "a.htm", "--keep-case"}, "scan takes no --keep-case"},
      {{"scan", "a.htm", "--yes"}, "scan takes no --yes"},
      {{"scan", "a.htm", "--rewrite"}, "scan takes no --rewrite"},
      {{"delete", "a.htm", "--keep-folders"}, "delete takes no --keep-folders"},
      {{"copy", "a.htm", "out", "--trash"}, "copy takes no --trash"},
      {{"move", "a.htm", "out", "--trash"}, "move takes no --trash"},
      {{"copy", "a.htm", "out", "--outside"}, "copy takes no --outside"},
      {{"copy", "a.htm", "out", "--text"}, "copy takes no --text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const auto parsed = ParseArguments(c.args);
    // In "-hx" the h comes first and ends the reading, so the unknown x is never reached. These
    // cases must give options, not an error.
    if (c.error.empty()) {
      ASSERT_TRUE(parsed.options);
      EXPECT_EQ(parsed.options->command, Command::kHelp);
      continue;
    }
    EXPECT_FALSE(parsed.options);
    // The texts are the English ones. SetLanguage changes what ParseArguments reports, so a test
    // that switches to Russian has to switch back before this one runs.
    EXPECT_EQ(parsed.error, c.error);
  }
}

// Each reading starts afresh: an error half-way through a cluster leaves nothing to the next.
TEST(Options, ReadingsDoNotShareState) {
  // The unknown x stops the reading with y still unread in the same argument. getopt_long keeps
  // its place in static data between calls, so a reading that did not reset it could go on with y
  // in the next command line.
  EXPECT_FALSE(ParseArguments({"scan", "-xy"}).options);
  const auto parsed = ParseArguments({"scan", "a.htm", "--json"});
  ASSERT_TRUE(parsed.options) << parsed.error;
  // The page and the switch both come from the second command line, which shows that it was read
  // from its start.
  EXPECT_EQ(parsed.options->pages, std::vector<std::string>{"a.htm"});
  EXPECT_TRUE(parsed.options->json);
}

// An action on several pages, or on a --from list, is one action over the set; one page given is
// the action on that page as before.
TEST(Options, AnActionOnSeveralPagesIsOneOnASet) {
  // The destination does not count as a page: "copy a.htm out" acts on one page, "copy a.htm b.htm
  // out" on a set of two. A list makes a set whatever it holds, since the options are judged
  // before the list is read. scan and check are false with any number of operands, as they change
  // no files.
  const struct {
    std::vector<std::string> args;
    bool set;
  } cases[] = {
      {{"copy", "a.htm", "out"}, false},      {{"copy", "a.htm", "b.htm", "out"}, true},
      {{"copy", "--from", "l", "out"}, true}, {{"move", "a.htm", "out", "--yes"}, false},
      {{"delete", "a.htm"}, false},           {{"delete", "a.htm", "b.htm"}, true},
      {{"delete", "--from=-"}, true},         {{"scan", "a.htm", "b.htm"}, false},
      {{"check", "a", "b"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const auto parsed = ParseArguments(c.args);
    ASSERT_TRUE(parsed.options) << parsed.error;
    // Works on the options read, so the operands have already been split into pages and
    // destination.
    EXPECT_EQ(ActsOnASet(*parsed.options), c.set);
  }
}

// PagesOfList gets the text of the list, not its file name, so it can be tested without a file.
TEST(Options, APageListHoldsOnePageALine) {
  // No text gives no pages, rather than one page with an empty name.
  EXPECT_EQ(PagesOfList(""), std::vector<std::string>{});
  // The last line counts even without a line end.
  EXPECT_EQ(PagesOfList("a.htm"), std::vector<std::string>{"a.htm"});
  // Empty lines are dropped, also those that hold just a carriage return, and the CR of a CRLF is
  // not part of the name. "b c.htm" stays one page, and "-d.htm" is a page too, because the lines
  // of a list are not read as options.
  EXPECT_EQ(PagesOfList("a.htm\n\nb c.htm\r\n\r\n-d.htm\n"),
            (std::vector<std::string>{"a.htm", "b c.htm", "-d.htm"}));
  // Spaces at either end are kept, since a file name may contain them.
  EXPECT_EQ(PagesOfList(" a.htm \n"), std::vector<std::string>{" a.htm "});
}

}  // namespace
