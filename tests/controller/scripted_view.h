// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A window view for the controller's tests: it records what it was asked to show in the log it
// shares with the scripted desktop, hands over the edits and the selection the test scripted, and
// runs the work "beside the window" on the calling thread.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "controller/window_view.h"

namespace tarvolin::testing {

class ScriptedView : public WindowView {
 public:
  // Where "show <tab> <page path> <entries>", "clear selection", "drops on|off", "about",
  // "beside", "progress <action>", "check progress", "check report" and "notify <text>" go, in
  // order with the desktop's entries.
  std::vector<std::string>* log = nullptr;

  // What TakeEdits answers: the check boxes follow the state shown, as the window's do, until the
  // test ticks them; a scripted extension list is handed over once.
  UserEdits edits;
  std::optional<std::size_t> selected;

  // The progress the work reported, and the report after which the user asks it to stop (never
  // when unset).
  std::vector<ActionProgress> reported;
  std::optional<std::size_t> stopAfterReports;
  // Runs inside the work beside the window, as a click that reaches the window meanwhile would.
  std::function<void()> duringWork;

  std::vector<std::string> checkReports;  // the texts the page of the check showed, in order
  WindowState shown;                      // the state as it was last shown
  Tab shownTab = Tab::kFiles;
  // Asked at every Show whether the controller vouches that the texts, lists and results are
  // those shown last time; what it answered goes into vouches, and a vouch for contents that
  // differ from those last shown is counted in falseVouches.
  std::function<bool()> sameContents;
  std::vector<bool> vouches;
  int falseVouches = 0;
  std::optional<bool> acceptsDrops;
  bool active = true;  // what IsActiveWindow answers

  void Show(const WindowState& state, Tab tab) override {
    if (sameContents) {
      const bool vouched = sameContents();
      vouches.push_back(vouched);
      if (vouched && !ShowsSameContents(state)) {
        ++falseVouches;
      }
    }
    shown = state;
    shownTab = tab;
    edits.lowerCaseNames = state.lowerCaseNames;
    edits.useTrash = state.useTrash;
    edits.actOnDrop = state.actOnDrop;
    edits.webPaths = state.webPaths;
    edits.keepFolders = state.keepFolders;
    edits.rewriteCopies = state.rewriteCopies;
    Log("show " + std::to_string(static_cast<int>(tab)) + " " + state.pagePath + " " +
        std::to_string(state.fileList.size()));
  }

  UserEdits TakeEdits() override {
    UserEdits taken = edits;
    edits.extensions.reset();
    return taken;
  }

  std::optional<std::size_t> SelectedEntry() const override { return selected; }

  void ClearSelection() override {
    selected.reset();
    Log("clear selection");
  }

  void AcceptDrops(bool on) override {
    acceptsDrops = on;
    Log(on ? "drops on" : "drops off");
  }

  void ShowAboutBox() override { Log("about"); }

  bool IsActiveWindow() const override { return active; }
  void Notify(const std::string& text) override { Log("notify " + text); }

  void RunBeside(const std::function<void()>& work) override {
    Log("beside");
    if (duringWork) {
      duringWork();
    }
    work();
  }

  void RunWithProgress(Action action,
                       const std::function<void(ProgressReport& report)>& work) override {
    Log("progress " + std::to_string(static_cast<int>(action)));
    if (duringWork) {
      duringWork();
    }
    Report report(*this);
    work(report);
  }

  void RunCheckWithProgress(const std::function<void(ProgressReport& report)>& work) override {
    Log("check progress");
    if (duringWork) {
      duringWork();
    }
    Report report(*this);
    work(report);
  }

  void ShowCheckReport(const std::string& text) override {
    checkReports.push_back(text);
    Log("check report");
  }

 private:
  bool ShowsSameContents(const WindowState& state) const {
    return state.pagePath == shown.pagePath && state.pageText == shown.pageText &&
           state.links == shown.links && state.pageLinks == shown.pageLinks &&
           state.fileList == shown.fileList && state.fileInfo == shown.fileInfo &&
           state.fileFacts == shown.fileFacts;
  }

  class Report : public ProgressReport {
   public:
    explicit Report(ScriptedView& view) : view_(view) {}
    void Show(const ActionProgress& progress) override { view_.reported.push_back(progress); }
    bool StopAsked() const override {
      return view_.stopAfterReports && view_.reported.size() >= *view_.stopAfterReports;
    }

   private:
    ScriptedView& view_;
  };

  void Log(const std::string& entry) {
    if (log != nullptr) {
      log->push_back(entry);
    }
  }
};

}  // namespace tarvolin::testing
