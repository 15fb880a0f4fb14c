// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/list_models.h"

#include <QMimeData>

#include <functional>
#include <string_view>

#include "platform/host_path.h"
#include "platform/qt/desktop.h"

namespace tarvolin {

StateListModel::StateListModel(const std::vector<std::string>& entries, Shown shown,
                               QObject* parent)
    : QAbstractListModel(parent),
      entries_(entries),
      shown_(shown),
      rows_(static_cast<int>(entries.size())),
      fingerprint_(Fingerprint(entries)) {}

int StateListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

QVariant StateListModel::data(const QModelIndex& index, int role) const {
  // The entries may already have changed ahead of Refresh; a row past their end shows nothing.
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rows_ ||
      static_cast<std::size_t>(index.row()) >= entries_.size()) {
    return {};
  }
  // Only the start of an entry is shown: an entry of a million characters (from a damaged state
  // file) would cost a second a paint, and no screen shows more than this anyway.
  const std::string_view entry =
      std::string_view(entries_[static_cast<std::size_t>(index.row())]).substr(0, kShownEntryChars);
  return shown_ == Shown::kAsPath ? ToQString(ShownPath(entry)) : ToQString(entry);
}

Qt::ItemFlags StateListModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractListModel::flags(index);
  if (fileOf_ && index.isValid() && fileOf_(static_cast<std::size_t>(index.row()))) {
    flags |= Qt::ItemIsDragEnabled;
  }
  return flags;
}

QStringList StateListModel::mimeTypes() const {
  return {QStringLiteral("text/uri-list")};
}

QMimeData* StateListModel::mimeData(const QModelIndexList& indexes) const {
  QList<QUrl> urls;
  for (const QModelIndex& index : indexes) {
    if (fileOf_ && index.isValid()) {
      if (const auto url = fileOf_(static_cast<std::size_t>(index.row()))) {
        urls << *url;
      }
    }
  }
  if (urls.isEmpty()) {
    return nullptr;
  }
  auto* mime = new QMimeData;
  mime->setUrls(urls);
  return mime;
}

void StateListModel::Refresh() {
  const std::size_t fingerprint = Fingerprint(entries_);
  const int rows = static_cast<int>(entries_.size());
  if (rows != rows_) {
    beginResetModel();
    rows_ = rows;
    fingerprint_ = fingerprint;
    endResetModel();
  } else if (fingerprint != fingerprint_) {
    fingerprint_ = fingerprint;
    Q_EMIT dataChanged(index(0), index(rows_ - 1), {Qt::DisplayRole});
  }
}

}  // namespace tarvolin
