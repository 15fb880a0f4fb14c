#include "cli/options.h"

#include <map>

namespace tarvolin::cli {

const char* const kUsage = R"(Usage:
  tarvolin-cli scan PAGE [--web-paths] [--ext FILE] [--json] [--text] [--quiet]
  tarvolin-cli copy PAGE DEST_DIR [--files-only | --page-only] [--keep-case] [--keep-folders]
                    [--rewrite] [--web-paths] [--ext FILE] [--json] [--quiet]
  tarvolin-cli move PAGE DEST_DIR [--files-only | --page-only] [--keep-case] [--keep-folders]
                    [--rewrite] [--outside] [--shared] [--linked-pages] [--yes] [--web-paths]
                    [--ext FILE] [--json] [--quiet]
  tarvolin-cli delete PAGE [--files-only | --page-only] [--outside] [--shared] [--linked-pages]
                    [--trash] [--yes] [--web-paths] [--ext FILE] [--json] [--quiet]
  tarvolin-cli --help
  tarvolin-cli --version

Analyses an HTML page on the local disk as the Tarvolin window does: it lists the page's links and
every file the page names by one of the known extensions (found anywhere in the text, not by
parsing HTML), with its size in kilobytes and the number of the line that names it ("? " marks a
file that does not exist). Pages declaring the KOI8-R charset are converted to Windows-1251.
A hint about the page (a UTF-8 page read without --web-paths, say) is printed on standard error.

scan      prints the analysis: page, page directory, charset choice (-1 none, 0 Windows,
          1 KOI8-r), the file list with each entry's info entry, the links and the links to HTML
          pages. Paths are shown in this system's form; all output is UTF-8.
copy      copies the page and its files into DEST_DIR, replacing files of the same name there.
move      copies them, then deletes each source whose copy succeeded.
delete    deletes the page and its files.
          Every entry that was handled is marked with "*" in the printed list; standard error
          tells how many were handled and, for the first few that were not, why (in Russian, as
          the window tells it). On a terminal a progress line shows the files and bytes done.
          Move and delete leave alone the listed files that lie outside the page's folder,
          those that other pages of the folder (*.htm, *.html, *.shtml, *.xhtml) name too, and
          the listed files that are pages themselves (pages the page links to, not files it
          uses), and list them on standard error.

Options:
  --web-paths     read names as a browser resolves them: "/" and "\" as folders, quotes,
                  srcset, url(), %XX and &amp; decoded, ?query and #fragment dropped, "." and
                  ".." resolved, web addresses left out; read UTF-8 pages as UTF-8; complete
                  relative names with the page's <base href>; list a name only when its own
                  extension is searched; and list the files the listed style sheets name
                  (url(), @import, @font-face), resolved against each sheet's folder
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
  --json          print one JSON object: page, pageDir, charset, files, links, pageLinks,
                  linkItems, lineCount (and text with --text). Each entry of files is
                  {path, info, exists, bytes, line, handled, destination, reason}: path and
                  info as the list shows them, exists false for a file marked "? ", bytes its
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

In the plain output, control characters in names and lines are shown escaped (\n, \t, \r,
\xNN), so that every entry stays on its own line.

Exit status: 0 success (for copy, move and delete: every entry in scope was handled); 1 the page
could not be read (permission denied on it or its folder, ...), some entries were not handled, or
the report could not be written (what was done stays done); 2 a usage error, a missing page, or a
DEST_DIR that is not a directory. A reader that goes away (| head) ends the program quietly.
)";

Parsed ParseArguments(const std::vector<std::string>& args) {
  static const std::map<std::string, Command> kCommands = {{"scan", Command::kScan},
                                                           {"copy", Command::kCopy},
                                                           {"move", Command::kMove},
                                                           {"delete", Command::kDelete}};
  Options options;
  std::vector<std::string> positional;
  bool filesOnly = false;
  bool pageOnly = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      return {Options{}, ""};
    } else if (arg == "--version") {
      Options version;
      version.command = Command::kVersion;
      return {version, ""};
    } else if (arg == "--ext") {
      if (i + 1 == args.size()) {
        return {std::nullopt, "--ext needs a file name"};
      }
      options.extensionFile = args[++i];
    } else if (arg == "--json") {
      options.json = true;
    } else if (arg == "--text") {
      options.text = true;
    } else if (arg == "--quiet") {
      options.quiet = true;
    } else if (arg == "--outside") {
      options.outside = true;
    } else if (arg == "--shared") {
      options.shared = true;
    } else if (arg == "--linked-pages") {
      options.linkedPages = true;
    } else if (arg == "--trash") {
      options.trash = true;
    } else if (arg == "--files-only") {
      filesOnly = true;
    } else if (arg == "--page-only") {
      pageOnly = true;
    } else if (arg == "--keep-case") {
      options.keepCase = true;
    } else if (arg == "--yes") {
      options.yes = true;
    } else if (arg == "--web-paths") {
      options.webPaths = true;
    } else if (arg == "--keep-folders") {
      options.keepFolders = true;
    } else if (arg == "--rewrite") {
      options.rewrite = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return {std::nullopt, "unknown option " + arg};
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.empty()) {
    return {std::nullopt, "no command given (scan, copy, move or delete)"};
  }
  const auto command = kCommands.find(positional[0]);
  if (command == kCommands.end()) {
    return {std::nullopt, "unknown command " + positional[0]};
  }
  options.command = command->second;
  const bool needsDestination =
      options.command == Command::kCopy || options.command == Command::kMove;
  const std::size_t expected = needsDestination ? 3 : 2;
  if (positional.size() != expected) {
    return {std::nullopt,
            positional[0] + (needsDestination ? " takes PAGE and DEST_DIR" : " takes one PAGE")};
  }
  options.page = positional[1];
  if (needsDestination) {
    options.destination = positional[2];
  }
  if (filesOnly && pageOnly) {
    return {std::nullopt, "--files-only and --page-only exclude each other"};
  }
  const bool acts = options.command != Command::kScan;
  if (!acts && (filesOnly || pageOnly || options.keepCase || options.yes)) {
    return {std::nullopt, "scan takes no action options"};
  }
  if (!acts && (options.keepFolders || options.rewrite)) {
    return {std::nullopt, "scan takes no action options"};
  }
  if (options.command == Command::kDelete &&
      (options.keepCase || options.keepFolders || options.rewrite)) {
    return {std::nullopt,
            std::string("delete takes no ") + (options.keepCase      ? "--keep-case"
                                               : options.keepFolders ? "--keep-folders"
                                                                     : "--rewrite")};
  }
  const bool removes = options.command == Command::kMove || options.command == Command::kDelete;
  if (!removes && (options.outside || options.shared || options.linkedPages)) {
    return {std::nullopt, "only move and delete take --outside, --shared and --linked-pages"};
  }
  if (options.command != Command::kDelete && options.trash) {
    return {std::nullopt, "only delete takes --trash"};
  }
  options.scope = filesOnly  ? Scope::kFilesOnly
                  : pageOnly ? Scope::kPageOnly
                             : Scope::kPageAndFiles;
  return {options, ""};
}

}  // namespace tarvolin::cli
