// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The references of a copied page or style sheet written anew, so that the copy finds what the
// original finds: a copied file at its copy, relative to the copy; a file that was not copied
// where it is; anything else as written.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "analysis/reference_spans.h"

namespace tarvolin {

// What became of a file that a reference names.
struct ReferenceTarget {
  enum class Kind { kMissing, kCopied, kInPlace };
  Kind kind = Kind::kMissing;
  std::string path;  // the copy, or the file where it is
};

using TargetOf = std::function<ReferenceTarget(const std::string& path)>;

struct RewrittenCopy {
  std::string contents;          // the copy's bytes, the original's where nothing changed
  std::size_t rewritten = 0;     // the references written anew, a <base href> among them
  std::size_t copiesMissed = 0;  // the copied files that the copy as it stands would not find
};

// The copy at copyPath of the file whose bytes are contents and whose names are spans. A
// <base href> that would name a folder outside chosenDir in the copy is made to name the copy's
// own folder. The copied files that the unchanged copy would not find are counted either way.
RewrittenCopy RewriteCopy(std::string_view contents, const ReferenceSpans& spans,
                          const std::string& copyPath, const std::string& chosenDir,
                          const TargetOf& targetOf);

// The copied files that the copy at copyPath, as it stands, would not find: what RewriteCopy
// counts, without writing anything anew.
std::size_t CountMissedCopies(const ReferenceSpans& spans, const std::string& copyPath,
                              const TargetOf& targetOf);

}  // namespace tarvolin
