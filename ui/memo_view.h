// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The read-only text views of the window (page text, links, page links).
#pragma once

#include <QAbstractScrollArea>
#include <QPlainTextEdit>
#include <QStackedWidget>

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/window_state.h"
#include "controller/fingerprint.h"

namespace tarvolin {

// A text with a line longer than this is not laid out by QPlainTextEdit: every paint lays out
// the long lines in sight again (a screen of 20,000-character lines costs over 100 ms a scroll
// step), one line of millions takes seconds, and its width overflows Qt's text geometry.
inline constexpr std::size_t kLongLineChars = 10'000;

// Nor is a text this large: QPlainTextEdit takes seconds and a gigabyte to lay out a page of a
// few hundred megabytes, while the light view shows it at once.
inline constexpr std::size_t kLargeTextBytes = std::size_t{16} << 20;

// Draws lines in a fixed-pitch font, only the rows and columns in sight, without wrapping: the
// cost of a paint does not depend on the length of a line. The lines are read where they are.
class LongLinesView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit LongLinesView(QWidget* parent = nullptr);

  // nullptr shows nothing. Call again when the lines changed.
  void SetLines(const TextLines* lines);

  std::size_t LongestLine() const { return longest_; }

  // For the screen reader's text interface. The lines shown, or nullptr; Generation counts their
  // changes.
  const TextLines* Lines() const { return lines_; }
  unsigned Generation() const { return generation_; }
  // The cell of a character (its line, and its column counted in characters), in the viewport's
  // coordinates; empty when it is out of sight.
  QRect CellRect(std::size_t row, std::size_t column) const;
  // The cell under a point of the viewport, as line and column.
  std::pair<std::size_t, std::size_t> CellAt(QPoint point) const;
  // Scrolls so that the cell is in sight.
  void ScrollToCell(std::size_t row, std::size_t column);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void UpdateScrollBars();
  int VisibleRows() const;
  int VisibleColumns() const;

  const TextLines* lines_ = nullptr;
  std::size_t longest_ = 0;
  unsigned generation_ = 0;
};

// The accessible interfaces of the long-line view: installed once, for every such view.
void InstallLongLinesAccessibility();

// Shows TextLines in a read-only QPlainTextEdit with both scroll bars and no wrapping, or in a
// LongLinesView when a line or the whole text is too long for it.
class MemoView : public QStackedWidget {
  Q_OBJECT

 public:
  // name is the object name of the text edit; the long-line view is name + "LongLines".
  explicit MemoView(const QString& name, QWidget* parent = nullptr);

  QPlainTextEdit* Editor() const { return editor_; }
  LongLinesView* LongLines() const { return longLines_; }

  // Shows the memo; does nothing when it is what the view already shows.
  void Show(const TextLines& memo);

 private:
  QPlainTextEdit* editor_;
  LongLinesView* longLines_;
  std::optional<std::size_t> shown_;
};

// The memo's text with '\n' between lines, as Qt text.
QString MemoText(const TextLines& memo);

}  // namespace tarvolin
