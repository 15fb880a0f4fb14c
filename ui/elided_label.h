// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A one-line label that cuts a text too long for it with "…" at its end, instead of widening the
// window; its tool tip shows the whole text.
#pragma once

#include <QLabel>

namespace tarvolin {

class ElidedLabel : public QLabel {
  Q_OBJECT

 public:
  explicit ElidedLabel(QWidget* parent = nullptr);

  // Shows text, cut to the label's width, with the whole of it as the tool tip.
  void SetHint(const QString& text);

  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace tarvolin
