// What a small child's hands must not set off in the page: scrolling, pull-to-refresh, pinch and
// double-tap zoom, text selection, the long-press menu, dragging the pictures away. And the first
// touch, click or key starts the sound: browsers keep it silent until the page is touched.
(function () {
  'use strict';
  var stop = function (event) { event.preventDefault(); };
  var options = { passive: false };
  document.addEventListener('touchmove', stop, options);
  document.addEventListener('gesturestart', stop, options);   // Safari's pinch
  document.addEventListener('dblclick', stop, options);
  document.addEventListener('contextmenu', stop, options);
  document.addEventListener('selectstart', stop, options);
  document.addEventListener('dragstart', stop, options);
  // A second finger never zooms, whatever the browser thinks of touch-action.
  document.addEventListener('touchstart', function (event) {
    if (event.touches.length > 1) event.preventDefault();
  }, options);

  // Only these events count as the user's gesture; touchstart does not, so the runtime's own
  // resume on it is not enough on phones. Tried at every one until the sound runs.
  function resumeSound() {
    var sdl = window.Module && window.Module['SDL2'];
    var context = sdl && sdl.audioContext;
    if (context && context.state === 'suspended') context.resume().catch(function () {});
  }
  ['pointerup', 'touchend', 'mousedown', 'keydown', 'click'].forEach(function (name) {
    window.addEventListener(name, resumeSound, { capture: true, passive: true });
  });
})();
