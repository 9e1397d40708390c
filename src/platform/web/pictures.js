// Large SVG pictures drawn by the browser: its renderer rasterises a full-screen picture many times faster than
// SDL_image's nanosvg in wasm. The page's loader has loaded each (Module.twPictures, by path in the program's
// file system) before the program started; here they are drawn at whatever size the game asks, as straight
// (not premultiplied) RGBA like SDL_image's.

// Draws the picture at `path` at w x h into the w * h * 4 bytes at `pixels` in the program's heap; false when
// the page did not load it (the program then uses SDL_image).
Module.twRasterise = function (path, w, h, pixels) {
  var image = Module.twPictures && Module.twPictures[path];
  if (!image || w <= 0 || h <= 0) return false;
  var canvas = typeof OffscreenCanvas !== 'undefined' ? new OffscreenCanvas(w, h) : document.createElement('canvas');
  canvas.width = w;
  canvas.height = h;
  var context = canvas.getContext('2d', { willReadFrequently: true });
  context.drawImage(image, 0, 0, w, h);
  HEAPU8.set(context.getImageData(0, 0, w, h).data, pixels);
  return true;
};
