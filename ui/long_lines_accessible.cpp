// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The long-line view paints its text itself; a screen reader reads it through this interface:
// the text, line by line, and a caret that the reader may move, which scrolls the view.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QString>

#include <algorithm>
#include <climits>
#include <vector>

#include "platform/qt/desktop.h"
#include "ui/memo_view.h"

namespace tarvolin {
namespace {

int ToInt(qsizetype value) {
  return static_cast<int>(std::min<qsizetype>(value, INT_MAX));
}

class LongLinesAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit LongLinesAccessible(LongLinesView* view)
      : QAccessibleWidget(view, QAccessible::EditableText) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) {
      return static_cast<QAccessibleTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.multiLine = true;
    state.selectableText = true;
    return state;
  }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) {
      return text(0, characterCount());
    }
    return QAccessibleWidget::text(kind);
  }

  // No selection: the view selects nothing.
  void selection(int /*selectionIndex*/, int* startOffset, int* endOffset) const override {
    *startOffset = 0;
    *endOffset = 0;
  }
  int selectionCount() const override { return 0; }
  void addSelection(int /*startOffset*/, int /*endOffset*/) override {}
  void removeSelection(int /*selectionIndex*/) override {}
  void setSelection(int /*selectionIndex*/, int /*startOffset*/, int /*endOffset*/) override {}

  int cursorPosition() const override { return std::min(caret_, characterCount()); }
  void setCursorPosition(int position) override {
    caret_ = std::clamp(position, 0, characterCount());
    scrollToSubstring(caret_, caret_);
    QAccessibleTextCursorEvent event(View(), caret_);
    QAccessible::updateAccessibility(&event);
  }

  // Lines end in '\n' between them, as the page text in the other view.
  QString text(int startOffset, int endOffset) const override {
    const std::vector<int>& starts = Starts();
    startOffset = std::clamp(startOffset, 0, characterCount());
    endOffset = std::clamp(endOffset, startOffset, characterCount());
    QString text;
    for (std::size_t row = RowOf(startOffset); row < Lines().Count(); ++row) {
      const int lineStart = starts[row];
      if (lineStart >= endOffset) {
        break;
      }
      QString line = ToQString(Lines()[row]);
      if (row + 1 < Lines().Count()) {
        line += u'\n';
      }
      const int from = std::max(0, startOffset - lineStart);
      text += line.mid(from, endOffset - lineStart - from);
    }
    return text;
  }

  int characterCount() const override {
    const std::vector<int>& starts = Starts();
    return starts.empty() ? 0 : starts.back();
  }

  QRect characterRect(int offset) const override {
    if (Lines().Count() == 0) {
      return {};
    }
    const std::size_t row = RowOf(offset);
    const QRect cell = View()->CellRect(row, static_cast<std::size_t>(offset - Starts()[row]));
    if (cell.isEmpty()) {
      return {};
    }
    return QRect(View()->viewport()->mapToGlobal(cell.topLeft()), cell.size());
  }

  int offsetAtPoint(const QPoint& point) const override {
    if (Lines().Count() == 0) {
      return -1;
    }
    const auto [row, column] = View()->CellAt(View()->viewport()->mapFromGlobal(point));
    if (row >= Lines().Count()) {
      return -1;
    }
    const std::vector<int>& starts = Starts();
    const int lineEnd = starts[row + 1] - (row + 1 < Lines().Count() ? 1 : 0);
    return std::min(lineEnd,
                    starts[row] + static_cast<int>(std::min<std::size_t>(column, INT_MAX)));
  }

  void scrollToSubstring(int startIndex, int /*endIndex*/) override {
    if (Lines().Count() == 0) {
      return;
    }
    const std::size_t row = RowOf(startIndex);
    View()->ScrollToCell(row, static_cast<std::size_t>(std::max(0, startIndex - Starts()[row])));
  }

  // One run without attributes over the whole text.
  QString attributes(int /*offset*/, int* startOffset, int* endOffset) const override {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
  }

 private:
  LongLinesView* View() const { return static_cast<LongLinesView*>(widget()); }

  const TextLines& Lines() const {
    static const TextLines kNone;
    return View()->Lines() == nullptr ? kNone : *View()->Lines();
  }

  // The offset at which each line starts, and the count of all at the end; made again when the
  // lines changed. A reader asks for them only while it runs.
  const std::vector<int>& Starts() const {
    if (startsOf_ != View()->Generation() || starts_.empty()) {
      starts_.assign(1, 0);
      const TextLines& lines = Lines();
      qsizetype offset = 0;
      for (std::size_t row = 0; row < lines.Count(); ++row) {
        offset += ToQString(lines[row]).size() + (row + 1 < lines.Count() ? 1 : 0);
        starts_.push_back(ToInt(offset));
      }
      startsOf_ = View()->Generation();
    }
    return starts_;
  }

  // The line that holds the offset; the last line for the end of the text.
  std::size_t RowOf(int offset) const {
    const std::vector<int>& starts = Starts();
    const auto after = std::upper_bound(starts.begin(), starts.end() - 1, offset);
    const auto row =
        static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, after - starts.begin() - 1));
    return std::min(row, Lines().Count() == 0 ? 0 : Lines().Count() - 1);
  }

  int caret_ = 0;
  mutable std::vector<int> starts_;
  mutable unsigned startsOf_ = 0;
};

QAccessibleInterface* LongLinesFactory(const QString& className, QObject* object) {
  if (className == QLatin1StringView(LongLinesView::staticMetaObject.className())) {
    if (auto* view = qobject_cast<LongLinesView*>(object)) {
      return new LongLinesAccessible(view);
    }
  }
  return nullptr;
}

}  // namespace

void InstallLongLinesAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(LongLinesFactory);
    return true;
  }();
  (void)installed;
}

}  // namespace tarvolin
