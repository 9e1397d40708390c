// Large SVG pictures drawn by the browser: its renderer rasterises a full-screen picture many times faster than
// SDL_image's nanosvg in wasm. The page's loader has loaded each (Module.twPictures, by path in the program's
// file system) before the program started; here they are drawn at whatever size the game asks, as straight
// (not premultiplied) RGBA like SDL_image's.

// The picture drawn at w x h, as straight RGBA bytes.
function twDrawPicture(image, w, h) {
  var canvas = typeof OffscreenCanvas !== 'undefined' ? new OffscreenCanvas(w, h) : document.createElement('canvas');
  canvas.width = w;
  canvas.height = h;
  var context = canvas.getContext('2d', { willReadFrequently: true });
  context.drawImage(image, 0, 0, w, h);
  return context.getImageData(0, 0, w, h).data;
}

// Pictures drawn ahead of need, while the page is idle: once one large picture has been drawn at a size, the
// others of its shape (the start screen's background, then the board's) will most likely be asked for at the
// same size, and drawing one is the longest part of opening a level. Each is drawn ahead once and let go when
// taken.
var twDrawnAhead = {};  // path|w|h -> bytes
var twDrawnOnce = {};  // path|w|h -> true once drawn, ahead or not
function twDrawAheadLike(path, w, h) {
  var pictures = Module.twPictures;
  var shape = pictures[path].naturalWidth / pictures[path].naturalHeight;
  var idle = typeof requestIdleCallback === 'function' ? requestIdleCallback : function (f) { setTimeout(f, 300); };
  Object.keys(pictures).forEach(function (other) {
    var image = pictures[other];
    var key = other + '|' + w + '|' + h;
    if (twDrawnOnce[key] || !image.naturalHeight || Math.abs(image.naturalWidth / image.naturalHeight - shape) > 0.01) return;
    twDrawnOnce[key] = true;
    idle(function () { twDrawnAhead[key] = twDrawPicture(image, w, h); });
  });
}

// Draws the picture at `path` at w x h into the w * h * 4 bytes at `pixels` in the program's heap; false when
// the page did not load it (the program then uses SDL_image).
Module.twRasterise = function (path, w, h, pixels) {
  var image = Module.twPictures && Module.twPictures[path];
  if (!image || w <= 0 || h <= 0) return false;
  var key = path + '|' + w + '|' + h;
  var bytes = twDrawnAhead[key];
  if (bytes) delete twDrawnAhead[key];
  else bytes = twDrawPicture(image, w, h);
  twDrawnOnce[key] = true;
  HEAPU8.set(bytes, pixels);
  twDrawAheadLike(path, w, h);
  return true;
};
