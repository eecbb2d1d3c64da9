// The browser's back arrow plays as the game's back. On every screen but the main menu an extra
// entry of the page's history catches it: the arrow then comes to the game as the Escape key,
// which presses the screen's own back button, and the entry is laid again, so an exercise is never
// left for the page before it. On the main menu the arrow leaves the page as usual.
(function (exports) {
  'use strict';
  var armed = false;
  var dropping = false;  // our own step back over the entry, not the child's

  function pressEscape() {
    var target = document.getElementById('canvas') || document;
    ['keydown', 'keyup'].forEach(function (type) {
      target.dispatchEvent(new KeyboardEvent(type, { key: 'Escape', code: 'Escape', keyCode: 27, which: 27, bubbles: true }));
    });
  }

  function ours(state) { return !!(state && state.numberPathBack); }

  // Called with the name of each new screen the game shows.
  exports.screen = function (name) {
    armed = name !== 'MainMenu' && name !== 'Startup' && name !== '';
    if (armed && !ours(history.state)) {
      history.pushState({ numberPathBack: true }, '');
    } else if (!armed && ours(history.state)) {
      dropping = true;
      history.back();
    }
  };

  window.addEventListener('popstate', function (event) {
    if (dropping) {
      dropping = false;
      return;
    }
    if (!armed) return;
    history.pushState({ numberPathBack: true }, '');
    pressEscape();
  });
})(window.NumberPathBack = {});
