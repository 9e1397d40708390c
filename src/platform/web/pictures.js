// Large SVG pictures drawn by the browser: its renderer rasterises a full-screen picture many times faster than
// SDL_image's nanosvg in wasm. Each is decoded once, before the first frame, from the packed file; then drawn at
// whatever size the game asks, as straight (not premultiplied) RGBA like SDL_image's.
var twDecodedPictures = {};
var twPicturesPending = 0;

// Decodes every SVG under `root` whose declared size is at least `minArea` pixels.
Module.twDecodePictures = function (root, minArea) {
  var files = [];
  (function walk(folder) {
    FS.readdir(folder).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var path = folder + '/' + name;
      if (FS.isDir(FS.stat(path).mode)) walk(path);
      else if (/\.svg$/.test(name)) files.push(path);
    });
  })(root);
  files.forEach(function (path) {
    var text = FS.readFile(path, { encoding: 'utf8' });
    var size = /<svg\b[^>]*\swidth="([\d.]+)"[^>]*\sheight="([\d.]+)"/.exec(text);
    if (!size || size[1] * size[2] < minArea) return;
    var url = URL.createObjectURL(new Blob([text], { type: 'image/svg+xml' }));
    var image = new Image();
    ++twPicturesPending;
    // Loaded is enough: the picture is rasterised once, at the size drawn (decode() would rasterise it at its
    // declared size first).
    var done = function (loaded) {
      if (loaded) twDecodedPictures[path] = image;
      URL.revokeObjectURL(url);
      --twPicturesPending;
    };
    image.onload = function () { done(true); };
    image.onerror = function () { done(false); };
    image.src = url;
  });
};

Module.twPicturesDecoded = function () {
  return twPicturesPending === 0;
};

// The picture at `path` drawn at w x h into w * h * 4 bytes of the program's heap (the caller frees them), or
// 0 when it was not decoded here.
Module.twRasterise = function (path, w, h) {
  var image = twDecodedPictures[path];
  if (!image || w <= 0 || h <= 0) return 0;
  var canvas = typeof OffscreenCanvas !== 'undefined' ? new OffscreenCanvas(w, h) : document.createElement('canvas');
  canvas.width = w;
  canvas.height = h;
  var context = canvas.getContext('2d', { willReadFrequently: true });
  context.drawImage(image, 0, 0, w, h);
  var pixels = context.getImageData(0, 0, w, h).data;
  var at = _malloc(pixels.length);
  if (at) HEAPU8.set(pixels, at);
  return at;
};
