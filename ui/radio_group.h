// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A captioned group of radio buttons with one item index, as the action and charset choices use.
#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QStringList>

namespace tarvolin {

class TRadioGroup : public QGroupBox {
  Q_OBJECT

 public:
  // The items stand side by side, one column each.
  TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);

  // -1 when no item is selected.
  int ItemIndex() const;
  // Selects the item (-1 or out of range: none) without emitting Click.
  void SetItemIndex(int index);

  QRadioButton* Button(int index) const;
  int Count() const;

 Q_SIGNALS:
  // The user selected another item.
  void Click();

 private:
  QButtonGroup* buttons_;
  bool setting_ = false;
};

}  // namespace tarvolin
