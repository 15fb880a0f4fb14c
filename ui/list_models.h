// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Item models over the file list and the file info list of the window state: the views read the
// entries where they are, so a list of any length shows at once.
#pragma once

#include <QAbstractListModel>
#include <QUrl>

#include "controller/fingerprint.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarvolin {

class StateListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  enum class Shown {
    kAsWritten,  // the entry as it is
    kAsPath,     // the entry is a program path, shown in the host's form
  };

  StateListModel(const std::vector<std::string>& entries, Shown shown, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  // The file of an entry, for a drag of it; nothing when the entry names no existing file.
  using FileOfRow = std::function<std::optional<QUrl>(std::size_t row)>;
  // From now on a row whose entry names an existing file can be dragged, as that file's URL.
  void DragAsFiles(FileOfRow fileOf) { fileOf_ = std::move(fileOf); }
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  // A file manager that is offered a move would delete the entry's file: a drag copies or links.
  Qt::DropActions supportedDragActions() const override { return Qt::CopyAction | Qt::LinkAction; }

  // The most characters of an entry a row shows.
  static constexpr std::size_t kShownEntryChars = 4096;

  // Brings the rows in line with the entries after they changed: a reset when their number
  // changed, otherwise a change of every row, so that a selection stays where it was.
  void Refresh();

 private:
  const std::vector<std::string>& entries_;
  Shown shown_;
  FileOfRow fileOf_;
  int rows_ = 0;
  std::size_t fingerprint_;
};

}  // namespace tarvolin
