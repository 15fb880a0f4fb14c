// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// How the process takes memory from the system.
#pragma once

namespace tarvolin {

// Lets the heap grow in huge pages where the system offers them. Loading a large page builds
// hundreds of thousands of small strings; in pages of 4 KB each new page of them costs a fault,
// and on a virtual machine a fault costs as much as copying the page many times over. Called
// once, at the start of the program, before the heap has grown.
void PrepareHeapForLargeWork();

}  // namespace tarvolin
