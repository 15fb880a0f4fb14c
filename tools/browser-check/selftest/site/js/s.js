document.documentElement.classList.add('scripted');
window.addEventListener('load', function () {
  var e = new Image();
  e.src = 'img/' + 'e' + '.png';
  document.body.appendChild(e);
});
