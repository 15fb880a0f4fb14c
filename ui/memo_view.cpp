// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/memo_view.h"

#include <QFontDatabase>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <climits>
#include <functional>

#include "platform/qt/desktop.h"
#include "ui/list_models.h"

namespace tarvolin {
namespace {

// Shows read-only text in one of two widgets: a plain text editor for ordinary text, and a scroll
// area that paints just the cells in sight for text with a very long line or a large total size.
// MemoView::Show measures the text, picks the widget and empties the other. The painted view keeps
// a pointer to the lines, so they must live as long as they are shown. Its scroll bars count in
// cells, and their values serve painting, hit testing and scrolling alike as the first row and
// column.
constexpr int kMargin = 4;

// Scroll bars and rectangles take int, so a larger count saturates at INT_MAX instead of turning
// negative.
int ClampToInt(std::size_t value) {
  return static_cast<int>(std::min<std::size_t>(value, INT_MAX));
}

}  // namespace

QString MemoText(const TextLines& memo) {
  return ToQString(memo.Joined("\n"));
}

LongLinesView::LongLinesView(QWidget* parent) : QAbstractScrollArea(parent) {
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

// Measures the longest line once here, so that painting and resizing need not scan the text. The
// generation rises even for the same pointer, which lets a reader notice lines that changed in
// place.
void LongLinesView::SetLines(const TextLines* lines) {
  lines_ = lines;
  ++generation_;
  longest_ = 0;
  if (lines_ != nullptr) {
    for (const std::string_view line : *lines_) {
      longest_ = std::max(longest_, line.size());
    }
  }
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  UpdateScrollBars();
  viewport()->update();
}

// Counts whole rows: a height of 100 with a spacing of 16 gives 6, though painting also draws part
// of a seventh. The minimum of 1 keeps the page step usable in a tiny viewport.
int LongLinesView::VisibleRows() const {
  return std::max(1, viewport()->height() / fontMetrics().lineSpacing());
}

int LongLinesView::VisibleColumns() const {
  return std::max(1, (viewport()->width() - kMargin) / fontMetrics().horizontalAdvance(u'M'));
}

// Both bars count in characters: rows down, columns across.
void LongLinesView::UpdateScrollBars() {
  const std::size_t rows = lines_ == nullptr ? 0 : lines_->Count();
  // With 100 rows and 30 visible the range ends at 70, which puts the last row at the bottom.
  verticalScrollBar()->setRange(0, std::max(0, ClampToInt(rows) - VisibleRows()));
  verticalScrollBar()->setPageStep(VisibleRows());
  verticalScrollBar()->setSingleStep(1);
  // The extra column leaves room after the longest line: 200 characters with 80 visible give a
  // maximum of 121, not 120.
  horizontalScrollBar()->setRange(0, std::max(0, ClampToInt(longest_) - VisibleColumns() + 1));
  horizontalScrollBar()->setPageStep(VisibleColumns());
  horizontalScrollBar()->setSingleStep(1);
}

void LongLinesView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

// The deltas are in cells, not pixels, so the viewport is repainted instead of having its pixels
// shifted.
void LongLinesView::scrollContentsBy(int /*dx*/, int /*dy*/) {
  viewport()->update();
}

void LongLinesView::paintEvent(QPaintEvent* /*event*/) {
  if (lines_ == nullptr) {
    return;
  }
  QPainter painter(viewport());
  painter.setPen(palette().color(QPalette::Text));
  const QFontMetrics metrics = fontMetrics();
  const auto firstRow = static_cast<std::size_t>(verticalScrollBar()->value());
  const auto firstColumn = static_cast<std::size_t>(horizontalScrollBar()->value());
  // One column more than fits whole, for the cell cut by the right edge.
  const auto columns = static_cast<std::size_t>(VisibleColumns()) + 1;
  int baseline = metrics.ascent();
  for (std::size_t row = firstRow;
       row < lines_->Count() && baseline - metrics.ascent() < viewport()->height();
       ++row, baseline += metrics.lineSpacing()) {
    const std::string_view line = (*lines_)[row];
    // Skips lines that end left of the view, which also keeps substr from throwing on a start past
    // the end. The loop header still moves the baseline on, so the row stays blank.
    if (firstColumn >= line.size()) {
      continue;
    }
    QString text = ToQString(line.substr(firstColumn, columns));
    // One column per character: tabs and control characters show as spaces.
    for (QChar& c : text) {
      if (c.unicode() < 0x20) {
        c = u' ';
      }
    }
    painter.drawText(kMargin, baseline, text);
  }
}

QRect LongLinesView::CellRect(std::size_t row, std::size_t column) const {
  const auto firstRow = static_cast<std::size_t>(verticalScrollBar()->value());
  const auto firstColumn = static_cast<std::size_t>(horizontalScrollBar()->value());
  // Tested before the subtractions below, which are unsigned and would wrap for a cell above or
  // left of the view.
  if (row < firstRow || column < firstColumn) {
    return {};
  }
  const int width = fontMetrics().horizontalAdvance(u'M');
  const int height = fontMetrics().lineSpacing();
  const QRect cell(kMargin + ClampToInt(column - firstColumn) * width,
                   ClampToInt(row - firstRow) * height, width, height);
  return viewport()->rect().intersects(cell) ? cell : QRect();
}

// The inverse of CellRect: with a cell width of 8 and first column 3, x = 20 gives (20 - 4) / 8 +
// 3 = 5. Points above or left of the text count as the first visible row or column. The result is
// not limited to the text, so callers must check it against the lines.
std::pair<std::size_t, std::size_t> LongLinesView::CellAt(QPoint point) const {
  const int width = fontMetrics().horizontalAdvance(u'M');
  const int height = fontMetrics().lineSpacing();
  return {static_cast<std::size_t>(verticalScrollBar()->value() + std::max(0, point.y()) / height),
          static_cast<std::size_t>(horizontalScrollBar()->value() +
                                   std::max(0, point.x() - kMargin) / width)};
}

void LongLinesView::ScrollToCell(std::size_t row, std::size_t column) {
  QScrollBar* down = verticalScrollBar();
  if (const int r = ClampToInt(row); r < down->value() || r >= down->value() + VisibleRows()) {
    down->setValue(r);
  }
  QScrollBar* across = horizontalScrollBar();
  if (const int c = ClampToInt(column);
      c < across->value() || c >= across->value() + VisibleColumns()) {
    // Puts the column near the middle, so that text on both sides of it shows: column 500 with 80
    // visible scrolls to 460.
    across->setValue(std::max(0, c - VisibleColumns() / 2));
  }
}

MemoView::MemoView(const QString& name, QWidget* parent)
    : QStackedWidget(parent),
      editor_(new QPlainTextEdit(this)),
      longLines_(new LongLinesView(this)) {
  editor_->setObjectName(name);
  editor_->setReadOnly(true);
  editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
  editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  editor_->setAcceptDrops(false);
  longLines_->setObjectName(name + QStringLiteral("LongLines"));
  addWidget(editor_);
  addWidget(longLines_);
  setCurrentWidget(editor_);
}

void MemoView::Show(const TextLines& memo) {
  const std::size_t fingerprint = Fingerprint(memo);
  // The same content leaves the scroll position alone. shown_ is empty before the first call, so
  // even an empty memo gets past this test then.
  if (shown_ == fingerprint) {
    return;
  }
  shown_ = fingerprint;
  std::size_t bytes = 0;
  bool longLine = false;
  for (const std::string_view line : memo) {
    bytes += line.size() + 1;
    longLine = longLine || line.size() > kLongLineChars;
  }
  if (longLine || bytes > kLargeTextBytes) {
    editor_->clear();
    longLines_->SetLines(&memo);
    setCurrentWidget(longLines_);
  } else {
    // The editor holds its own copy of the text, so the hidden view can let go of the caller's
    // lines.
    longLines_->SetLines(nullptr);
    editor_->setPlainText(MemoText(memo));
    setCurrentWidget(editor_);
  }
}

}  // namespace tarvolin
