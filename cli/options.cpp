// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/options.h"

#include <getopt.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "cli/language.h"

namespace tarvolin::cli {

namespace {

// The options, in the order of their rows in the table below.
enum Option : std::uint8_t {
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
  kHelp,
  kVersion,
  kOptionCount
};

using OptionSet = std::uint32_t;
static_assert(kOptionCount <= 32);

constexpr OptionSet Set(std::initializer_list<Option> options) {
  OptionSet set = 0;
  for (const Option option : options) {
    set |= OptionSet{1} << option;
  }
  return set;
}

struct OptionRow {
  Option option;
  const char* name;
  bool takesValue;
  void (*apply)(Options&, const char* value);
};

// Each option and what it sets; getopt_long gets them in this order.
constexpr std::array<OptionRow, kOptionCount> kOptionRows{{
    {kWebPaths, "web-paths", false, [](Options& o, const char*) { o.webPaths = true; }},
    {kExt, "ext", true, [](Options& o, const char* file) { o.extensionFile = file; }},
    {kJson, "json", false, [](Options& o, const char*) { o.json = true; }},
    {kText, "text", false, [](Options& o, const char*) { o.text = true; }},
    {kQuiet, "quiet", false, [](Options& o, const char*) { o.quiet = true; }},
    {kFrom, "from", true, [](Options& o, const char* file) { o.pageList = file; }},
    {kFilesOnly, "files-only", false, [](Options& o, const char*) { o.scope = Scope::kFilesOnly; }},
    {kPageOnly, "page-only", false, [](Options& o, const char*) { o.scope = Scope::kPageOnly; }},
    {kKeepCase, "keep-case", false, [](Options& o, const char*) { o.keepCase = true; }},
    {kKeepFolders, "keep-folders", false, [](Options& o, const char*) { o.keepFolders = true; }},
    {kRewrite, "rewrite", false, [](Options& o, const char*) { o.rewrite = true; }},
    {kYes, "yes", false, [](Options& o, const char*) { o.yes = true; }},
    {kOutside, "outside", false, [](Options& o, const char*) { o.outside = true; }},
    {kShared, "shared", false, [](Options& o, const char*) { o.shared = true; }},
    {kLinkedPages, "linked-pages", false, [](Options& o, const char*) { o.linkedPages = true; }},
    {kTrash, "trash", false, [](Options& o, const char*) { o.trash = true; }},
    {kHelp, "help", false, [](Options& o, const char*) { o.command = Command::kHelp; }},
    {kVersion, "version", false, [](Options& o, const char*) { o.command = Command::kVersion; }},
}};

// What a command takes after its name: pages (one or more, or a --from list), one page, or one
// page and the destination directory.
enum class Operands { kPages, kPage, kPageAndDestination };

struct CommandRow {
  const char* name;
  Command command;
  Operands operands;
  OptionSet options;  // beside those every command takes
};

constexpr OptionSet kEveryCommand = Set({kWebPaths, kExt, kJson, kQuiet, kHelp, kVersion});
constexpr OptionSet kCopying = Set({kFilesOnly, kPageOnly, kKeepCase, kKeepFolders, kRewrite});
constexpr OptionSet kRemoving = Set({kFilesOnly, kPageOnly, kOutside, kShared, kLinkedPages, kYes});

constexpr std::array<CommandRow, 4> kCommandRows{{
    {"scan", Command::kScan, Operands::kPages, Set({kText, kFrom})},
    // --yes has nothing to answer in a copy, and is taken as before.
    {"copy", Command::kCopy, Operands::kPageAndDestination, kCopying | Set({kYes})},
    {"move", Command::kMove, Operands::kPageAndDestination, kCopying | kRemoving},
    {"delete", Command::kDelete, Operands::kPage, kRemoving | Set({kTrash})},
}};

// Options that exclude each other.
constexpr std::array<std::pair<Option, Option>, 1> kExclusive{{{kFilesOnly, kPageOnly}}};

std::string Dashed(Option option) {
  return std::string("--") + kOptionRows[option].name;
}

// Why getopt_long refused an option: a short one it does not know (shortOption, a character), or
// the long one arg that it does not know, that starts several, or whose value is missing or not
// taken.
std::string Refusal(std::string_view arg, int shortOption) {
  if (shortOption > 0 && shortOption < 256) {
    return Tr("unknown option -", "неизвестный параметр -") +
           std::string(1, static_cast<char>(shortOption));
  }
  const std::string_view given = arg.substr(2, arg.find('=') - 2);
  std::vector<Option> starting;
  for (const OptionRow& row : kOptionRows) {
    if (std::string_view(row.name) == given) {
      starting = {row.option};
      break;
    }
    if (std::string_view(row.name).substr(0, given.size()) == given) {
      starting.push_back(row.option);
    }
  }
  const std::string name(arg.substr(0, arg.find('=')));
  if (starting.size() > 1) {
    std::string names;
    for (const Option option : starting) {
      names += (names.empty() ? "" : ", ") + Dashed(option);
    }
    return Tr("ambiguous option ", "неоднозначный параметр ") + name + " (" + names + ")";
  }
  if (starting.size() == 1 && kOptionRows[starting.front()].takesValue) {
    return Dashed(starting.front()) + Tr(" needs a file name", " требует имя файла");
  }
  if (starting.size() == 1) {
    return Dashed(starting.front()) + Tr(" takes no value", " не принимает значения");
  }
  return Tr("unknown option ", "неизвестный параметр ") + name;
}

const char* const kUsageEnglish = R"(Usage:
  tarvolin-cli scan PAGE... [--from FILE] [--web-paths] [--ext FILE] [--json] [--text] [--quiet]
  tarvolin-cli copy PAGE DEST_DIR [--files-only | --page-only] [--keep-case] [--keep-folders]
                    [--rewrite] [--web-paths] [--ext FILE] [--json] [--quiet]
  tarvolin-cli move PAGE DEST_DIR [--files-only | --page-only] [--keep-case] [--keep-folders]
                    [--rewrite] [--outside] [--shared] [--linked-pages] [--yes] [--web-paths]
                    [--ext FILE] [--json] [--quiet]
  tarvolin-cli delete PAGE [--files-only | --page-only] [--outside] [--shared] [--linked-pages]
                    [--trash] [--yes] [--web-paths] [--ext FILE] [--json] [--quiet]
  tarvolin-cli -h | --help
  tarvolin-cli --version

Options may stand before or after the command and its operands; "--" ends them, so that a page
named "-page.htm" can follow. A long option may be shortened to any start that names it alone
(--keep-f, --json), and its value given as --ext=FILE or --ext FILE.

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

Options:
  --web-paths     read names as a browser resolves them: "/" and "\" as folders, quotes,
                  srcset, url(), %XX and &amp; decoded, ?query and #fragment dropped, "." and
                  ".." resolved, web addresses left out; read UTF-8 pages as UTF-8; complete
                  relative names with the page's <base href>; list a name only when its own
                  extension is searched; and list the files the listed style sheets name
                  (url(), @import, @font-face), resolved against each sheet's folder
  --from FILE     scan also the pages FILE names, one a line (empty lines are skipped); "-"
                  reads them from standard input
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

const char* const kUsageRussian = R"(Использование:
  tarvolin-cli scan СТРАНИЦА... [--from ФАЙЛ] [--web-paths] [--ext ФАЙЛ] [--json] [--text]
                    [--quiet]
  tarvolin-cli copy СТРАНИЦА ПАПКА [--files-only | --page-only] [--keep-case] [--keep-folders]
                    [--rewrite] [--web-paths] [--ext ФАЙЛ] [--json] [--quiet]
  tarvolin-cli move СТРАНИЦА ПАПКА [--files-only | --page-only] [--keep-case] [--keep-folders]
                    [--rewrite] [--outside] [--shared] [--linked-pages] [--yes] [--web-paths]
                    [--ext ФАЙЛ] [--json] [--quiet]
  tarvolin-cli delete СТРАНИЦА [--files-only | --page-only] [--outside] [--shared]
                    [--linked-pages] [--trash] [--yes] [--web-paths] [--ext ФАЙЛ] [--json]
                    [--quiet]
  tarvolin-cli -h | --help
  tarvolin-cli --version

Параметры можно писать до и после команды и её аргументов; "--" заканчивает их, так что за ним
может идти страница с именем "-page.htm". Длинный параметр можно сократить до любого начала,
которое называет только его (--keep-f, --json), а значение дать как --ext=ФАЙЛ или --ext ФАЙЛ.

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

Параметры:
  --web-paths     читать имена так, как их понимает браузер: "/" и "\" как папки, кавычки,
                  srcset, url(), %XX и &amp; раскодируются, ?запрос и #фрагмент отбрасываются,
                  "." и ".." разрешаются, веб-адреса пропускаются; страницы в UTF-8 читаются
                  как UTF-8; относительные имена дополняются <base href> страницы; имя
                  перечисляется, только если ищется его собственное расширение; перечисляются
                  и файлы, которые называют перечисленные таблицы стилей (url(), @import,
                  @font-face), относительно папки каждой таблицы
  --from ФАЙЛ     разобрать и страницы, которые называет ФАЙЛ, по одной в строке (пустые строки
                  пропускаются); "-" читает их из стандартного ввода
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

const char* Usage() {
  return Tr(kUsageEnglish, kUsageRussian);
}

Parsed ParseArguments(const std::vector<std::string>& args) {
  std::vector<option> longOptions;
  for (const OptionRow& row : kOptionRows) {
    longOptions.push_back(
        {row.name, row.takesValue ? required_argument : no_argument, nullptr, 256 + row.option});
  }
  longOptions.push_back({nullptr, 0, nullptr, 0});
  std::vector<std::string> held = {"tarvolin-cli"};
  held.insert(held.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : held) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);
  const int argc = static_cast<int>(held.size());

  // "-": operands come back in their place among the options, whatever POSIXLY_CORRECT says,
  // so that the command may stand before or after them; ":": a missing value is told apart.
  // The messages are the program's own. optind 0 starts getopt_long afresh on every host.
  opterr = 0;
  optind = 0;
  Options options;
  std::vector<std::string> operands;
  OptionSet given = 0;
  std::vector<Option> order;
  for (int code;
       (code = getopt_long(argc, argv.data(), "-:h", longOptions.data(), nullptr)) != -1;) {
    if (code == 1) {
      operands.emplace_back(optarg);
      continue;
    }
    if (code == '?' || code == ':') {
      const std::string_view arg = optind > 0 && optind <= argc ? argv[optind - 1] : "";
      return {std::nullopt, Refusal(arg, optopt)};
    }
    const Option option = code == 'h' ? kHelp : static_cast<Option>(code - 256);
    if (kOptionRows[option].takesValue && *optarg == '\0') {
      return {std::nullopt, Dashed(option) + Tr(" needs a file name", " требует имя файла")};
    }
    kOptionRows[option].apply(options, optarg);
    if (option == kHelp || option == kVersion) {
      return {options, ""};
    }
    if ((given & Set({option})) == 0) {
      order.push_back(option);
    }
    given |= Set({option});
  }
  for (int i = optind; i < argc; ++i) {
    operands.emplace_back(argv[i]);
  }

  if (operands.empty()) {
    return {std::nullopt, Tr("no command given (scan, copy, move or delete)",
                             "не задана команда (scan, copy, move или delete)")};
  }
  const auto row = std::find_if(kCommandRows.begin(), kCommandRows.end(),
                                [&](const CommandRow& r) { return operands.front() == r.name; });
  if (row == kCommandRows.end()) {
    return {std::nullopt, Tr("unknown command ", "неизвестная команда ") + operands.front()};
  }
  options.command = row->command;
  for (const Option option : order) {
    if (((kEveryCommand | row->options) & Set({option})) == 0) {
      return {std::nullopt,
              Fill(Tr("%1 takes no %2", "%1 не принимает %2"), {row->name, Dashed(option)})};
    }
  }
  for (const auto& [one, other] : kExclusive) {
    if ((given & Set({one, other})) == Set({one, other})) {
      return {std::nullopt, Fill(Tr("%1 and %2 exclude each other", "%1 и %2 исключают друг друга"),
                                 {Dashed(one), Dashed(other)})};
    }
  }
  operands.erase(operands.begin());
  switch (row->operands) {
    case Operands::kPages:
      if (operands.empty() && options.pageList.empty()) {
        return {std::nullopt, row->name + std::string(Tr(" takes one PAGE or more, or --from FILE",
                                                         " принимает одну СТРАНИЦУ или больше, "
                                                         "или --from ФАЙЛ"))};
      }
      options.pages = operands;
      break;
    case Operands::kPage:
      if (operands.size() != 1) {
        return {std::nullopt,
                row->name + std::string(Tr(" takes one PAGE", " принимает одну СТРАНИЦУ"))};
      }
      options.pages = operands;
      break;
    case Operands::kPageAndDestination:
      if (operands.size() != 2) {
        return {std::nullopt, row->name + std::string(Tr(" takes PAGE and DEST_DIR",
                                                         " принимает СТРАНИЦУ и ПАПКУ"))};
      }
      options.pages = {operands.front()};
      options.destination = operands.back();
      break;
  }
  return {options, ""};
}

std::vector<std::string> PagesOfList(const std::string& contents) {
  std::vector<std::string> pages;
  std::size_t start = 0;
  while (start < contents.size()) {
    std::size_t end = contents.find('\n', start);
    if (end == std::string::npos) {
      end = contents.size();
    }
    std::string line = contents.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    if (!line.empty()) {
      pages.push_back(std::move(line));
    }
    start = end + 1;
  }
  return pages;
}

}  // namespace tarvolin::cli
