// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/radio_group.h"

#include <QHBoxLayout>

namespace tarvolin {

// Presents a row of radio buttons as one selected index. A button's position in the item list is
// its id in the button group, so reading, selecting and finding a button are id lookups. Click
// reports a newly checked button, except while SetItemIndex holds the flag that the toggle handler
// tests.
TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), buttons_(new QButtonGroup(this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(6, 0, 6, 2);
  for (qsizetype i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items[i], this);
    buttons_->addButton(button, static_cast<int>(i));
    layout->addWidget(button, 1);
  }
  connect(buttons_, &QButtonGroup::idToggled, this, [this](int /*id*/, bool checked) {
    // Changing the selection toggles two buttons, the old one off and the new one on; testing
    // checked makes that one Click.
    if (checked && !setting_) {
      Q_EMIT Click();
    }
  });
}

int TRadioGroup::ItemIndex() const {
  return buttons_->checkedId();
}

void TRadioGroup::SetItemIndex(int index) {
  if (index == ItemIndex()) {
    return;
  }
  setting_ = true;
  if (QAbstractButton* button = buttons_->button(index)) {
    // The toggle signal arrives during this call, while setting_ is still true, so no Click
    // follows.
    button->setChecked(true);
  } else if (QAbstractButton* checked = buttons_->checkedButton()) {
    // An exclusive group keeps one button checked; it lets go of it only while not exclusive.
    buttons_->setExclusive(false);
    checked->setChecked(false);
    buttons_->setExclusive(true);
  }
  setting_ = false;
}

QRadioButton* TRadioGroup::Button(int index) const {
  return qobject_cast<QRadioButton*>(buttons_->button(index));
}

int TRadioGroup::Count() const {
  return static_cast<int>(buttons_->buttons().size());
}

}  // namespace tarvolin
