// What the page tells the program besides SDL's own events: wake-ups of its frame loop, which sleeps while
// nothing moves, and the browser's Back as the game's back key.

// The loop asleep: any input, a resize, the page coming back or the timer the program asked for wakes it.
// Asleep for longer than the longest sound lasts, the sound output is suspended too: SDL's audio callback would
// otherwise mix silence on the main thread many times a second.
var twAsleep = false;
var twSleepTimer = null;
var twSoundTimer = null;
var twSoundSuspended = false;
Module.twSleep = function (seconds) {
  twAsleep = true;
  if (isFinite(seconds)) twSleepTimer = setTimeout(Module.twWake, Math.max(0, seconds * 1000));
  twSoundTimer = setTimeout(function () {
    var context = Module.SDL2 && Module.SDL2.audioContext;
    if (!context || context.state !== 'running') return;
    twSoundSuspended = true;
    context.suspend();
  }, 2000);
};
// True while the loop sleeps (the benches and tests wait for a still screen with it).
Module.twIsAsleep = function () {
  return twAsleep;
};
Module.twWake = function () {
  if (!twAsleep) return;
  twAsleep = false;
  clearTimeout(twSleepTimer);
  clearTimeout(twSoundTimer);
  twSleepTimer = twSoundTimer = null;
  if (twSoundSuspended) {
    twSoundSuspended = false;
    var context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state === 'suspended') context.resume();
  }
  Module._tw_web_wake();
};
['pointerdown', 'pointermove', 'pointerup', 'pointercancel', 'touchstart', 'touchmove', 'touchend', 'touchcancel',
  'mousedown', 'mousemove', 'mouseup', 'wheel', 'keydown', 'keyup', 'focus', 'blur', 'resize'].forEach(function (type) {
  window.addEventListener(type, Module.twWake, { capture: true, passive: true });
});
document.addEventListener('visibilitychange', Module.twWake);

// Back: the page keeps one history entry of its own above the one it was opened at. The browser's Back (or a
// phone's back gesture) leaves that entry, and the program gets the back key: a level goes to its grid, the grid
// to the pack list, the list to the start screen, a popup closes. When nothing took it (the start screen) the
// page goes back once more, out of the game; otherwise the entry is put back for the next Back. The entry is
// added only once the player has touched the page, since browsers skip entries a page added on its own.
var twBackArmed = false;
var twBackFromHistory = false;
function twArmBack() {
  if (twBackArmed || twBackFromHistory) return;
  twBackArmed = true;
  history.pushState({ trottaway: 'game' }, '');
}
['pointerup', 'touchend', 'keydown'].forEach(function (type) {
  window.addEventListener(type, twArmBack, { capture: true, passive: true });
});
window.addEventListener('popstate', function () {
  if (!twBackArmed || !Module.calledRun) return;
  twBackArmed = false;
  twBackFromHistory = true;
  Module._tw_web_back();
});
Module.twBackDone = function (taken) {
  if (!twBackFromHistory) return;
  twBackFromHistory = false;
  if (!taken) history.back();
  else if (!navigator.userActivation || navigator.userActivation.hasBeenActive) twArmBack();
};
