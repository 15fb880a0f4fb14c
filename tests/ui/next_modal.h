// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Answers a modal box or dialog from a test: the act runs once the widget's exec() is up.
#pragma once

#include <QApplication>
#include <QTimer>

#include <functional>

namespace tarvolin::testing {

// Runs act on the next modal widget of type W once its exec() is running.
template <typename W>
void OnNextModal(std::function<void(W*)> act) {
  auto* timer = new QTimer(qApp);
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    if (auto* widget = qobject_cast<W*>(QApplication::activeModalWidget());
        widget != nullptr && widget->isVisible()) {
      timer->stop();
      timer->deleteLater();
      act(widget);
    }
  });
  timer->start();
}

}  // namespace tarvolin::testing
