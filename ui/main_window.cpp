// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main_window.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "actions/action_runner.h"
#include "analysis/page_summary.h"
#include "analysis/status_hint.h"
#include "platform/code_page.h"
#include "platform/host_path.h"
#include "platform/qt/desktop.h"
#include "platform/qt/desktop_bus.h"
#include "platform/qt/single_window.h"
#include "ui/about_box.h"
#include "ui/background_work.h"
#include "ui/elided_label.h"
#include "ui/list_models.h"
#include "ui/memo_view.h"
#include "ui/radio_group.h"

using namespace Qt::StringLiterals;

namespace tarvolin {
namespace {

// The sizes of the form's design, in pixels at 96 dots per inch; a control gets more when its
// contents need more, so that nothing is cut at any font or scale.
constexpr int kTopBarHeight = 41;
constexpr int kChoiceWidth = 263;
constexpr int kColumnWidth = 145;
constexpr int kCharsetBarHeight = 49;

// The size hint is read once, at the call, so the widget must already hold its layout and
// children: BuildTopBar and BuildTextTab call this only after the last addWidget.
void SetHeightAtLeast(QWidget* widget, int design) {
  widget->setMinimumHeight(std::max(design, widget->sizeHint().height()));
}

// Takes the wider of the design's width and what the captions need now, and fixes it, so the
// widget neither grows nor shrinks with the window.
void SetFixedWidthAtLeast(QWidget* widget, int design) {
  widget->setFixedWidth(std::max(design, widget->sizeHint().width()));
}

// The widest of the rows the view shows now, as its delegate draws them.
int WidestRowInView(const QListView* view) {
  const int rows = view->model()->rowCount();
  if (rows == 0) {
    return 0;
  }
  // A point that hits no row gives an invalid index whose row is -1, which the maximum turns into
  // row 0.
  const int first = std::max(0, view->indexAt(QPoint(1, 1)).row());
  // When the rows end above the bottom of the viewport, no row lies at this point and the last row
  // of the model closes the range. Only the rows in view are measured, so the cost does not grow
  // with the length of the list.
  const QModelIndex lastShown = view->indexAt(QPoint(1, view->viewport()->height() - 2));
  const int last = lastShown.isValid() ? lastShown.row() : rows - 1;
  int widest = 0;
  for (int row = first; row <= last; ++row) {
    const QModelIndex index = view->model()->index(row, 0);
    // The left edge of a row turns negative once the list is scrolled sideways; it then counts as
    // 0, so that scrolling does not make the row seem narrower. A row that starts at 2 and needs
    // 90 pixels counts as 92.
    widest = std::max(widest, std::max(0, view->visualRect(index).left()) +
                                  view->sizeHintForIndex(index).width());
  }
  return widest;
}

// What a screen reader says of a control: its name, and what it is for.
void Describe(QWidget* widget, const QString& name, const QString& description) {
  widget->setAccessibleName(name);
  widget->setAccessibleDescription(description);
}

QGroupBox* GroupBox(const QString& name, const QString& caption, QWidget* parent) {
  auto* box = new QGroupBox(caption, parent);
  box->setObjectName(name);
  return box;
}

QFrame* Panel(const QString& name, QWidget* parent) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(name);
  panel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  return panel;
}

QListView* ListBox(const QString& name, StateListModel* model, QWidget* parent) {
  auto* list = new QListView(parent);
  list->setObjectName(name);
  list->setModel(model);
  // With uniform sizes the view measures one row and takes its size for the others, so that a very
  // long list is laid out without asking the delegate about each entry.
  list->setUniformItemSizes(true);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  return list;
}

QAction* MenuItem(QMenu* menu, const QString& name, const QString& caption,
                  const QKeySequence& shortcut = {}) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(name);
  action->setShortcut(shortcut);
  return action;
}

// The row selected in a list, or -1 for none. The lists made by ListBox allow a single selection,
// so the first row is also the only one.
int SelectedRow(const QListView* list) {
  const QModelIndexList rows = list->selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.constFirst().row();
}

// The plain text of an edit, with its paragraphs ended by '\n' and its characters as typed
// (toPlainText would turn no-break spaces into spaces).
QString RawPlainText(const QPlainTextEdit* edit) {
  // The raw text separates paragraphs with U+2029 and holds line breaks within a paragraph as
  // U+2028. Both become '\n', so that TextLines::FromText in TakeEdits gets ordinary line ends.
  QString text = edit->document()->toRawText();
  text.replace(QChar::ParagraphSeparator, u'\n');
  text.replace(QChar::LineSeparator, u'\n');
  return text;
}

}  // namespace

// The desktop's icon theme is asked first, by the name of the desktop entry; the images in the
// program's resources serve when the theme has none. The size fills both places of %1, so 16 gives
// ":/icons/16x16/" followed by the name and ".png". The name is joined on after arg has run and is
// therefore never searched for place markers.
QIcon ProgramIcon() {
  const QString id = QString::fromUtf16(kDesktopEntry);
  QIcon own;
  for (const int size : {16, 32, 48, 64, 128, 256}) {
    own.addFile(u":/icons/%1x%1/"_s.arg(size) + id + u".png"_s, QSize(size, size));
  }
  return QIcon::fromTheme(id, own);
}

void TakeProgramIdentity() {
  QApplication::setApplicationName(QString::fromUtf16(kApplicationTitle));
  QGuiApplication::setDesktopFileName(QString::fromUtf16(kDesktopEntry));
  QApplication::setWindowIcon(ProgramIcon());
}

// The controller receives this window as its view before a single control exists, so nothing can
// be shown until FormCreate. The order of the body matters: the list models refer to vectors in
// the controller's state, ConnectOptions needs the finished tabs, and DescribeControls looks up
// menus that BuildMenus makes. FormCreate comes after all of them because Show touches controls on
// every tab.
TForm1::TForm1(FileSystem& fs, Desktop& desktop, std::string mainDir, QWidget* parent)
    : QMainWindow(parent),
      controller_(*this, fs, desktop, std::move(mainDir)),
      hostPathOf_([](const std::string& path) { return HostPathFromProgram(path); }) {
  // Installed before the first MemoView is made, so a screen reader that asks about a long-line
  // view finds the factory in place. A repeated call installs nothing more.
  InstallLongLinesAccessibility();
  setObjectName(u"Form1"_s);
  setWindowTitle(u"Копирование HTML-страниц"_s);
  setWindowIcon(ProgramIcon());
  resize(435, 300);
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  setCentralWidget(central);
  // The bars and the tabs share one vertical layout, and each is appended to it as it is built.
  // The order of these calls is therefore the order on the screen: top bar, tabs, bottom bar.
  BuildTopBar(central);
  tabs_ = new QTabWidget(central);
  tabs_->setObjectName(u"TN1"_s);
  QFont bold = tabs_->tabBar()->font();
  bold.setBold(true);
  tabs_->tabBar()->setFont(bold);
  tabs_->tabBar()->setExpanding(false);
  tabs_->setUsesScrollButtons(false);
  layout->addWidget(tabs_, 1);
  // The order of these four calls gives the tabs the indexes 0 to 3. Show and the currentChanged
  // handler cast between such an index and Tab, so a tab that is moved or put in between needs the
  // same change in the enumeration.
  BuildFilesTab();
  BuildTextTab();
  BuildLinksTab();
  BuildSettingsTab();
  BuildBottomBar(central);
  BuildDropFrame(central);
  ConnectOptions();
  BuildMenus();
  DescribeControls();
  // By now the signals are connected. Whatever the controller shows from here on goes through
  // Show, which holds the handlers back with showing_.
  controller_.FormCreate();
  aboutBox_ = new TAboutBox(this);
  aboutBox_->ShowSettingsFolder(ToQString(ShownPath(controller_.MainDir())));
}

TForm1::~TForm1() = default;

// Top bar: the action choice and the page path.
void TForm1::BuildTopBar(QWidget* central) {
  topBar_ = Panel(u"Panel1"_s, central);
  // The position of a caption is the number of its Action: Show casts the action to an index and
  // RG2Click casts the index back. Captions and enumeration must keep the same order.
  actionChoice_ =
      new TRadioGroup(u"Действие : "_s, {u"Копия"_s, u"Перенос"_s, u"Удаление"_s}, topBar_);
  actionChoice_->setObjectName(u"RG2"_s);
  SetFixedWidthAtLeast(actionChoice_, kChoiceWidth);
  // Without this the group would not paint its own background, and the Window colour that
  // PaintActionChoice sets for a deletion would not be seen.
  actionChoice_->setAutoFillBackground(true);
  pagePathFrame_ = GroupBox(u"GroupBox3"_s, QString(), topBar_);
  pagePathEdit_ = new QLineEdit(pagePathFrame_);
  pagePathEdit_->setObjectName(u"Edit1"_s);
  pagePathEdit_->setReadOnly(true);
  pagePathEdit_->setAcceptDrops(false);
  QPalette pathColours = pagePathEdit_->palette();
  pathColours.setColor(QPalette::Base, Qt::blue);
  pathColours.setColor(QPalette::Text, Qt::white);
  pagePathEdit_->setPalette(pathColours);
  auto* pathLayout = new QHBoxLayout(pagePathFrame_);
  pathLayout->setContentsMargins(4, 4, 4, 4);
  pathLayout->addWidget(pagePathEdit_);
  auto* topLayout = new QHBoxLayout(topBar_);
  topLayout->setContentsMargins(2, 2, 2, 2);
  topLayout->addWidget(actionChoice_);
  topLayout->addWidget(pagePathFrame_, 1);
  // Called after both children are in the layout, since the height is measured from what the bar
  // holds at this moment.
  SetHeightAtLeast(topBar_, kTopBarHeight);
  central->layout()->addWidget(topBar_);
}

// Page 0: the file info list beside the file list.
void TForm1::BuildFilesTab() {
  auto* files = new QWidget(tabs_);
  fileInfoFrame_ = GroupBox(u"GroupBox1"_s, u"Длина (кб), N строки :"_s, files);
  // The model keeps a reference to the vector in the controller's state and makes no copy. It goes
  // on with its old number of rows until Show calls Refresh.
  fileInfoModel_ =
      new StateListModel(controller_.State().fileInfo, StateListModel::Shown::kAsWritten, this);
  fileInfoView_ = ListBox(QString::fromLatin1(kFileInfoView), fileInfoModel_, fileInfoFrame_);
  (new QVBoxLayout(fileInfoFrame_))->addWidget(fileInfoView_);
  // This is only the starting width. FitInfoColumn replaces it once the column is visible and its
  // rows can be measured, using the same lower bound.
  fileInfoFrame_->setFixedWidth(std::max(kColumnWidth, fileInfoFrame_->minimumSizeHint().width()));
  fileListFrame_ =
      GroupBox(u"GroupBox2"_s, u"Список файлов (для данной HTML-страницы) : "_s, files);
  fileListModel_ =
      new StateListModel(controller_.State().fileList, StateListModel::Shown::kAsPath, this);
  fileListView_ = ListBox(QString::fromLatin1(kFileListView), fileListModel_, fileListFrame_);
  fileListView_->setContextMenuPolicy(Qt::CustomContextMenu);
  // An entry drags out as its file, to a file manager or another program.
  fileListModel_->DragAsFiles([this](std::size_t row) { return EntryUrl(row); });
  fileListView_->setDragEnabled(true);
  // The list gives files away but takes no drops itself, so its entries cannot be rearranged by
  // dragging.
  fileListView_->setDragDropMode(QAbstractItemView::DragOnly);
  fileListView_->setDefaultDropAction(Qt::CopyAction);
  // Two filters are needed because the events arrive at different objects: keys and changes of
  // focus reach the list, while mouse buttons reach its viewport. The filter tells them apart by
  // the watched object.
  fileListView_->installEventFilter(this);
  fileListView_->viewport()->installEventFilter(this);
  (new QVBoxLayout(fileListFrame_))->addWidget(fileListView_);
  auto* filesLayout = new QHBoxLayout(files);
  filesLayout->setContentsMargins(0, 0, 0, 0);
  filesLayout->addWidget(fileInfoFrame_);
  filesLayout->addWidget(fileListFrame_, 1);
  tabs_->addTab(files, u"Список файлов"_s);
  connect(fileInfoView_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &TForm1::ListBox1Click);
  connect(fileListView_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &TForm1::ListBox2Click);
}

// Page 1: the charset choice above the page text.
void TForm1::BuildTextTab() {
  auto* text = new QWidget(tabs_);
  charsetBar_ = Panel(u"Panel4"_s, text);
  // Unlike the actions, these two captions are not matched to the enumeration by a cast:
  // CharsetIndex and CharsetFromIndex translate in the two directions, and a change of the order
  // here has to be made in them too.
  charsetChoice_ = new TRadioGroup(u"Кодировка : "_s, {u"Windows"_s, u"KOI8-r"_s}, charsetBar_);
  charsetChoice_->setObjectName(u"RadioGroup1"_s);
  SetFixedWidthAtLeast(charsetChoice_, kChoiceWidth);
  charsetFiller_ = GroupBox(u"GroupBox4"_s, QString(), charsetBar_);
  auto* charsetLayout = new QHBoxLayout(charsetBar_);
  charsetLayout->setContentsMargins(2, 2, 2, 2);
  charsetLayout->addWidget(charsetChoice_);
  charsetLayout->addWidget(charsetFiller_, 1);
  SetHeightAtLeast(charsetBar_, kCharsetBarHeight);
  pageTextPanel_ = Panel(u"Panel3"_s, text);
  pageTextView_ = new MemoView(QString::fromLatin1(kPageTextView), pageTextPanel_);
  auto* pageTextLayout = new QVBoxLayout(pageTextPanel_);
  pageTextLayout->setContentsMargins(0, 0, 0, 0);
  pageTextLayout->addWidget(pageTextView_);
  auto* textLayout = new QVBoxLayout(text);
  textLayout->setContentsMargins(0, 0, 0, 0);
  textLayout->setSpacing(0);
  textLayout->addWidget(charsetBar_);
  textLayout->addWidget(pageTextPanel_, 1);
  tabs_->addTab(text, u"Текст HTML-страницы"_s);
}

// Page 2: the links above the links to pages.
void TForm1::BuildLinksTab() {
  auto* links = new QWidget(tabs_);
  linksView_ = new MemoView(u"Memo2"_s, links);
  pageLinksFrame_ = GroupBox(u"GroupBox7"_s, u"Только HTM (HTML) : "_s, links);
  pageLinksFrame_->setFixedHeight(115);
  pageLinksView_ = new MemoView(u"Memo3"_s, pageLinksFrame_);
  (new QVBoxLayout(pageLinksFrame_))->addWidget(pageLinksView_);
  auto* linksLayout = new QVBoxLayout(links);
  linksLayout->setContentsMargins(0, 0, 0, 0);
  linksLayout->addWidget(linksView_, 1);
  linksLayout->addWidget(pageLinksFrame_);
  tabs_->addTab(links, u"Список Ссылок"_s);
}

// Page 3: the extension list and the options.
void TForm1::BuildSettingsTab() {
  auto* settings = new QWidget(tabs_);
  extensionsFrame_ = GroupBox(u"GroupBox5"_s, u"Расширения файлов : "_s, settings);
  extensionsEdit_ = new QPlainTextEdit(extensionsFrame_);
  extensionsEdit_->setObjectName(u"Memo4"_s);
  // Otherwise a file dragged onto the edit could be inserted as text and end up among the
  // extensions.
  extensionsEdit_->setAcceptDrops(false);
  extensionsEdit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Extensions are short; a stored list with a line of a million characters must not make the
  // wrapping layout run for minutes.
  extensionsEdit_->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Tab moves on to the next control; Ctrl+Tab types a tab.
  extensionsEdit_->setTabChangesFocus(true);
  // The filter catches Ctrl+Tab for this edit and inserts the tab itself; see ExtensionsKey.
  extensionsEdit_->installEventFilter(this);
  extensionsHint_ = new QLabel(u"Вставьте дополнительно, что нужно"_s, extensionsFrame_);
  extensionsHint_->setObjectName(u"Label3"_s);
  extensionsHint_->setAlignment(Qt::AlignCenter);
  extensionsHint_->setWordWrap(true);
  extensionsHint_->setMinimumHeight(34);
  auto* extLayout = new QVBoxLayout(extensionsFrame_);
  extLayout->addWidget(extensionsEdit_, 1);
  extLayout->addWidget(extensionsHint_);
  extensionsFrame_->setFixedWidth(
      std::max(kColumnWidth, extensionsFrame_->minimumSizeHint().width()));
  optionsPanel_ = Panel(u"Panel5"_s, settings);
  lowerCaseNames_ = new QCheckBox(u"Имена файлов : строчными буквами"_s, optionsPanel_);
  lowerCaseNames_->setObjectName(u"CheckBox1"_s);
  useTrash_ = new QCheckBox(u"Удалять в корзину"_s, optionsPanel_);
  useTrash_->setObjectName(u"CheckBox5"_s);
  dragDropGroup_ = GroupBox(u"GroupBox6"_s, u"Drag and Drop  :  "_s, optionsPanel_);
  dragDropLabel_ =
      new QLabel(u"В случае использования Drag and Drop (перетаскивание)  :"_s, dragDropGroup_);
  dragDropLabel_->setObjectName(u"Label1"_s);
  dragDropLabel_->setWordWrap(true);
  actOnDrop_ =
      new QCheckBox(u"Выполнить действие немедленно (страница+вхождения)"_s, dragDropGroup_);
  actOnDrop_->setObjectName(u"CheckBox2"_s);
  actOnDrop_->setEnabled(false);
  auto* dropLayout = new QVBoxLayout(dragDropGroup_);
  dropLayout->addWidget(dragDropLabel_);
  dropLayout->addWidget(actOnDrop_);
  savedPagesGroup_ =
      GroupBox(u"GroupBox8"_s, u"Страницы, сохранённые браузером :  "_s, optionsPanel_);
  webPaths_ =
      new QCheckBox(u"Пути как в браузере (папки через «/», %20, ?v=, UTF-8)"_s, savedPagesGroup_);
  webPaths_->setObjectName(u"CheckBox3"_s);
  addWebExtensions_ = new QPushButton(
      u"Добавить расширения современных страниц (JS, SVG, WEBP, ...)"_s, savedPagesGroup_);
  addWebExtensions_->setObjectName(u"Button1"_s);
  keepFolders_ = new QCheckBox(u"Копия и перенос сохраняют папки страницы"_s, savedPagesGroup_);
  keepFolders_->setObjectName(u"CheckBox4"_s);
  rewriteCopies_ = new QCheckBox(u"Переписывать ссылки в копии"_s, savedPagesGroup_);
  rewriteCopies_->setObjectName(u"CheckBox6"_s);
  auto* webLayout = new QVBoxLayout(savedPagesGroup_);
  webLayout->addWidget(webPaths_);
  webLayout->addWidget(addWebExtensions_, 0, Qt::AlignLeft);
  webLayout->addWidget(keepFolders_);
  webLayout->addWidget(rewriteCopies_);
  auto* optionsLayout = new QVBoxLayout(optionsPanel_);
  optionsLayout->addWidget(lowerCaseNames_);
  optionsLayout->addWidget(useTrash_);
  optionsLayout->addWidget(dragDropGroup_);
  optionsLayout->addWidget(savedPagesGroup_);
  optionsLayout->addStretch(1);
  auto* settingsLayout = new QHBoxLayout(settings);
  settingsLayout->setContentsMargins(0, 0, 0, 0);
  settingsLayout->addWidget(extensionsFrame_);
  settingsLayout->addWidget(optionsPanel_, 1);
  tabs_->addTab(settings, u"Настройки"_s);
}

// Bottom bar: the hint of the pop-up menu, what the page holds, and at its right what the last
// load found worth telling. Each of the two texts is cut with "…" when the bar is short of room,
// the pop-up hint never; a further section goes beside them in the same layout.
void TForm1::BuildBottomBar(QWidget* central) {
  bottomBar_ = Panel(u"Panel2"_s, central);
  bottomBar_->setFixedHeight(30);
  menuHint_ = new QLabel(u"Правая кнопка мыши - дополнительное меню"_s, bottomBar_);
  menuHint_->setObjectName(u"Label2"_s);
  // The hint is shown only while the file list has the focus: ListBox2Enter shows it and
  // ListBox2Exit hides it.
  menuHint_->hide();
  pageSummary_ = new ElidedLabel(bottomBar_);
  pageSummary_->setObjectName(u"Label5"_s);
  // As wide as its text where there is room.
  pageSummary_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  loadHint_ = new ElidedLabel(bottomBar_);
  loadHint_->setObjectName(u"Label4"_s);
  loadHint_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* bottomLayout = new QHBoxLayout(bottomBar_);
  bottomLayout->setContentsMargins(6, 0, 6, 0);
  bottomLayout->setSpacing(12);
  bottomLayout->addWidget(menuHint_);
  bottomLayout->addWidget(pageSummary_);
  // The stretch gives this label all the room the others leave. As its size policy ignores the
  // width of its text, a long hint is the first to be cut and does not push the summary aside.
  bottomLayout->addWidget(loadHint_, 1);
  central->layout()->addWidget(bottomBar_);
}

// Shown over the whole window while a file is dragged over it; the mouse passes through it.
void TForm1::BuildDropFrame(QWidget* central) {
  // The frame is a child of the central widget but in no layout, because it has to lie over the
  // others. ShowDropFrame gives it its size each time it is shown.
  dropFrame_ = new QLabel(u"Отпустите файл, чтобы открыть страницу"_s, central);
  dropFrame_->setObjectName(u"DropFrame"_s);
  dropFrame_->setAlignment(Qt::AlignCenter);
  dropFrame_->setAttribute(Qt::WA_TransparentForMouseEvents);
  QFont font = dropFrame_->font();
  font.setBold(true);
  dropFrame_->setFont(font);
  const QColor mark = QApplication::palette().color(QPalette::Highlight);
  QColor tint = mark;
  // An alpha of 40 out of 255 leaves about a sixth of the colour, so the window stays readable
  // under the frame. HexArgb writes the alpha first: a highlight of #3daee9 gives the border
  // #3daee9 and the background #283daee9, as 40 is 28 in hexadecimal.
  tint.setAlpha(40);
  dropFrame_->setStyleSheet(u"QLabel { border: 4px dashed %1; background: %2; color: %1; }"_s.arg(
      mark.name(), tint.name(QColor::HexArgb)));
  dropFrame_->hide();
}

// Every control has a name and a description for a screen reader; a control with a caption is
// named by it, the page path's frame and the text views by what they show.
void TForm1::DescribeControls() {
  Describe(topBar_, u"Действие и HTML-страница"_s, u"Выбор действия и путь HTML-страницы"_s);
  Describe(actionChoice_, u"Действие"_s,
           u"Что делать со страницей и её файлами: копия, перенос или удаление"_s);
  // One text for each button of the action choice, in the order of its captions. The loop runs to
  // the number of buttons, so a further action needs a further text here.
  const QString actions[] = {u"Копировать страницу и её файлы"_s,
                             u"Перенести страницу и её файлы"_s, u"Удалить страницу и её файлы"_s};
  for (int i = 0; i < actionChoice_->Count(); ++i) {
    Describe(actionChoice_->Button(i), actionChoice_->Button(i)->text(), actions[i]);
  }
  Describe(pagePathFrame_, u"HTML-страница"_s, u"Путь загруженной HTML-страницы"_s);
  Describe(pagePathEdit_, u"Путь HTML-страницы"_s,
           u"Загруженная HTML-страница; «*» в начале: с ней уже выполнено действие"_s);
  Describe(tabs_, u"Страницы окна"_s,
           u"Список файлов, текст страницы, список ссылок и настройки"_s);
  Describe(fileInfoFrame_, fileInfoFrame_->title(), u"Длина каждого файла и строка ссылки"_s);
  Describe(fileInfoView_, u"Длина (кб), N строки"_s,
           u"Длина файла в килобайтах и номер строки страницы, где он назван"_s);
  Describe(fileListFrame_, fileListFrame_->title(), u"Файлы, которые использует страница"_s);
  Describe(fileListView_, u"Список файлов"_s,
           u"Файлы страницы; Enter — запустить, Delete — удалить из списка, "
           u"клавиша меню — дополнительное меню; файл можно перетащить"_s);
  Describe(charsetBar_, u"Кодировка"_s, u"Кодировка текста страницы"_s);
  Describe(charsetChoice_, u"Кодировка"_s, u"Перекодировать текст страницы"_s);
  for (int i = 0; i < charsetChoice_->Count(); ++i) {
    Describe(charsetChoice_->Button(i), charsetChoice_->Button(i)->text(),
             u"Показать текст страницы в кодировке "_s + charsetChoice_->Button(i)->text());
  }
  Describe(charsetFiller_, u"Кодировка"_s, u"Свободное место панели кодировки"_s);
  Describe(pageTextPanel_, u"Текст HTML-страницы"_s, u"Текст загруженной страницы"_s);
  const struct {
    MemoView* view;
    QString name;
    QString description;
  } memos[] = {
      {pageTextView_, u"Текст HTML-страницы"_s, u"Текст загруженной страницы, только чтение"_s},
      {linksView_, u"Список Ссылок"_s, u"Все ссылки страницы, по одной в строке"_s},
      {pageLinksView_, u"Только HTM (HTML)"_s, u"Ссылки страницы на другие страницы"_s},
  };
  // A memo holds two inner widgets, an editor and a long-line view. All three get the same name
  // and description, so that a reader hears the same words whichever of them it lands on.
  for (const auto& memo : memos) {
    Describe(memo.view, memo.name, memo.description);
    Describe(memo.view->Editor(), memo.name, memo.description);
    Describe(memo.view->LongLines(), memo.name, memo.description);
  }
  Describe(pageLinksFrame_, pageLinksFrame_->title(), u"Ссылки страницы на другие страницы"_s);
  Describe(extensionsFrame_, extensionsFrame_->title(),
           u"Расширения файлов, которые ищутся на странице"_s);
  Describe(extensionsEdit_, u"Расширения файлов"_s,
           u"Одно расширение в строке; Tab — к следующему полю, Ctrl+Tab — знак табуляции"_s);
  Describe(extensionsHint_, extensionsHint_->text(), u"Подсказка к списку расширений"_s);
  Describe(optionsPanel_, u"Настройки"_s, u"Настройки действий"_s);
  const struct {
    QAbstractButton* button;
    QString description;
  } options[] = {
      {lowerCaseNames_, u"Копии и перенесённые файлы получают имена строчными буквами"_s},
      {useTrash_, u"Удалённые файлы уходят в корзину, а не стираются"_s},
      {actOnDrop_, u"Перетащенная страница сразу копируется, переносится или удаляется"_s},
      {webPaths_, u"Читать ссылки страницы так, как их читает браузер"_s},
      {addWebExtensions_, u"Добавляет в список расширения файлов современных страниц"_s},
      {keepFolders_, u"Файлы копии лежат в тех же папках относительно страницы"_s},
      {rewriteCopies_, u"Ссылки скопированной страницы ведут к скопированным файлам"_s},
  };
  for (const auto& option : options) {
    Describe(option.button, option.button->text(), option.description);
  }
  // The caption has spaces after its colon, which serve the look of the group box only; they are
  // trimmed from the spoken name.
  Describe(dragDropGroup_, dragDropGroup_->title().trimmed(),
           u"Что делать со страницей, перетащенной в окно"_s);
  Describe(dragDropLabel_, dragDropLabel_->text(), u"Пояснение к перетаскиванию"_s);
  Describe(savedPagesGroup_, savedPagesGroup_->title().trimmed(),
           u"Настройки для страниц, сохранённых браузером"_s);
  Describe(bottomBar_, u"Строка состояния"_s, u"Что содержит страница и что нашла загрузка"_s);
  Describe(menuHint_, menuHint_->text(), u"Подсказка к списку файлов"_s);
  Describe(pageSummary_, u"Сводка страницы"_s,
           u"Файлов, нет на диске, общий размер и отмеченные «*»"_s);
  Describe(loadHint_, u"Подсказка загрузки"_s, u"Что последняя загрузка сочла нужным сказать"_s);
  Describe(dropFrame_, dropFrame_->text(), u"Показывается, пока файл тянут над окном"_s);
  Describe(menuBar(), u"Главное меню"_s, u"Меню «Файл» и «?»"_s);
  // The menu and its action are both named N1, and the type asked for picks the menu. It exists
  // only after BuildMenus has run.
  if (auto* file = menuBar()->findChild<QMenu*>(u"N1"_s)) {
    Describe(file, u"Файл"_s,
             u"Открыть и обновить страницу, проверить папку, действия с ней, очистка"_s);
  }
  Describe(fileListMenu_, u"Дополнительное меню"_s, u"Действия с выбранным файлом списка"_s);
}

// The column of sizes and lines is as wide as the widest entry it has shown since the entries
// changed, within the design's width (or its caption's) and a third of the window.
void TForm1::FitInfoColumn() {
  // While another tab is in front or the window is not shown yet, the viewport has no settled size
  // to measure. The column is fitted later, when the tab changes or the window is shown.
  if (!fileInfoFrame_->isVisible()) {
    return;
  }
  // The widest row is only ever raised between two changes of the entries, so the column does not
  // jump back and forth while the user scrolls past long and short rows.
  infoWidest_ = std::max(infoWidest_, WidestRowInView(fileInfoView_));
  const int least = std::max(kColumnWidth, fileInfoFrame_->minimumSizeHint().width());
  // The upper bound is never below the lower one, as std::clamp requires. At a width of 435 a
  // third is 145, the design's width, so the column has no room to grow unless its caption needs
  // more. At 900 the bound is 300.
  const int most = std::max(least, width() / 3);
  // What the frame takes besides the rows: margins, borders and the scroll bar if it is there.
  // With 40 of it and a widest row of 180 the column becomes 220 wide; with a widest row of 400 in
  // a window of 900 it stops at 300.
  const int around = fileInfoFrame_->width() - fileInfoView_->viewport()->width();
  fileInfoFrame_->setFixedWidth(std::clamp(infoWidest_ + around, least, most));
}

// Most of these signals also fire when the program sets a control, not just when the user does.
// The handlers therefore look at showing_ and pass nothing on to the controller while Show is at
// work.
void TForm1::ConnectOptions() {
  connect(actionChoice_, &TRadioGroup::Click, this, &TForm1::RG2Click);
  connect(charsetChoice_, &TRadioGroup::Click, this, &TForm1::RadioGroup1Click);
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
    if (!showing_) {
      controller_.TabChosen(static_cast<Tab>(index));
    }
    // Done even when Show switches the tab, since the column can only be measured once its tab is
    // in front.
    FitInfoColumn();
  });
  // StateListModel reports a new number of entries as a reset and changed entries of the same
  // number as changed data, so both signals are needed to forget the old widest row. The next
  // FitInfoColumn then measures from nothing.
  const auto entriesChanged = [this] { infoWidest_ = 0; };
  connect(fileInfoModel_, &QAbstractItemModel::modelReset, this, entriesChanged);
  connect(fileInfoModel_, &QAbstractItemModel::dataChanged, this, entriesChanged);
  // Scrolling brings up rows that have not been measured yet, and one of them may be wider than
  // those before.
  connect(fileInfoView_->verticalScrollBar(), &QScrollBar::valueChanged, this,
          &TForm1::FitInfoColumn);
  // The pointer to member names the field of the state that the box stands for, so one method
  // serves all the boxes.
  connect(lowerCaseNames_, &QCheckBox::toggled, this,
          [this](bool on) { OptionEdited(&WindowState::lowerCaseNames, on); });
  connect(useTrash_, &QCheckBox::toggled, this,
          [this](bool on) { OptionEdited(&WindowState::useTrash, on); });
  connect(actOnDrop_, &QCheckBox::toggled, this,
          [this](bool on) { OptionEdited(&WindowState::actOnDrop, on); });
  connect(webPaths_, &QCheckBox::toggled, this,
          [this](bool on) { OptionEdited(&WindowState::webPaths, on); });
  connect(keepFolders_, &QCheckBox::toggled, this,
          [this](bool on) { OptionEdited(&WindowState::keepFolders, on); });
  connect(rewriteCopies_, &QCheckBox::toggled, this,
          [this](bool on) { OptionEdited(&WindowState::rewriteCopies, on); });
  connect(addWebExtensions_, &QPushButton::clicked, this, &TForm1::Button1Click);
}

void TForm1::BuildMenus() {
  QMenuBar* mainMenu = menuBar();
  mainMenu->setObjectName(u"MainMenu1"_s);
  QMenu* file = mainMenu->addMenu(u"&Файл"_s);
  file->setObjectName(u"N1"_s);
  file->menuAction()->setObjectName(u"N1"_s);
  connect(MenuItem(file, u"HTML1"_s, u"&Открыть HTML-страницу"_s, Qt::Key_F4), &QAction::triggered,
          this, &TForm1::HTML1Click);
  connect(MenuItem(file, u"N9"_s, u"О&бновить информацию"_s, QKeySequence(Qt::CTRL | Qt::Key_R)),
          &QAction::triggered, this, &TForm1::N9Click);
  connect(MenuItem(file, u"N13"_s, u"&Проверить папку…"_s), &QAction::triggered, this,
          &TForm1::N13Click);
  file->addSeparator()->setObjectName(u"N2"_s);
  connect(MenuItem(file, u"N3"_s, u"&Действие со страницей и вхождениями"_s, Qt::Key_F5),
          &QAction::triggered, this, &TForm1::N3Click);
  connect(MenuItem(file, u"N4"_s, u"Действия ТОЛЬКО со &страницей"_s), &QAction::triggered, this,
          &TForm1::N4Click);
  connect(MenuItem(file, u"N5"_s, u"Действия ТОЛЬКО с &вхождениями"_s), &QAction::triggered, this,
          &TForm1::N5Click);
  file->addSeparator()->setObjectName(u"N10"_s);
  connect(MenuItem(file, u"N11"_s, u"О&чистить все поля программы"_s), &QAction::triggered, this,
          &TForm1::N11Click);
  // This entry sits on the menu bar itself without a menu below it, so a click triggers it
  // directly.
  QAction* about = mainMenu->addAction(u"&?"_s);
  about->setObjectName(u"N6"_s);
  about->setShortcut(Qt::Key_F1);
  connect(about, &QAction::triggered, this, &TForm1::N6Click);
  // Ctrl+Q closes the window as its close box does: the state is saved, work beside it waits.
  auto* quit = new QAction(this);
  quit->setObjectName(u"Quit"_s);
  quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  // The action is in no menu, and a shortcut works only for an action that belongs to a widget;
  // adding it to the window does that.
  addAction(quit);
  connect(quit, &QAction::triggered, this, &QWidget::close);

  fileListMenu_ = new QMenu(this);
  fileListMenu_->setObjectName(u"PopupMenu1"_s);
  connect(MenuItem(fileListMenu_, u"N7"_s, u"\"&Запустить\""_s), &QAction::triggered, this,
          &TForm1::N7Click);
  connect(MenuItem(fileListMenu_, u"N8"_s, u"&Удалить из Списка"_s), &QAction::triggered, this,
          &TForm1::N8Click);
  connect(MenuItem(fileListMenu_, u"N12"_s, u"&Показать в папке"_s), &QAction::triggered, this,
          &TForm1::N12Click);
  // A scroll area reports this position in the coordinates of its viewport, which is what
  // PopUpFileListMenu expects.
  connect(fileListView_, &QWidget::customContextMenuRequested, this, &TForm1::PopUpFileListMenu);
}

// Brings every control in line with the state. The setters below emit the same signals as a user's
// click, and showing_ keeps the handlers from sending these values back to the controller as
// edits. It must therefore be set before the first setter and cleared after the last, which is the
// change of tab.
void TForm1::Show(const WindowState& state, Tab tab) {
  showing_ = true;
  pagePathEdit_->setText(ToQString(ShownPath(state.pagePath)));
  // The texts, the lists and the summary stay as they are when the controller vouches for them:
  // a question before anything changed does not go through a page of 100,000 entries again.
  const bool sameContents = controller_.ShowsSameContents();
  if (!sameContents) {
    pageTextView_->Show(state.pageText);
    linksView_->Show(state.links);
    pageLinksView_->Show(state.pageLinks);
  }
  // The extension list is the user's to edit: it is filled only when the state has another one
  // than the user left there.
  if (const std::size_t fingerprint = Fingerprint(state.extensions);
      fingerprint != extensionsShown_) {
    extensionsEdit_->setPlainText(MemoText(state.extensions));
    // An unmodified document is how TakeEdits knows that the user has typed nothing since the list
    // was filled in.
    extensionsEdit_->document()->setModified(false);
    extensionsShown_ = fingerprint;
  }
  if (!sameContents) {
    // Refreshed before FitInfoColumn below: the signals of the model reset the widest row, and the
    // new entries are then measured instead of the old ones.
    fileInfoModel_->Refresh();
    fileListModel_->Refresh();
  }
  FitInfoColumn();
  charsetChoice_->SetItemIndex(CharsetIndex(state.charset));
  actionChoice_->SetItemIndex(static_cast<int>(state.action));
  // Called directly, because RG2Click does nothing while the state is being shown.
  PaintActionChoice(state.action);
  lowerCaseNames_->setChecked(state.lowerCaseNames);
  useTrash_->setChecked(state.useTrash);
  actOnDrop_->setChecked(state.actOnDrop);
  webPaths_->setChecked(state.webPaths);
  keepFolders_->setChecked(state.keepFolders);
  rewriteCopies_->setChecked(state.rewriteCopies);
  // Set on each call, outside the test for the same contents, so the hint follows the notes of the
  // state even when the lists and texts are left alone.
  loadHint_->SetHint(ToQString(StatusHint(state.notes)));
  if (!sameContents) {
    pageSummary_->SetHint(ToQString(PageSummaryText(SummarizePage(state))));
  }
  tabs_->setCurrentIndex(static_cast<int>(tab));
  showing_ = false;
}

// Collects what the user has set. The extension list is handed over only if it was edited since it
// was last filled or taken, and otherwise stays unset; the check boxes are reported as they stand.
UserEdits TForm1::TakeEdits() {
  UserEdits edits;
  if (extensionsEdit_->document()->isModified()) {
    edits.extensions = TextLines::FromText(ToProgramText(RawPlainText(extensionsEdit_)));
    extensionsEdit_->document()->setModified(false);
    // Remembering the list just taken keeps the next Show from filling the edit again with the
    // same lines, which would throw away the cursor and the undo history.
    extensionsShown_ = Fingerprint(*edits.extensions);
  }
  edits.lowerCaseNames = lowerCaseNames_->isChecked();
  edits.useTrash = useTrash_->isChecked();
  edits.actOnDrop = actOnDrop_->isChecked();
  edits.webPaths = webPaths_->isChecked();
  edits.keepFolders = keepFolders_->isChecked();
  edits.rewriteCopies = rewriteCopies_->isChecked();
  return edits;
}

void TForm1::OptionEdited(bool WindowState::*option, bool on) {
  if (!showing_) {
    controller_.SetOption(option, on);
  }
}

// Turns the -1 of SelectedRow into an empty optional, so that a caller cannot use it as an index
// by mistake.
std::optional<std::size_t> TForm1::SelectedEntry() const {
  const int row = SelectedRow(fileListView_);
  return row < 0 ? std::nullopt : std::optional<std::size_t>(static_cast<std::size_t>(row));
}

void TForm1::ClearSelection() {
  fileInfoView_->selectionModel()->clear();
  fileListView_->selectionModel()->clear();
}

void TForm1::ShowAboutBox() {
  aboutBox_->ShowModal();
}

void TForm1::RunBeside(const std::function<void()>& work) {
  struct Idle {
    TForm1& form;
    ~Idle() { form.unsetCursor(); }
  } idle{*this};
  RunBesideWindow(work);
}

// The window shows that it is busy while the progress dialog is up.
void TForm1::RunWithProgress(Action action,
                             const std::function<void(ProgressReport& report)>& work) {
  // The destructor gives the window its normal cursor back on every way out, also when an
  // exception of the work is thrown again by the dialog's function.
  struct Idle {
    TForm1& form;
    ~Idle() { form.unsetCursor(); }
  } idle{*this};
  setCursor(Qt::BusyCursor);
  RunWithProgressDialog(action, work, this);
}

void TForm1::RunCheckWithProgress(const std::function<void(ProgressReport& report)>& work) {
  struct Idle {
    TForm1& form;
    ~Idle() { form.unsetCursor(); }
  } idle{*this};
  setCursor(Qt::BusyCursor);
  RunCheckWithProgressDialog(work, this);
}

// The page of the check comes after the four of the form, with the report read-only in it.
void TForm1::ShowCheckReport(const std::string& text) {
  // The page is made for the first report and kept afterwards; later reports only replace its
  // text. It is not brought to the front here.
  if (checkReportView_ == nullptr) {
    checkReportView_ = new QPlainTextEdit(tabs_);
    checkReportView_->setObjectName(u"CheckReport"_s);
    checkReportView_->setReadOnly(true);
    checkReportView_->setAcceptDrops(false);
    checkReportView_->setLineWrapMode(QPlainTextEdit::NoWrap);
    Describe(checkReportView_, u"Проверка"_s,
             u"Отчёт проверки папки: страницы, у которых нет файлов, и итог"_s);
    tabs_->addTab(checkReportView_, u"Проверка"_s);
  }
  checkReportView_->setPlainText(ToQString(text));
}

// Red with white text warns that the action deletes; any other action shows in the palette's
// colours of a button.
void TForm1::PaintActionChoice(Action action) {
  // The colours start from the application's palette and not from the group's own, which may still
  // be red from an earlier choice of deletion. This way the normal colours return as soon as
  // another action is chosen.
  QPalette colours = QApplication::palette(actionChoice_);
  const bool deleting = action == Action::kDelete;
  colours.setColor(QPalette::Window, deleting ? QColor(Qt::red) : colours.color(QPalette::Button));
  colours.setColor(QPalette::WindowText,
                   deleting ? QColor(Qt::white) : colours.color(QPalette::ButtonText));
  actionChoice_->setPalette(colours);
}

// A change of the desktop's colours reaches the bar of the action choice too.
void TForm1::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // The new palette that PaintActionChoice sets goes to the child and is not reported to the
  // window, so this does not call itself again. The test for null covers a change that arrives
  // before the top bar is built.
  if ((event->type() == QEvent::ApplicationPaletteChange ||
       event->type() == QEvent::PaletteChange) &&
      actionChoice_ != nullptr) {
    PaintActionChoice(controller_.State().action);
  }
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // The upper bound of the column is a third of the window, so it has to be worked out again for
  // each new width.
  FitInfoColumn();
}

void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  FitInfoColumn();
}

// The state is saved only once the work beside the window has ended: until then the window stays.
void TForm1::closeEvent(QCloseEvent* event) {
  // A close asked for during work is dropped and not put off: nothing here repeats it once the
  // work has ended.
  if (controller_.Busy()) {
    event->ignore();
    return;
  }
  controller_.FormCloseQuery();
  event->accept();
}

// The dropped files go to the controller in their order; it takes the first unless several
// pages are to be acted on together.
void TForm1::WMDropFiles(const QList<QUrl>& urls) {
  std::vector<DroppedFile> files;
  files.reserve(static_cast<std::size_t>(urls.size()));
  for (const QUrl& url : urls) {
    // A URL that is not a local file gives an empty string here. It still gets its element, so the
    // files keep the number and order of the URLs.
    const QString local = url.toLocalFile();
    files.push_back(
        DroppedFile{ProgramPathFromQString(local), ToProgramText(UnusableNameText(local))});
  }
  controller_.DropFiles(files);
}

void TForm1::RadioGroup1Click() {
  if (!showing_) {
    controller_.ChangeCharset(CharsetFromIndex(charsetChoice_->ItemIndex()));
  }
}

void TForm1::RG2Click() {
  if (!showing_) {
    // The index is the number of the action; see the order of the captions in BuildTopBar.
    controller_.ChangeAction(static_cast<Action>(actionChoice_->ItemIndex()));
  }
}

// Selecting a row from here does not call the other list's handler back.
void TForm1::SyncSelection(QListView* from, QListView* to) {
  // Carries the selected row of one list over to the other. Selecting in the second list emits its
  // own signal, and without this flag the two handlers could answer each other.
  if (syncing_) {
    return;
  }
  syncing_ = true;
  const int row = SelectedRow(from);
  // The two lists may differ in length for a while, as they are refreshed one after the other. A
  // row the other list does not have clears its selection instead of pointing past its end.
  if (row >= 0 && row < to->model()->rowCount()) {
    const QModelIndex index = to->model()->index(row, 0);
    // Sets the current row along with the selection, so the arrow keys go on from this row when
    // the user moves to the other list.
    to->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    to->scrollTo(index);
  } else {
    to->selectionModel()->clear();
  }
  syncing_ = false;
}

void TForm1::ListBox2Enter() {
  menuHint_->show();
}

void TForm1::ListBox2Exit() {
  menuHint_->hide();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  // Qt asks with ShortcutOverride before it delivers a key that might be a shortcut. Accepting
  // that event makes the key arrive as an ordinary KeyPress, so both types go through the same
  // test.
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool taken = watched == fileListView_     ? FileListKey(key)
                       : watched == extensionsEdit_ ? ExtensionsKey(key)
                                                    : false;
    if (taken) {
      // A key the control takes is no shortcut of the window.
      event->accept();
      // Only the KeyPress acts. The ShortcutOverride before it belongs to the same stroke, and
      // acting on both would remove two entries for one Delete.
      if (event->type() == QEvent::KeyPress) {
        if (watched == fileListView_) {
          RunFileListKey(key);
        } else {
          extensionsEdit_->insertPlainText(u"\t"_s);
        }
      }
      // The control does not see the event any more, so the edit does not also treat the key in
      // its own way.
      return true;
    }
  }
  if (watched == fileListView_) {
    if (event->type() == QEvent::FocusIn) {
      ListBox2Enter();
    } else if (event->type() == QEvent::FocusOut &&
               static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
      // The pop-up menu takes the focus only while it is open.
      ListBox2Exit();
    }
  } else if (watched == fileListView_->viewport()) {
    // The right button opens the pop-up menu on the selected entry; it selects nothing.
    const QEvent::Type type = event->type();
    // The view never sees these presses and so leaves its selection alone. The request for a
    // context menu is an event of its own, which is not held back here and still opens the pop-up
    // menu.
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
         type == QEvent::MouseButtonDblClick) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
      if (type == QEvent::MouseButtonPress) {
        // The focus that a press normally brings has to be given by hand, since the press is
        // swallowed below. It also makes the hint of the pop-up menu appear.
        fileListView_->setFocus(Qt::MouseFocusReason);
      }
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// Enter starts the selected file, Delete removes its entry, the Menu key and Shift+F10 open the
// pop-up menu.
bool TForm1::FileListKey(const QKeyEvent* key) {
  // Enter on the numeric keypad carries the keypad modifier, which would otherwise fail the
  // comparison with no modifier. Real modifiers still count: Ctrl+Delete is not taken and goes the
  // usual way.
  const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Delete:
    case Qt::Key_Menu:
      return mods == Qt::NoModifier;
    case Qt::Key_F10:
      return mods == Qt::ShiftModifier;
    default:
      return false;
  }
}

void TForm1::RunFileListKey(const QKeyEvent* key) {
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      N7Click();
      break;
    case Qt::Key_Delete:
      N8Click();
      break;
    // The Menu key and Shift+F10 both end up here. A key added to FileListKey needs its own case
    // above, or it would open the menu as well.
    default: {
      // At the selected entry, or at the list's corner when none is selected.
      const QModelIndex current = fileListView_->currentIndex();
      const QRect row = current.isValid() ? fileListView_->visualRect(current) : QRect();
      PopUpFileListMenu(row.isValid() ? row.bottomLeft() : QPoint(0, 0));
      break;
    }
  }
}

bool TForm1::ExtensionsKey(const QKeyEvent* key) {
  // The modifiers must be Ctrl alone: plain Tab moves the focus on, and Ctrl+Shift+Tab is left to
  // the usual handling.
  return key->key() == Qt::Key_Tab && key->modifiers() == Qt::ControlModifier;
}

void TForm1::PopUpFileListMenu(const QPoint& inViewport) {
  // The menu opens and the call returns at once; the chosen action arrives later through its
  // signal.
  fileListMenu_->popup(fileListView_->viewport()->mapToGlobal(inViewport));
}

// Gives nothing if the controller has no file for the row or if its path has no form on the host.
// StateListModel asks for this twice over: in flags, where an answer makes the row draggable, and
// in mimeData, where it becomes the dragged URL.
std::optional<QUrl> TForm1::EntryUrl(std::size_t row) const {
  const auto file = controller_.EntryFile(row);
  const auto host = file ? hostPathOf_(*file) : std::nullopt;
  if (!host) {
    return std::nullopt;
  }
  return QUrl::fromLocalFile(QString::fromUtf8(host->data(), static_cast<qsizetype>(host->size())));
}

void TForm1::Notify(const std::string& text) {
  SendNotification(windowTitle(), ToQString(text));
}

void TForm1::OpenHostFile(const QString& hostFile) {
  // A relative name is resolved against the current directory of this process.
  const QString absolute = QFileInfo(hostFile).absoluteFilePath();
  controller_.OpenNamedPage(
      DroppedFile{ProgramPathFromQString(absolute), ToProgramText(UnusableNameText(absolute))});
}

void TForm1::BringToFront() {
  // Removes only the minimized state and keeps the others, so a maximized window comes back
  // maximized.
  setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  show();
  raise();
  activateWindow();
}

// A drop is taken as a copy, whatever the source proposes: told "move", a file manager would
// delete the page it dragged. A source that does not offer a copy is refused, and so is every drop
// while work runs beside the window.
bool TForm1::AcceptsDrop(const QDropEvent* event) const {
  const QMimeData* mime = event->mimeData();
  // Of several URLs only the first has to be a local file. A source that offers nothing but a move
  // has no copy bit among its possible actions and is refused.
  return !controller_.Busy() && (event->possibleActions() & Qt::CopyAction) != 0 &&
         mime != nullptr && mime->hasUrls() && !mime->urls().isEmpty() &&
         mime->urls().constFirst().isLocalFile();
}

bool TForm1::TakeAsCopy(QDropEvent* event) {
  if (!AcceptsDrop(event)) {
    event->ignore();
    return false;
  }
  // The action is set explicitly and then accepted. Accepting the proposed action instead would
  // confirm a move whenever the source proposes one.
  event->setDropAction(Qt::CopyAction);
  event->accept();
  return true;
}

// While a file that the window takes is dragged over it, a frame around the window says so.
void TForm1::ShowDropFrame(bool on) {
  if (on) {
    // The window may have been resized since the last drag, so the frame is fitted again to the
    // central widget and raised above the bars and tabs.
    dropFrame_->setGeometry(centralWidget()->rect());
    dropFrame_->raise();
  }
  dropFrame_->setVisible(on);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  ShowDropFrame(TakeAsCopy(event));
}

void TForm1::dragMoveEvent(QDragMoveEvent* event) {
  // Asked again on each move, because work may start or end while the file is still held over the
  // window; the frame follows the answer.
  ShowDropFrame(TakeAsCopy(event));
}

void TForm1::dragLeaveEvent(QDragLeaveEvent* event) {
  ShowDropFrame(false);
  event->accept();
}

void TForm1::dropEvent(QDropEvent* event) {
  ShowDropFrame(false);
  // The test is made once more at the drop itself. After it the URLs are copied into the queued
  // call, since the event and its data do not outlive this handler.
  if (!TakeAsCopy(event)) {
    return;
  }
  // The page is loaded once the drag has ended: its message box must not hold up the program
  // the file came from.
  QMetaObject::invokeMethod(
      this, [this, urls = event->mimeData()->urls()] { WMDropFiles(urls); }, Qt::QueuedConnection);
}

namespace {

// A file handed over while a box or dialog of the window is up, or while work runs beside it,
// waits until the window is free: the command in hand is not cut into.
constexpr int kRetryHandedFileMs = 200;

// Opens the file at once, or tries again every 200 ms for as long as a dialog or menu is open or
// work is running. There is no limit to the tries. The form is the timer's context, so a pending
// try is dropped when the form is destroyed, and the lambda holds its own copy of the name.
void OpenWhenFree(TForm1& form, const QString& hostFile) {
  if (QApplication::activeModalWidget() != nullptr ||
      QApplication::activePopupWidget() != nullptr || form.Controller().Busy()) {
    QTimer::singleShot(kRetryHandedFileMs, &form,
                       [&form, hostFile] { OpenWhenFree(form, hostFile); });
    return;
  }
  form.OpenHostFile(hostFile);
}

}  // namespace

void TakeFilesOfLaterStarts(SingleWindow& single, TForm1& form) {
  // Connected before Listen is called, so that a file handed over right at the start finds its
  // receiver. The window comes to the front even while it is busy; only the opening waits. An
  // empty name comes without a file and does nothing more than raise the window.
  QObject::connect(&single, &SingleWindow::FileHanded, &form, [&form](const QString& hostFile) {
    form.BringToFront();
    if (!hostFile.isEmpty()) {
      OpenWhenFree(form, hostFile);
    }
  });
  single.Listen();
}

}  // namespace tarvolin
