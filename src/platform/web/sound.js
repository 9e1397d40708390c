// Sound starts with the first touch. A phone's browser lets an audio context start only from a touch's end, a
// click or a key (a touch's start is not enough, and SDL's own listener hears only that, once); this resumes
// SDL's context on each of those while it is held, also after the browser suspended it in the background.
['touchend', 'pointerup', 'click', 'keydown'].forEach(function (type) {
  document.addEventListener(type, function () {
    var context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state === 'suspended') context.resume();
  }, { capture: true, passive: true });
});
