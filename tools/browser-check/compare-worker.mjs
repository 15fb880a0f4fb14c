// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Decodes two PNG pictures and counts the pixels in which they differ; run by
// check.mjs on a thread of its own.
import { parentPort, workerData } from 'node:worker_threads';
import { PNG } from 'pngjs';

const x = PNG.sync.read(Buffer.from(workerData.a));
const y = PNG.sync.read(Buffer.from(workerData.b));
const w = Math.min(x.width, y.width);
const h = Math.min(x.height, y.height);
const words = (data) => (data.byteOffset % 4 === 0
  ? new Uint32Array(data.buffer, data.byteOffset, data.length / 4)
  : new Uint32Array(Uint8Array.from(data).buffer));
const xa = words(x.data);
const ya = words(y.data);
let differing = 0;
for (let row = 0; row < h; row++) {
  const xr = row * x.width;
  const yr = row * y.width;
  for (let col = 0; col < w; col++) if (xa[xr + col] !== ya[yr + col]) differing++;
}
// Whatever one picture has beyond the other's size differs too.
differing += x.width * x.height + y.width * y.height - 2 * w * h;
parentPort.postMessage({
  equal: differing === 0, differing, width: Math.max(x.width, y.width), height: Math.max(x.height, y.height),
});
