// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/about_box.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "tarvolin_version.h"

using namespace Qt::StringLiterals;

namespace tarvolin {
namespace {

// Builds and shows a small modal dialog that tells what the program does, its version and where
// its settings are kept. The constructor lays out labels in a sunken panel above an OK button;
// this helper makes the centred, wrapping notes and gives each an object name, by which the
// constructor later finds three of them again for a screen reader. The settings line starts empty
// and is filled by ShowSettingsFolder, best before ShowModal, which measures and centres the box
// and then blocks until it closes. The picture is painted in code, so it needs no image file.
QLabel* NoteLabel(const QString& name, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  return label;
}

// "Version  1.02  от  15.12.1998,  GPL-3.0-or-later": the version, its release date and the
// licence.
QString VersionText() {
  // The constants are read as Latin-1, one byte per character, so they must hold no Cyrillic or
  // other UTF-8 text; the Russian word comes from a UTF-16 literal instead.
  return u"Version  "_s + QLatin1StringView(kVersion) + u"  от  "_s +
         QLatin1StringView(kReleaseDate) + u",  "_s + QLatin1StringView(kLicence);
}

}  // namespace

QPixmap TAboutBox::ProgramPicture() {
  QPixmap picture(32, 32);
  // A new pixmap has undefined contents, so it is cleared before the painter opens on it.
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  // Two sheets, the one in front a copy of the one behind, and an arrow from one to the other.
  const auto sheet = [&painter](qreal x, qreal y, const QColor& fill) {
    // The outline is 17 wide and 22 high from its top left corner (x, y), with a 5 by 5 corner cut
    // off at the top right. The two lines drawn after it make the fold.
    QPainterPath path;
    path.moveTo(x, y);
    path.lineTo(x + 12, y);
    path.lineTo(x + 17, y + 5);
    path.lineTo(x + 17, y + 22);
    path.lineTo(x, y + 22);
    path.closeSubpath();
    painter.setPen(QPen(QColor(0x20, 0x20, 0x60), 1));
    painter.setBrush(fill);
    painter.drawPath(path);
    painter.drawLine(QPointF(x + 12, y), QPointF(x + 12, y + 5));
    painter.drawLine(QPointF(x + 12, y + 5), QPointF(x + 17, y + 5));
    painter.setPen(QPen(QColor(0x40, 0x40, 0xa0), 1));
    // Three text lines at y + 10, y + 14 and y + 18, all above the lower edge at y + 22.
    for (int row = 0; row < 3; ++row) {
      painter.drawLine(QPointF(x + 3, y + 10 + row * 4), QPointF(x + 14, y + 10 + row * 4));
    }
  };
  // The sheet behind is painted first, so that the second covers it where they overlap. The half
  // coordinates centre the 1-wide pen on whole pixels, which keeps upright and level edges sharp
  // under antialiasing. The front sheet ends at 13.5 + 17 = 30.5 and 8.5 + 22 = 30.5, inside the
  // 32 pixels.
  sheet(1.5, 1.5, QColor(0xff, 0xff, 0xe0));
  sheet(13.5, 8.5, Qt::white);
  painter.setPen(QPen(QColor(0xc0, 0x10, 0x10), 2));
  // The shaft runs to x = 11, past the base of the head at x = 10, so no gap shows between them.
  painter.drawLine(QPointF(4, 27), QPointF(11, 27));
  painter.setBrush(QColor(0xc0, 0x10, 0x10));
  painter.drawPolygon(QPolygonF({QPointF(10, 24), QPointF(14, 27), QPointF(10, 30)}));
  return picture;
}

// Each widget gets a parent, here or through a layout, and Qt deletes it with the box;
// settingsFolder_ only points to its label and does not own it.
TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName(u"AboutBox"_s);
  setWindowTitle(u"Краткая информация"_s);
  setModal(true);

  auto* panel = new QFrame(this);
  panel->setObjectName(u"Panel1"_s);
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel->setLineWidth(2);
  // The fixed width settles where the notes wrap; the height then follows from the text.
  panel->setFixedWidth(329);

  auto* icon = new QLabel(panel);
  icon->setObjectName(u"ProgramIcon"_s);
  icon->setPixmap(ProgramPicture());
  // Stretches the 32 x 32 picture to the label's 65 x 57, so it grows a little more in width than
  // in height.
  icon->setScaledContents(true);
  icon->setFixedSize(65, 57);

  auto* productName = new QLabel(u"Tarvolin"_s, panel);
  productName->setObjectName(u"ProductName"_s);
  QFont nameFont = productName->font();
  nameFont.setBold(true);
  // Relative to the label's own font, so it follows the application's: 9 points become 13.5.
  nameFont.setPointSizeF(nameFont.pointSizeF() * 1.5);
  productName->setFont(nameFont);
  auto* version = new QLabel(VersionText(), panel);
  version->setObjectName(u"Version"_s);
  auto* copyright = new QLabel(u"© Tarvolin developers"_s, panel);
  copyright->setObjectName(u"Copyright"_s);

  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(8, 8, 8, 8);
  grid->setVerticalSpacing(8);
  // The icon spans rows 0 and 1. The name sits at the bottom of its row and the version at the top
  // of the next, which keeps the two lines together beside it.
  grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignLeft | Qt::AlignTop);
  grid->addWidget(productName, 0, 1, Qt::AlignLeft | Qt::AlignBottom);
  grid->addWidget(version, 1, 1, Qt::AlignLeft | Qt::AlignTop);
  grid->addWidget(copyright, 2, 0, 1, 2, Qt::AlignLeft);
  grid->addWidget(NoteLabel(u"Comments"_s,
                            u"Программа считывает текст заданной HTML-странички и все файлы, "
                            u"на которые есть ссылки на страничке."_s,
                            panel),
                  3, 0, 1, 2);
  grid->addWidget(NoteLabel(u"Label1"_s,
                            u"Программа предназначена для работы только с локальными файлами !  "
                            u"То есть, программа копирует, переносит или удаляет только те "
                            u"файлы, которые размещены на Вашем компьютере."_s,
                            panel),
                  4, 0, 1, 2);
  grid->addWidget(NoteLabel(u"Label2"_s,
                            u"При этом рекурсия не поддерживается. То есть, если на заданной "
                            u"страничке есть ссылки на другие странички, то файлы, "
                            u"\"входящие\" в эти другие странички не учитываются."_s,
                            panel),
                  5, 0, 1, 2);
  settingsFolder_ = NoteLabel(u"SettingsFolder"_s, QString(), panel);
  // Lets the user select the folder's path and copy it.
  settingsFolder_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  grid->addWidget(settingsFolder_, 6, 0, 1, 2);
  grid->setColumnStretch(1, 1);
  // For a screen reader: each part named, and what it tells.
  const struct {
    // Dereferenced without a check in the loop below. The findChild lookups give null for an
    // unknown name, so the names there must match those passed to NoteLabel.
    QWidget* widget;
    QString name;
    QString description;
  } parts[] = {
      {icon, u"Значок программы"_s, u"Значок Tarvolin"_s},
      {productName, productName->text(), u"Название программы"_s},
      {version, version->text(), u"Версия и дата выпуска"_s},
      {copyright, copyright->text(), u"Авторские права"_s},
      {panel->findChild<QLabel*>(u"Comments"_s), u"Что делает программа"_s,
       panel->findChild<QLabel*>(u"Comments"_s)->text()},
      {panel->findChild<QLabel*>(u"Label1"_s), u"Только локальные файлы"_s,
       panel->findChild<QLabel*>(u"Label1"_s)->text()},
      {panel->findChild<QLabel*>(u"Label2"_s), u"Без рекурсии"_s,
       panel->findChild<QLabel*>(u"Label2"_s)->text()},
      {settingsFolder_, u"Папка настроек"_s, u"Где хранятся настройки и списки программы"_s},
  };
  for (const auto& part : parts) {
    part.widget->setAccessibleName(part.name);
    part.widget->setAccessibleDescription(part.description);
  }
  // Row 7 is empty and takes any spare height, so the rows above stay together.
  grid->setRowStretch(7, 1);

  auto* ok = new QPushButton(u"OK"_s, this);
  ok->setObjectName(u"OKButton"_s);
  ok->setDefault(true);
  ok->setFixedSize(75, 25);
  // Accepting ends exec() with QDialog::Accepted; closing with Esc gives QDialog::Rejected.
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  ok->setAccessibleName(u"OK"_s);
  ok->setAccessibleDescription(u"Закрыть окно"_s);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->addWidget(panel);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
  // Not resizable: the box is as large as its contents need.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Changes only the visible text; the accessible name and description set by the constructor stay.
void TAboutBox::ShowSettingsFolder(const QString& folder) {
  settingsFolder_->setText(u"Настройки и списки программы хранятся в папке  "_s + folder);
}

int TAboutBox::ShowModal() {
  // The size must be settled before centring, as the settings line may have grown since
  // construction.
  adjustSize();
  if (const QScreen* screen = this->screen()) {
    QRect frame = frameGeometry();
    // The available area leaves out taskbars and the like, where the platform reports them.
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
  return exec();
}

}  // namespace tarvolin
