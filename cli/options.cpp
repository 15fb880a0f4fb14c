// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/options.h"

#include <getopt.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "cli/language.h"

namespace tarvolin::cli {

namespace {

// The options, in the order of their rows in the table below.
enum Option : std::uint8_t {
  // An enumerator's number is used in three ways: as the index of its row in kOptionRows, as its
  // bit in an OptionSet, and, with 256 added, as the code getopt_long returns for it. A new option
  // therefore goes at the same place here and in the table.
  kWebPaths,
  kExt,
  kJson,
  kText,
  kQuiet,
  kFrom,
  kFilesOnly,
  kPageOnly,
  kKeepCase,
  kKeepFolders,
  kRewrite,
  kYes,
  kOutside,
  kShared,
  kLinkedPages,
  kTrash,
  kDepth,
  kOrphans,
  kHelp,
  kVersion,
  // Not an option but the number of them, 20 here, so it stays last. It sizes kOptionRows and
  // bounds the bits of kEveryOption.
  kOptionCount
};

using OptionSet = std::uint32_t;
// Each option needs a bit of its own in the 32-bit set. With more than 32 options the shift in Set
// would leave the type, so the build stops here instead.
static_assert(kOptionCount <= 32);

// Builds the mask of the listed options at compile time for the tables, and at run time to test a
// single option. Set({kExt, kJson}) has bits 1 and 2, that is 2 | 4 = 6. A repeated option changes
// nothing.
constexpr OptionSet Set(std::initializer_list<Option> options) {
  OptionSet set = 0;
  for (const Option option : options) {
    // The one is an OptionSet before the shift, so that the shift is done in 32 unsigned bits and
    // bit 31 would be as usable as bit 0.
    set |= OptionSet{1} << option;
  }
  return set;
}

// What an option's value is: none, a file name, or a number.
enum class Value : std::uint8_t { kNone, kFile, kNumber };

// One row ties an option to its long name, the kind of value it takes and the function that stores
// it. The functions are lambdas without captures, which convert to plain function pointers, so the
// table can be constexpr.
struct OptionRow {
  Option option;
  const char* name;
  Value value;
  // For an option without a value getopt_long leaves optarg null, and that null is what is passed
  // here. Such a row's function must not read its second argument.
  bool (*apply)(Options&, const char* value);  // false: the value is not usable
};

// A number of levels, 0 or more, in decimal digits alone.
bool ReadDepth(Options& options, const char* value) {
  const std::string_view text(value);
  // from_chars leaves its target untouched when it fails, so the starting -1 makes sure that depth
  // is never read uninitialised.
  int depth = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), depth);
  // Three kinds of bad text end here. "x" and a number too large for int set error, "2x" stops
  // before the end of the text, and "-1" parses well but is negative. The option's old value is
  // kept in each case, since options.depth is written only below.
  if (error != std::errc() || end != text.data() + text.size() || depth < 0) {
    return false;
  }
  options.depth = depth;
  return true;
}

// Each option and what it sets; getopt_long gets them in this order.
constexpr std::array<OptionRow, kOptionCount> kOptionRows{{
    {kWebPaths, "web-paths", Value::kNone,
     [](Options& o, const char*) {
       o.webPaths = true;
       return true;
     }},
    {kExt, "ext", Value::kFile,
     [](Options& o, const char* file) {
       o.extensionFile = file;
       return true;
     }},
    {kJson, "json", Value::kNone,
     [](Options& o, const char*) {
       o.json = true;
       return true;
     }},
    {kText, "text", Value::kNone,
     [](Options& o, const char*) {
       o.text = true;
       return true;
     }},
    {kQuiet, "quiet", Value::kNone,
     [](Options& o, const char*) {
       o.quiet = true;
       return true;
     }},
    {kFrom, "from", Value::kFile,
     [](Options& o, const char* file) {
       // The name is stored as it was typed. "-" gets its meaning of standard input only in
       // PagesToRun, when the list is read.
       o.pageList = file;
       return true;
     }},
    {kFilesOnly, "files-only", Value::kNone,
     [](Options& o, const char*) {
       // --files-only and --page-only write the same field, so after both the later one would
       // simply win. The field can't show that both were given; ParseArguments finds that out from
       // its set of given options.
       o.scope = Scope::kFilesOnly;
       return true;
     }},
    {kPageOnly, "page-only", Value::kNone,
     [](Options& o, const char*) {
       o.scope = Scope::kPageOnly;
       return true;
     }},
    {kKeepCase, "keep-case", Value::kNone,
     [](Options& o, const char*) {
       o.keepCase = true;
       return true;
     }},
    {kKeepFolders, "keep-folders", Value::kNone,
     [](Options& o, const char*) {
       o.keepFolders = true;
       return true;
     }},
    {kRewrite, "rewrite", Value::kNone,
     [](Options& o, const char*) {
       o.rewrite = true;
       return true;
     }},
    {kYes, "yes", Value::kNone,
     [](Options& o, const char*) {
       o.yes = true;
       return true;
     }},
    {kOutside, "outside", Value::kNone,
     [](Options& o, const char*) {
       o.outside = true;
       return true;
     }},
    {kShared, "shared", Value::kNone,
     [](Options& o, const char*) {
       o.shared = true;
       return true;
     }},
    {kLinkedPages, "linked-pages", Value::kNone,
     [](Options& o, const char*) {
       o.linkedPages = true;
       return true;
     }},
    {kTrash, "trash", Value::kNone,
     [](Options& o, const char*) {
       o.trash = true;
       return true;
     }},
    {kDepth, "depth", Value::kNumber, ReadDepth},
    {kOrphans, "orphans", Value::kNone,
     [](Options& o, const char*) {
       o.orphans = true;
       return true;
     }},
    {kHelp, "help", Value::kNone,
     [](Options& o, const char*) {
       // Help and version are commands in Options although the user types them as options.
       // ParseArguments returns as soon as one of them is applied, before it stores the command of
       // a row, so this value isn't overwritten.
       o.command = Command::kHelp;
       return true;
     }},
    {kVersion, "version", Value::kNone,
     [](Options& o, const char*) {
       o.command = Command::kVersion;
       return true;
     }},
}};

// What a command takes after its name: pages (one or more, or a --from list), folders or pages
// (one or more), or pages and the destination directory last.
enum class Operands { kPages, kTargets, kPagesAndDestination };

// A row says how the operands after the command's name are split and which options the command
// takes. ParseArguments offers getopt_long just these and the common ones, so an option missing
// from the row is refused, not silently ignored.
struct CommandRow {
  const char* name;
  Command command;
  Operands operands;
  OptionSet options;  // beside those every command takes
};

// Added to each command's own set in ParseArguments. --help and --version belong here so that they
// work after a command's name as well as without one.
constexpr OptionSet kEveryCommand = Set({kWebPaths, kExt, kJson, kQuiet, kHelp, kVersion});
// All bits below kOptionCount: with 20 options this is 2^20 - 1 = 1048575. It serves while no
// command is known, and to recognise an option that belongs to another command.
constexpr OptionSet kEveryOption = (OptionSet{1} << kOptionCount) - 1;
// What commands that write copies have in common. It shares --from, --files-only and --page-only
// with kRemoving; the move row joins both sets with a bitwise or, where an option held by both
// counts once.
constexpr OptionSet kCopying =
    Set({kFrom, kFilesOnly, kPageOnly, kKeepCase, kKeepFolders, kRewrite});
// What commands that take files away have in common: the choices that widen what is removed, and
// --yes to answer the confirmations. --trash isn't among them because only the delete row adds it.
constexpr OptionSet kRemoving =
    Set({kFrom, kFilesOnly, kPageOnly, kOutside, kShared, kLinkedPages, kYes});

// Commands are looked up by their full name and, unlike options, can't be shortened: "del" is an
// unknown command. The order of the rows has no effect, but the array's size must grow with them.
constexpr std::array<CommandRow, 5> kCommandRows{{
    {"scan", Command::kScan, Operands::kPages, Set({kText, kFrom})},
    {"check", Command::kCheck, Operands::kTargets, Set({kDepth, kOrphans})},
    // --yes has nothing to answer in a copy, and is taken as before.
    {"copy", Command::kCopy, Operands::kPagesAndDestination, kCopying | Set({kYes})},
    {"move", Command::kMove, Operands::kPagesAndDestination, kCopying | kRemoving},
    {"delete", Command::kDelete, Operands::kPages, kRemoving | Set({kTrash})},
}};

// Options that exclude each other.
constexpr std::array<std::pair<Option, Option>, 1> kExclusive{{{kFilesOnly, kPageOnly}}};

// The full name of an option as messages show it, even when the user shortened it: kKeepFolders
// gives "--keep-folders". The lookup by index relies on the table being in the order of the
// enumeration.
std::string Dashed(Option option) {
  return std::string("--") + kOptionRows[option].name;
}

// The options of offered that given names: the one it names in full, else all it starts.
std::vector<Option> Named(std::string_view given, OptionSet offered) {
  // Mirrors the way getopt_long resolves shortened names, so that a refusal can be explained after
  // the fact. Among the options of copy, "keep" starts keep-case and keep-folders and both are
  // returned, while "keep-f" leaves one. The result is empty when nothing fits.
  std::vector<Option> starting;
  for (const OptionRow& row : kOptionRows) {
    // Options outside the offered set must not take part: for move, "o" would otherwise start both
    // outside and orphans and look ambiguous.
    if ((offered & Set({row.option})) == 0) {
      continue;
    }
    // A full name wins at once and drops what was collected before it, so an option whose name is
    // also the start of a longer one can still be given.
    if (std::string_view(row.name) == given) {
      return {row.option};
    }
    if (std::string_view(row.name).substr(0, given.size()) == given) {
      starting.push_back(row.option);
    }
  }
  return starting;
}

// Meant for options that take a value: both callers check this first. For an option of kind kNone
// the text would wrongly ask for a file name.
const char* NeedsValue(Option option) {
  return kOptionRows[option].value == Value::kNumber
             ? Tr(" needs a number", " требует число")
             : Tr(" needs a file name", " требует имя файла");
}

// Why getopt_long refused an option: a short one it does not know (shortOption, a character), or
// the long one arg that the command's options (offered) do not hold, that starts several of
// them, or whose value is missing or not taken. command: the command read, or null before one.
std::string Refusal(std::string_view arg, int shortOption, OptionSet offered,
                    const CommandRow* command) {
  // The caller passes optopt. For a refused short option it is the character, 120 for "-x". For a
  // long option it is 0 or the option's own code, which starts at 256, so this range tells the two
  // kinds apart and the long name is examined below.
  if (shortOption > 0 && shortOption < 256) {
    return Tr("unknown option -", "неизвестный параметр -") +
           std::string(1, static_cast<char>(shortOption));
  }
  // Takes the name between the dashes and an "=": "--ext=a.txt" has its "=" at 5, so 3 characters
  // from position 2 give "ext". Without an "=" the count is huge and substr cuts it at the end.
  // The argument must hold at least its two dashes, or substr throws.
  const std::string_view given = arg.substr(2, arg.find('=') - 2);
  const std::vector<Option> starting = Named(given, offered);
  // The name as the user typed it, dashes included and value cut off. It is quoted in the messages
  // where no single option could be found to name in full.
  const std::string name(arg.substr(0, arg.find('=')));
  // Example: "copy --keep" reports "ambiguous option --keep (--keep-case, --keep-folders)". The
  // list holds only options of the command, so each name shown is one the user can really choose.
  if (starting.size() > 1) {
    std::string names;
    for (const Option option : starting) {
      names += (names.empty() ? "" : ", ") + Dashed(option);
    }
    return Tr("ambiguous option ", "неоднозначный параметр ") + name + " (" + names + ")";
  }
  // The name is one that getopt_long knows, so it was refused for its value. An option that wants
  // one can only lack it, as "--depth" does at the end of the line.
  if (starting.size() == 1 && kOptionRows[starting.front()].value != Value::kNone) {
    return Dashed(starting.front()) + NeedsValue(starting.front());
  }
  // What is left for a known name is a value it doesn't take, as in "--json=1".
  if (starting.size() == 1) {
    return Dashed(starting.front()) + Tr(" takes no value", " не принимает значения");
  }
  // An option of another command.
  if (const std::vector<Option> other = Named(given, kEveryOption);
      command != nullptr && other.size() == 1) {
    // Example: "scan --trash" gives "scan takes no --trash", and so does "scan --tr". Without a
    // command there is nothing to add, since every option was offered in the first search.
    return Fill(Tr("%1 takes no %2", "%1 не принимает %2"), {command->name, Dashed(other.front())});
  }
  // Reached when the name starts no option at all, or when it starts several options of other
  // commands and none of this one: "scan --keep" is reported as unknown, not as ambiguous.
  return Tr("unknown option ", "неизвестный параметр ") + name;
}

// The arguments as getopt_long sees them, after the program's name.
class Argv {
 public:
  // getopt_long starts reading at index 1, so index 0 must hold a program name. The arguments are
  // copied because the C interface wants an array of writable char pointers, which a const vector
  // of strings can't give.
  explicit Argv(const std::vector<std::string>& args) : held_{"tarvolin-cli"} {
    held_.insert(held_.end(), args.begin(), args.end());
    // The pointers are taken only after held_ is complete. Growing the vector could move its
    // strings, and a short string may keep its characters inside itself, so earlier pointers would
    // dangle. For the same reason held_ must not change afterwards.
    for (std::string& arg : held_) {
      argv_.push_back(arg.data());
    }
    // The array ends with a null pointer as a C argv does. It isn't an argument, so Count goes by
    // held_, which is one shorter than argv_.
    argv_.push_back(nullptr);
  }
  int Count() const { return static_cast<int>(held_.size()); }
  // getopt_long sets optarg to places inside these strings. What it points to must be used or
  // copied while this object lives.
  char** Data() { return argv_.data(); }

 private:
  std::vector<std::string> held_;
  std::vector<char*> argv_;
};

// Turns a set of options into the table getopt_long reads. The names point at the literals of
// kOptionRows, which last for the whole run, but the returned vector must outlive the calls that
// use its data.
std::vector<option> LongOptions(OptionSet offered) {
  std::vector<option> longOptions;
  for (const OptionRow& row : kOptionRows) {
    // Leaving out the options of other commands is what lets a short start be unique: the table
    // for check holds orphans but not outside, so "--o" is accepted there.
    if ((offered & Set({row.option})) != 0) {
      // With a null flag getopt_long returns the last field. Adding 256 keeps these codes away
      // from characters and from the code 1 of an operand: kDepth is 16 and comes back as 272,
      // from which ParseArguments subtracts 256 again.
      longOptions.push_back({row.name, row.value != Value::kNone ? required_argument : no_argument,
                             nullptr, 256 + row.option});
    }
  }
  // getopt_long is given no length and stops at a row of zeros. Without it the search would run
  // past the end of the vector.
  longOptions.push_back({nullptr, 0, nullptr, 0});
  return longOptions;
}

// "-": operands come back in their place among the options, whatever POSIXLY_CORRECT says,
// so that the command may stand before or after them; ":": a missing value is told apart.
// The messages are the program's own. optind 0 starts getopt_long afresh on every host.
constexpr const char* kShortOptions = "-:h";

// The first operand, the command's name, as a reading with every option finds it (its refusals
// aside); empty when there is none.
std::string CommandName(const std::vector<std::string>& args) {
  // The first of two readings. Options must be understood even here, because a value isn't an
  // operand: in "--ext list.txt scan page.htm" the command is scan, not list.txt.
  Argv argv(args);
  // The command is still unknown, so every option is offered. A start that is ambiguous here, such
  // as "--o" before move, comes back as "?" and is passed over; the second reading judges it with
  // the options of the command.
  const std::vector<option> longOptions = LongOptions(kEveryOption);
  // getopt_long keeps its state in global variables. With opterr at 0 it prints nothing itself,
  // and both variables are set before a reading starts because the other reading may have changed
  // them.
  opterr = 0;
  optind = 0;
  for (int code; (code = getopt_long(argv.Count(), argv.Data(), kShortOptions, longOptions.data(),
                                     nullptr)) != -1;) {
    // Because the short options begin with "-", an operand is returned with code 1 and its text in
    // optarg. The returned string is a copy, so it survives the local argv.
    if (code == 1) {
      return optarg;
    }
  }
  // After "--" the operands are no longer returned by the loop, and optind stands on the first of
  // them: "-- scan page.htm" yields "scan". When nothing is left optind equals the count and the
  // name is empty.
  return optind < argv.Count() ? argv.Data()[optind] : "";
}

// A raw string, so quotes and backslashes such as "\n" are printed as they stand; a closing
// parenthesis directly followed by a double quote would end it. The text isn't built from the
// tables, so a change to an option or a command has to be made in both languages by hand.
const char* const kUsageEnglish = R"(Usage:
  tarvolin-cli scan PAGE... [--from FILE] [--web-paths] [--ext FILE] [--json] [--text] [--quiet]
  tarvolin-cli check FOLDER|PAGE... [--depth N] [--orphans] [--web-paths] [--ext FILE] [--json]
                    [--quiet]
  tarvolin-cli copy PAGE... DEST_DIR [--from FILE] [--files-only | --page-only] [--keep-case]
                    [--keep-folders] [--rewrite] [--web-paths] [--ext FILE] [--json] [--quiet]
  tarvolin-cli move PAGE... DEST_DIR [--from FILE] [--files-only | --page-only] [--keep-case]
                    [--keep-folders] [--rewrite] [--outside] [--shared] [--linked-pages] [--yes]
                    [--web-paths] [--ext FILE] [--json] [--quiet]
  tarvolin-cli delete PAGE... [--from FILE] [--files-only | --page-only] [--outside] [--shared]
                    [--linked-pages] [--trash] [--yes] [--web-paths] [--ext FILE] [--json]
                    [--quiet]
  tarvolin-cli -h | --help
  tarvolin-cli --version

Options may stand before or after the command and its operands; "--" ends them, so that a page
named "-page.htm" can follow. A long option may be shortened to any start that names it alone
among the options of its command (--keep-f, --json; --o is --outside for move, --orphans for
check), and its value given as --ext=FILE or --ext FILE.

Analyses an HTML page on the local disk as the Tarvolin window does: it lists the page's links and
every file the page names by one of the known extensions (found anywhere in the text, not by
parsing HTML), with its size in kilobytes and the number of the line that names it ("? " marks a
file that does not exist). Pages declaring the KOI8-R charset are converted to Windows-1251.
A hint about the page (a UTF-8 page read without --web-paths, say) is printed on standard error.

scan      prints the analysis: page, page directory, charset choice (-1 none, 0 Windows,
          1 KOI8-r), the file list with each entry's info entry, the links and the links to HTML
          pages. Paths are shown in this system's form; all output is UTF-8. Several pages are
          analysed in turn, each with its report (set apart by an empty line; with --json one
          object a line); a page that cannot be analysed is told on standard error.
check     analyses every page (*.htm, *.html, *.shtml, *.xhtml, any letter case) of the folders
          given and of their subfolders, and every page given, as scan does, on all cores, and
          prints each page that names missing files with those files: the 0-based line that
          names each, and with --web-paths the style sheet that does (its line, then the page
          line of the sheet). Then a summary: pages, files named, missing files, pages with
          missing files. Exit status 1 when anything is missing or a page or folder could not
          be read. With --json, JSON Lines: one object a page, {page, files, missing: [{path,
          line, via}], error}, via null or {sheet, line}, error null or why the page could not
          be read; then {summary: {pages, unreadPages, filesNamed, missing, missingFiles,
          pagesWithMissing, unlistedFolders, orphans}}, orphans with --orphans only.
copy      copies the page and its files into DEST_DIR, replacing files of the same name there.
move      copies them, then deletes each source whose copy succeeded.
delete    deletes the page and its files.
          Every entry that was handled is marked with "*" in the printed list; standard error
          tells how many were handled and, for the first few that were not, why (in Russian, as
          the window tells it). On a terminal a progress line shows the files and bytes done,
          the speed and the time left (plain lines where TERM is dumb).
          Move and delete leave alone the listed files that lie outside the page's folder,
          those that other pages of the folder (*.htm, *.html, *.shtml, *.xhtml) name too, and
          the listed files that are pages themselves (pages the page links to, not files it
          uses), and list them on standard error.
          Several pages (or --from FILE, with or without pages given) are one action: the files
          of all of them each once, one question for each guard, one result. With
          --keep-folders the pages and their files keep their places below the folder common to
          all of them. Move and delete keep the files that pages outside the set use (the other
          pages of the folders of the set's pages), the files outside the folder that holds all
          the pages and the listed pages that are not in the set, unless --shared, --outside or
          --linked-pages takes them along. --rewrite takes one page. The plain output lists the
          pages and the files, "*" in front of each one handled; --json prints one object:
          {pages, entries: [{path, page, handled, destination, reason}], handled, total}.

Options:
  --web-paths     read names as a browser resolves them: "/" and "\" as folders, quotes,
                  srcset, url(), %XX and &amp; decoded, ?query and #fragment dropped, "." and
                  ".." resolved, web addresses left out; read UTF-8 pages as UTF-8; complete
                  relative names with the page's <base href>; list a name only when its own
                  extension is searched; and list the files the listed style sheets name
                  (url(), @import, @font-face), resolved against each sheet's folder
  --from FILE     scan, copy, move or delete also the pages FILE names, one a line (empty
                  lines are skipped); "-" reads them from standard input
  --depth N       check walks N levels of subfolders at most (0: the folders given alone)
  --orphans       check lists the files of the walked folders that no page names (pages
                  excepted)
  --ext FILE      extensions to look for, one per line (default: the 53 built-in ones, and with
                  --web-paths 16 more: JS MJS SVG WEBP AVIF WOFF WOFF2 TTF OTF EOT MP4 WEBM OGG
                  PDF JSON XML)
  --files-only    act on the listed files only, not on the page
  --page-only     act on the page only, not on its files
  --keep-case     keep the letter case of destination names (default: lower case)
  --keep-folders  the page and the files it names relatively keep their places below their
                  common folder, so that the copy finds its files; folders are created as needed,
                  and a move removes the folders it emptied
  --rewrite       copy and move write the copied page and the copied style sheets with their
                  names changed, so that the copy finds what the original finds: a copied file
                  at its copy, relative to the copy, a file that was not copied where it is (a
                  file: URL or an absolute path); other names stay as written. Without it the
                  result tells how many copied files the copied page will not find
  --yes           answer the confirmations of move and delete with OK; needed when standard
                  input is not a terminal
  --outside       move and delete take the files outside the page's folder along too
  --shared        move and delete take the files other pages use along too, and those that
                  may be used by a page or a folder the check could not read
  --linked-pages  move and delete take the listed pages (*.htm, *.html, *.shtml, *.xhtml other
                  than PAGE) along too; one that lies outside the page's folder or that other
                  pages name still needs --outside or --shared
  --trash         delete moves the files into the desktop's trash (the freedesktop.org trash
                  of their file system, restorable from a file manager) instead of removing
                  them; a file no trash can take stays
  --json          print one JSON object a page, one a line: page, pageDir, charset, files,
                  links, pageLinks, linkItems, lineCount (and text with --text). Each entry of
                  files is {path, info, exists, bytes, line, handled, destination, reason}:
                  path and info as the list shows them, exists false for a file marked "? ", bytes its
                  size (null when missing), line the 0-based line that names it, handled true
                  for a "*" entry, destination the copy that copy or move wrote (else null),
                  reason why the action did not handle it (else null): missing, not-a-file,
                  read-only, no-permission, no-space, same-file, exists, too-large, no-trash,
                  failed, already-handled, cancelled, outside, shared, linked-page, name-taken,
                  in-the-way, unchecked (kept: the check of other pages could not read a page
                  or the folder), changed (a move's source written or replaced after its copy
                  was made: the copy is there, the source stays).
                  With --web-paths each entry has via too: null for a name of the page
                  itself, or {sheet, line} for a file a style sheet named: the sheet and its
                  0-based line there (the entry's line is the page line that names the first
                  sheet of the chain).
                  Each entry of linkItems is {url, line} for the entry of links beside it.
                  With --rewrite the object has rewritten, the names the page's copy
                  changed, and each entry of files rewritten, those its copy changed (null
                  for an entry not copied).
  --text          print the page text too
  --quiet         print nothing but errors: no messages, no progress line, no plain-text
                  report (the JSON of --json is still printed); the exit status tells whether
                  every entry was handled
  -h, --help      print this help, then exit
  --version       print the version, the copyright and the licence, then exit

In the plain output, control characters in names and lines are shown escaped (\n, \t, \r,
\xNN), so that every entry stays on its own line.

These texts (the help, the progress line, the errors) are Russian when the first of the variables
LC_ALL, LC_MESSAGES and LANG that is set starts with ru, English otherwise.

Exit status: 0 success (for copy, move and delete: every entry in scope was handled); 1 the page
could not be read (permission denied on it or its folder, ...), some entries were not handled, or
the report could not be written (what was done stays done); 2 a usage error, a missing page, or a
DEST_DIR that is not a directory. Of several pages the worst status of theirs. A reader that goes
away (| head) ends the program quietly.
)";

// The same help in Russian. Commands and option names stay as they are typed, and only the
// placeholders are translated, PAGE to СТРАНИЦА for instance. The columns are aligned by hand with
// spaces.
const char* const kUsageRussian = R"(Использование:
  tarvolin-cli scan СТРАНИЦА... [--from ФАЙЛ] [--web-paths] [--ext ФАЙЛ] [--json] [--text]
                    [--quiet]
  tarvolin-cli check ПАПКА|СТРАНИЦА... [--depth N] [--orphans] [--web-paths] [--ext ФАЙЛ]
                    [--json] [--quiet]
  tarvolin-cli copy СТРАНИЦА... ПАПКА [--from ФАЙЛ] [--files-only | --page-only] [--keep-case]
                    [--keep-folders] [--rewrite] [--web-paths] [--ext ФАЙЛ] [--json] [--quiet]
  tarvolin-cli move СТРАНИЦА... ПАПКА [--from ФАЙЛ] [--files-only | --page-only] [--keep-case]
                    [--keep-folders] [--rewrite] [--outside] [--shared] [--linked-pages] [--yes]
                    [--web-paths] [--ext ФАЙЛ] [--json] [--quiet]
  tarvolin-cli delete СТРАНИЦА... [--from ФАЙЛ] [--files-only | --page-only] [--outside]
                    [--shared] [--linked-pages] [--trash] [--yes] [--web-paths] [--ext ФАЙЛ]
                    [--json] [--quiet]
  tarvolin-cli -h | --help
  tarvolin-cli --version

Параметры можно писать до и после команды и её аргументов; "--" заканчивает их, так что за ним
может идти страница с именем "-page.htm". Длинный параметр можно сократить до любого начала,
которое среди параметров его команды называет только его (--keep-f, --json; --o — это --outside
для move и --orphans для check), а значение дать как --ext=ФАЙЛ или --ext ФАЙЛ.

Разбирает HTML-страницу на локальном диске так же, как окно Tarvolin: перечисляет ссылки страницы
и все файлы, которые страница называет по одному из известных расширений (они ищутся в любом месте
текста, HTML не разбирается), с размером в килобайтах и номером строки, которая их называет
("? " отмечает файл, которого нет). Страницы с кодировкой KOI8-R переводятся в Windows-1251.
Подсказка о странице (например, страница в UTF-8, прочитанная без --web-paths) выводится в
стандартный поток ошибок.

scan      выводит разбор: страницу, её папку, выбор кодировки (-1 нет, 0 Windows, 1 KOI8-r),
          список файлов со сведениями о каждом, ссылки и ссылки на HTML-страницы. Пути
          показываются в форме этой системы; весь вывод в UTF-8. Несколько страниц разбираются
          по очереди, у каждой свой отчёт (отчёты разделены пустой строкой; с --json по объекту
          в строке); о странице, которую нельзя разобрать, говорится в потоке ошибок.
check     разбирает, как scan, каждую страницу (*.htm, *.html, *.shtml, *.xhtml, в любом
          регистре) заданных папок и их подпапок и каждую заданную страницу, на всех ядрах, и
          выводит каждую страницу, которая называет отсутствующие файлы, с этими файлами:
          строкой с 0, которая называет каждый, а с --web-paths и таблицей стилей, которая его
          называет (её строка, затем строка страницы с таблицей). Затем итог: страницы,
          названные файлы, отсутствующие файлы, страницы с отсутствующими файлами. Код возврата
          1, когда чего-то нет или страницу или папку не удалось прочесть. С --json — JSON
          Lines: по объекту на страницу, {page, files, missing: [{path, line, via}], error}, via
          null или {sheet, line}, error null или причина, по которой страницу не удалось
          прочесть; затем {summary: {pages, unreadPages, filesNamed, missing, missingFiles,
          pagesWithMissing, unlistedFolders, orphans}}, orphans только с --orphans.
copy      копирует страницу и её файлы в ПАПКУ, заменяя там файлы с теми же именами.
move      копирует их, затем удаляет каждый исходный файл, копия которого удалась.
delete    удаляет страницу и её файлы.
          Каждая обработанная запись отмечается в выведенном списке знаком "*"; поток ошибок
          говорит, сколько записей обработано, и для первых необработанных — почему (так, как
          говорит окно). На терминале строка хода работы показывает сделанные файлы и байты,
          скорость и оставшееся время (простыми строками, когда TERM равен dumb).
          Перенос и удаление не трогают файлы списка вне папки страницы, файлы, которые называют
          и другие страницы папки (*.htm, *.html, *.shtml, *.xhtml), и файлы списка, которые сами
          страницы (страницы, на которые ссылается эта, а не файлы, которые она использует), и
          перечисляют их в потоке ошибок.
          Несколько страниц (или --from ФАЙЛ, с заданными страницами или без них) — одно
          действие: файлы всех страниц по одному разу, один вопрос на каждую защиту, один итог.
          С --keep-folders страницы и их файлы сохраняют свои места под общей папкой всех
          страниц. Перенос и удаление оставляют файлы, которые используют страницы вне набора
          (другие страницы папок страниц набора), файлы вне папки, в которой лежат все
          страницы, и страницы списка не из набора, если их не берут с собой --shared,
          --outside или --linked-pages. --rewrite принимает одну страницу. Текстовый вывод
          перечисляет страницы и файлы, "*" перед каждым обработанным; --json выводит один
          объект: {pages, entries: [{path, page, handled, destination, reason}], handled, total}.

Параметры:
  --web-paths     читать имена так, как их понимает браузер: "/" и "\" как папки, кавычки,
                  srcset, url(), %XX и &amp; раскодируются, ?запрос и #фрагмент отбрасываются,
                  "." и ".." разрешаются, веб-адреса пропускаются; страницы в UTF-8 читаются
                  как UTF-8; относительные имена дополняются <base href> страницы; имя
                  перечисляется, только если ищется его собственное расширение; перечисляются
                  и файлы, которые называют перечисленные таблицы стилей (url(), @import,
                  @font-face), относительно папки каждой таблицы
  --from ФАЙЛ     scan, copy, move и delete берут и страницы, которые называет ФАЙЛ, по одной в
                  строке (пустые строки пропускаются); "-" читает их из стандартного ввода
  --depth N       check обходит не больше N уровней подпапок (0: только заданные папки)
  --orphans       check перечисляет файлы обойдённых папок, которые не называет ни одна
                  страница (кроме самих страниц)
  --ext ФАЙЛ      расширения для поиска, по одному в строке (по умолчанию 53 встроенных, а с
                  --web-paths ещё 16: JS MJS SVG WEBP AVIF WOFF WOFF2 TTF OTF EOT MP4 WEBM OGG
                  PDF JSON XML)
  --files-only    действовать только на файлы списка, не на страницу
  --page-only     действовать только на страницу, не на её файлы
  --keep-case     сохранять регистр букв в именах копий (по умолчанию строчные)
  --keep-folders  страница и файлы, которые она называет относительно, сохраняют свои места под
                  их общей папкой, так что копия находит свои файлы; папки создаются по мере
                  надобности, а перенос удаляет папки, которые он опустошил
  --rewrite       копирование и перенос записывают копию страницы и копии таблиц стилей с
                  изменёнными именами, так что копия находит то же, что и оригинал:
                  скопированный файл — в его копии, относительно копии, нескопированный — там, где
                  он есть (адрес file: или абсолютный путь); прочие имена остаются как написаны.
                  Без него итог говорит, сколько скопированных файлов копия страницы не найдёт
  --yes           отвечать OK на подтверждения переноса и удаления; нужен, когда стандартный
                  ввод не терминал
  --outside       перенос и удаление берут с собой и файлы вне папки страницы
  --shared        перенос и удаление берут с собой и файлы, которые используют другие страницы,
                  и те, что может использовать страница или папка, которую проверка не прочла
  --linked-pages  перенос и удаление берут с собой и страницы списка (*.htm, *.html, *.shtml,
                  *.xhtml, кроме СТРАНИЦЫ); страница вне папки или та, которую называют другие
                  страницы, всё равно требует --outside или --shared
  --trash         удаление переносит файлы в корзину рабочего стола (корзину freedesktop.org их
                  файловой системы, откуда их можно вернуть файловым менеджером), а не стирает
                  их; файл, который не принимает ни одна корзина, остаётся
  --json          выводить по объекту JSON на страницу, по одному в строке: page, pageDir,
                  charset, files, links, pageLinks, linkItems, lineCount (и text с --text).
                  Каждая запись files — {path, info, exists, bytes, line, handled, destination,
                  reason}: path и info как их показывает список, exists false для файла с
                  отметкой "? ", bytes его размер (null, если файла нет), line строка с 0,
                  которая его называет, handled true для записи со "*", destination копия,
                  которую записали copy или move (иначе null), reason причина, по которой
                  действие её не обработало (иначе null): missing, not-a-file, read-only,
                  no-permission, no-space, same-file, exists, too-large, no-trash, failed,
                  already-handled, cancelled, outside, shared, linked-page, name-taken,
                  in-the-way, unchecked (оставлен: проверка других страниц не смогла прочесть
                  страницу или папку), changed (исходный файл переноса записан или заменён
                  после того, как сделана копия: копия есть, исходный файл остаётся).
                  С --web-paths у каждой записи есть и via: null для имени самой страницы или
                  {sheet, line} для файла, который назвала таблица стилей: таблица и её строка
                  с 0 (line записи — строка страницы, которая называет первую таблицу цепочки).
                  Каждая запись linkItems — {url, line} для записи links рядом с ней.
                  С --rewrite у объекта есть rewritten, имена, которые изменила копия
                  страницы, а у каждой записи files — rewritten, изменённые её копией (null для
                  нескопированной записи).
  --text          выводить и текст страницы
  --quiet         не выводить ничего, кроме ошибок: ни сообщений, ни строки хода работы, ни
                  текстового отчёта (JSON с --json выводится); код возврата говорит, все ли
                  записи обработаны
  -h, --help      вывести эту справку и выйти
  --version       вывести версию, авторские права и лицензию и выйти

В текстовом выводе управляющие символы в именах и строках показываются экранированными (\n, \t,
\r, \xNN), так что каждая запись остаётся на своей строке.

Язык этих текстов (справки, хода работы, ошибок) — русский, когда первая заданная из
переменных LC_ALL, LC_MESSAGES и LANG начинается с ru, иначе английский.

Код возврата: 0 успех (для copy, move и delete: обработана каждая запись в области действия);
1 страницу нельзя прочесть (нет прав на неё или её папку, ...), некоторые записи не обработаны
или отчёт не удалось записать (сделанное остаётся сделанным); 2 ошибка в командной строке,
страницы нет, или ПАПКА не папка. Для нескольких страниц — худший из их кодов. Читатель, который
уходит (| head), тихо завершает программу.
)";

}  // namespace

// The language is looked up at the call, so SetLanguage has to come first, as it does in main. The
// pointer is to a literal and stays valid for the whole run.
const char* Usage() {
  return Tr(kUsageEnglish, kUsageRussian);
}

// Decides which way main goes: a set is handed to RunSet, anything else that gets this far to Run,
// one page after another. The command and the pages must be final, with the destination already
// taken out of the pages, or "copy a.htm out" would count as two.
bool ActsOnASet(const Options& options) {
  const bool acts = options.command == Command::kCopy || options.command == Command::kMove ||
                    options.command == Command::kDelete;
  // A --from list makes a set whatever it holds, even a single page, because the list hasn't been
  // read at this point. Several pages for scan aren't a set and get separate reports.
  return acts && (options.pages.size() > 1 || !options.pageList.empty());
}

// The command is found first, so that the options are those it takes: a shortened name need
// only stand apart from the options of its own command (--o is --outside for move, --orphans for
// check). Before a known command every option is read.
Parsed ParseArguments(const std::vector<std::string>& args) {
  // The second reading below can only begin once the command is known, since the command decides
  // which options are offered and so what a shortened name means.
  const std::string name = CommandName(args);
  const auto found = std::find_if(kCommandRows.begin(), kCommandRows.end(),
                                  [&](const CommandRow& r) { return name == r.name; });
  // Null for an unknown command as well as for no command at all, as no row has an empty name.
  // Neither is reported yet: --help and --version need no command, and a refused option is told
  // first.
  const CommandRow* const row = found == kCommandRows.end() ? nullptr : &*found;
  const OptionSet offered = row != nullptr ? kEveryCommand | row->options : kEveryOption;
  const std::vector<option> longOptions = LongOptions(offered);
  Argv argv(args);
  const int argc = argv.Count();

  // CommandName has left getopt_long somewhere in its own array. Without the reset this reading
  // would go on from there and miss the arguments before it.
  opterr = 0;
  optind = 0;
  Options options;
  std::vector<std::string> operands;
  // Remembers which options were given, because the fields of Options alone don't show it: two
  // options may write the same field.
  OptionSet given = 0;
  for (int code;
       (code = getopt_long(argc, argv.Data(), kShortOptions, longOptions.data(), nullptr)) != -1;) {
    // Operands are collected in the order typed, the command's name among them as the first. What
    // each one means is settled after the loop, when all are known.
    if (code == 1) {
      operands.emplace_back(optarg);
      continue;
    }
    if (code == '?' || code == ':') {
      // For a refused long option optind has already moved on, so the argument before it is the
      // one to explain. For a short option it may not have moved, but there Refusal uses optopt
      // and ignores the argument. The bounds check keeps the index inside the array.
      const std::string_view arg = optind > 0 && optind <= argc ? argv.Data()[optind - 1] : "";
      return {std::nullopt, Refusal(arg, optopt, offered, row)};
    }
    // "-h" is the only short option and has the code of its character; the other codes left here
    // are 256 plus the enumerator.
    const Option option = code == 'h' ? kHelp : static_cast<Option>(code - 256);
    // getopt_long accepts "--ext=" as a value that happens to be empty. It is refused here because
    // an empty name means "not given" later on: Extensions would quietly use the built-in list,
    // and an empty pageList counts as no list. The kind is tested first, since optarg is null for
    // the others.
    if (kOptionRows[option].value != Value::kNone && *optarg == '\0') {
      return {std::nullopt, Dashed(option) + NeedsValue(option)};
    }
    // The message can speak of levels because ReadDepth is the one function in the table that
    // returns false. Another option with a value that can be refused would need a text of its own.
    if (!kOptionRows[option].apply(options, optarg)) {
      return {std::nullopt, Dashed(option) + Tr(" takes a number of levels, 0 or more",
                                                " принимает число уровней, 0 или больше")};
    }
    // Stops at once: whatever follows isn't looked at, and neither a command nor operands are
    // asked for. An error that stands earlier still wins, so "--bogus --help" is refused while
    // "--help --bogus" prints the help.
    if (option == kHelp || option == kVersion) {
      return {options, ""};
    }
    // Recorded after the value was accepted, for the check of exclusive pairs below.
    given |= Set({option});
  }
  // Fetches the operands after "--", which the loop doesn't return. For "scan -- -page.htm" the
  // loop delivers scan and optind is 3, the index of "-page.htm". Without a "--" optind equals
  // argc and nothing is added.
  for (int i = optind; i < argc; ++i) {
    operands.emplace_back(argv.Data()[i]);
  }

  // Must come before the test of row, whose message reads the first operand.
  if (operands.empty()) {
    return {std::nullopt, Tr("no command given (scan, check, copy, move or delete)",
                             "не задана команда (scan, check, copy, move или delete)")};
  }
  if (row == nullptr) {
    return {std::nullopt, Tr("unknown command ", "неизвестная команда ") + operands.front()};
  }
  // Set only here because the loop may end with help or version, which store their own command.
  options.command = row->command;
  for (const auto& [one, other] : kExclusive) {
    // Both bits must be present, not just one: for bits 6 and 7 the mask is 64 + 128 = 192, and a
    // lone --files-only leaves 64, which differs. Giving the same option twice is no conflict.
    if ((given & Set({one, other})) == Set({one, other})) {
      return {std::nullopt, Fill(Tr("%1 and %2 exclude each other", "%1 и %2 исключают друг друга"),
                                 {Dashed(one), Dashed(other)})};
    }
  }
  // Takes off the command's name, which the cases below would otherwise count as a page. The
  // vector can't be empty here.
  operands.erase(operands.begin());
  switch (row->operands) {
    case Operands::kPages:
      // Either source of pages is enough, so "delete --from list.txt" passes without an operand.
      // Whether the list really names a page shows only when it is read.
      if (operands.empty() && options.pageList.empty()) {
        return {std::nullopt, row->name + std::string(Tr(" takes one PAGE or more, or --from FILE",
                                                         " принимает одну СТРАНИЦУ или больше, "
                                                         "или --from ФАЙЛ"))};
      }
      options.pages = operands;
      break;
    case Operands::kTargets:
      // check isn't offered --from, so its operands are the only source. Folders and pages both go
      // into options.pages and aren't told apart here.
      if (operands.empty()) {
        return {std::nullopt, row->name + std::string(Tr(" takes one FOLDER or PAGE or more",
                                                         " принимает одну ПАПКУ или СТРАНИЦУ "
                                                         "или больше"))};
      }
      options.pages = operands;
      break;
    case Operands::kPagesAndDestination:
      // One operand is always the destination, so without a list there must be two or more. "copy
      // page.htm" is refused, while "copy --from list.txt out" passes with out as the destination
      // and no pages of its own.
      if (operands.empty() || (operands.size() == 1 && options.pageList.empty())) {
        return {std::nullopt,
                row->name + std::string(Tr(" takes PAGE... and DEST_DIR (or --from FILE and "
                                           "DEST_DIR)",
                                           " принимает СТРАНИЦУ... и ПАПКУ (или --from ФАЙЛ и "
                                           "ПАПКУ)"))};
      }
      // The last operand is the destination whatever it is; the file system isn't asked here. If
      // it is left out after two pages, the second page is taken for it, and Run refuses it as not
      // a directory.
      options.destination = operands.back();
      operands.pop_back();
      options.pages = operands;
      break;
  }
  // Has to follow the switch: before it options.pages is still empty, so several pages on the
  // command line would slip through. "copy a.htm out --rewrite" is fine, and adding --from makes
  // it a set and an error.
  if (options.rewrite && ActsOnASet(options)) {
    return {std::nullopt, Tr("--rewrite takes one page", "--rewrite принимает одну страницу")};
  }
  return {options, ""};
}

// Splits a list into names without checking them; "a.htm\r\n\r\nb.htm" gives a.htm and b.htm.
// Spaces are kept as part of a name, repeated names stay repeated, and a name starting with "-" is
// no option here. Empty contents give an empty result.
std::vector<std::string> PagesOfList(const std::string& contents) {
  std::vector<std::string> pages;
  std::size_t start = 0;
  while (start < contents.size()) {
    std::size_t end = contents.find('\n', start);
    // The last line counts even when no line break ends it.
    if (end == std::string::npos) {
      end = contents.size();
    }
    std::string line = contents.substr(start, end - start);
    // Lists with CRLF line ends leave a carriage return on each name, which would make it a
    // different file name. One is removed, and this comes before the test for emptiness so that a
    // blank CRLF line is skipped too.
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    if (!line.empty()) {
      pages.push_back(std::move(line));
    }
    // Steps over the line break. After a last line without one, start becomes the size plus one,
    // which still ends the loop.
    start = end + 1;
  }
  return pages;
}

}  // namespace tarvolin::cli
