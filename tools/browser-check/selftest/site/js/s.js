// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
document.documentElement.classList.add('scripted');
window.addEventListener('load', function () {
  var e = new Image();
  e.src = 'img/' + 'e' + '.png';
  document.body.appendChild(e);
});
