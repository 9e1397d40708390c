// Large SVG pictures drawn by the browser: its renderer rasterises a full-screen picture many times faster than
// SDL_image's nanosvg in wasm. The page's loader has loaded each (Module.twPictures, by path in the program's
// file system) before the program started; here they are drawn at whatever size the game asks and go straight
// into the picture's texture (browser_pictures.cpp), or else into the program's memory, as straight (not
// premultiplied) RGBA like SDL_image's.

// The picture drawn at w x h into a canvas of its own; `readBack`: its pixels are to be read back.
function twDrawCanvas(image, w, h, readBack) {
  var canvas = typeof OffscreenCanvas !== 'undefined' ? new OffscreenCanvas(w, h) : document.createElement('canvas');
  canvas.width = w;
  canvas.height = h;
  var context = canvas.getContext('2d', readBack ? { willReadFrequently: true } : undefined);
  context.drawImage(image, 0, 0, w, h);
  return canvas;
}

// Pictures drawn ahead of need, while the page is idle: once one large picture has been drawn at a size, the
// others of its shape (the start screen's background, then the board's) will most likely be asked for at the
// same size, and drawing one is the longest part of opening a level. Each is drawn ahead once, read back to its
// straight RGBA bytes then too (turning a canvas's premultiplied pixels into those is much of the work), and let
// go when taken.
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
    idle(function () { twDrawnAhead[key] = twDrawCanvas(image, w, h, true).getContext('2d').getImageData(0, 0, w, h).data; });
  });
}

// A picture the page has just loaded (the loader calls this) is drawn ahead at each size that a picture of its
// shape has been drawn at.
Module.twPictureLoaded = function () {
  Object.keys(twDrawnOnce).forEach(function (key) {
    var part = key.split('|');
    if (Module.twPictures[part[0]]) twDrawAheadLike(part[0], Number(part[1]), Number(part[2]));
  });
};

// The picture at `path` at w x h: its bytes when drawn ahead, else a canvas it is drawn into now (`readBack`: to
// be read back); null when the page did not load it.
function twPicture(path, w, h, readBack) {
  var image = Module.twPictures && Module.twPictures[path];
  if (!image || w <= 0 || h <= 0) return null;
  var key = path + '|' + w + '|' + h;
  var drawn = twDrawnAhead[key];
  if (drawn) delete twDrawnAhead[key];
  else drawn = twDrawCanvas(image, w, h, readBack);
  twDrawnOnce[key] = true;
  twDrawAheadLike(path, w, h);
  return drawn;
}

// Puts the w x h picture (a canvas, or its straight RGBA bytes) into the texture bound to `gl`'s TEXTURE_2D as
// straight RGBA, upright, its colours as drawn: the bytes getImageData gives. The unpacking state it sets is put
// back. False when the browser refuses.
function twUploadToTexture(gl, picture, w, h) {
  var flip = gl.getParameter(gl.UNPACK_FLIP_Y_WEBGL);
  var premultiply = gl.getParameter(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL);
  var conversion = gl.getParameter(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL);
  gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, false);
  gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
  gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.NONE);
  var done = true;
  try {
    if (ArrayBuffer.isView(picture)) gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, w, h, 0, gl.RGBA, gl.UNSIGNED_BYTE, picture);
    else gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, picture);
  } catch (e) {
    done = false;
  }
  gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, flip);
  gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, premultiply);
  gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, conversion);
  return done;
}

Module.twHasPicture = function (path) { return !!(Module.twPictures && Module.twPictures[path]); };

// Draws the picture at `path` at w x h into the texture bound to `gl` (the program's WebGL context); false when
// the page did not load it.
Module.twUploadPicture = function (gl, path, w, h) {
  var picture = twPicture(path, w, h, false);
  return !!picture && twUploadToTexture(gl, picture, w, h);
};

// Draws the picture at `path` at w x h into the w * h * 4 bytes at `pixels` in the program's heap; false when
// the page did not load it (the program then uses SDL_image).
Module.twRasterise = function (path, w, h, pixels) {
  var picture = twPicture(path, w, h, true);
  if (!picture) return false;
  HEAPU8.set(ArrayBuffer.isView(picture) ? picture : picture.getContext('2d').getImageData(0, 0, w, h).data, pixels);
  return true;
};
