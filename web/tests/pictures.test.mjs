// The large pictures the browser draws go straight from its canvas into their textures: what lands in a texture
// is byte for byte what the page would otherwise have read back and handed the program (getImageData's straight
// RGBA), for every picture the page loads, at the sizes a phone asks, drawn ahead (and kept as bytes) or not.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import * as web from './browser.mjs';

const shared = web.sharedBrowser();

// In the page: for each picture at each size, where the texture's bytes differ from the read-back ones. The
// texture is read back through a framebuffer of a WebGL context of the test's own.
const compare = (sizes) => {
  const gl = document.createElement('canvas').getContext('webgl');
  const texture = gl.createTexture();
  gl.bindTexture(gl.TEXTURE_2D, texture);
  const framebuffer = gl.createFramebuffer();
  gl.bindFramebuffer(gl.FRAMEBUFFER, framebuffer);
  const inTexture = (picture, w, h) => {
    if (!twUploadToTexture(gl, picture, w, h)) return null;
    gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, texture, 0);
    const bytes = new Uint8Array(w * h * 4);
    gl.readPixels(0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, bytes);
    return bytes;
  };
  const differences = [];
  const check = (what, picture, w, h) => {
    const read = twDrawCanvas(Module.twPictures[what], w, h, true).getContext('2d').getImageData(0, 0, w, h).data;
    const uploaded = inTexture(picture, w, h);
    if (!uploaded) return differences.push(`${what} at ${w}x${h}: not uploaded`);
    let first = -1, count = 0, seeThrough = 0;
    for (let i = 0; i < read.length; ++i) {
      if (i % 4 === 3 && read[i] < 255) ++seeThrough;
      if (read[i] !== uploaded[i]) {
        if (first < 0) first = i;
        ++count;
      }
    }
    if (count) differences.push(`${what} at ${w}x${h}: ${count} bytes differ, the first at pixel ${first >> 2} ` +
      `(read back ${read.slice(first & ~3, (first & ~3) + 4)}, uploaded ${uploaded.slice(first & ~3, (first & ~3) + 4)})`);
    return seeThrough;
  };
  let seeThrough = 0, pictures = 0;
  for (const path of Object.keys(Module.twPictures)) {
    const image = Module.twPictures[path];
    for (const [w, h] of sizes(image.naturalWidth, image.naturalHeight)) {
      seeThrough += check(path, twDrawCanvas(image, w, h, false), w, h);
      ++pictures;
    }
  }
  // Those drawn ahead while the page was idle, as they are kept (their bytes).
  let ahead = 0;
  for (const key of Object.keys(twDrawnAhead)) {
    const [path, w, h] = key.split('|');
    check(path, twDrawnAhead[key], Number(w), Number(h));
    ++ahead;
  }
  return { differences, pictures, ahead, seeThrough };
};

test('a picture drawn into its texture has the bytes the page would have read back', async () => {
  const page = await web.openPage(shared.browser, web.PHONE);
  await web.loadGame(page, shared.served.url);
  // The start screen's whole frame, then the idle time in which the board's background is drawn ahead.
  await web.waitQuietly(page, 'a picture drawn ahead', 20000, () => Object.keys(twDrawnAhead).length > 0);
  const sizesText = `(w, h) => [[w, h], [Math.ceil(w * 1080 / 720), Math.ceil(h * 1080 / 720)], [1124, Math.ceil(h * 1124 / w)]]`;
  const result = await web.quietly(page, `() => (${compare})(${sizesText})`);
  assert.deepEqual(result.differences, []);
  assert.ok(result.pictures >= 6, `only ${result.pictures} pictures compared`);
  assert.ok(result.ahead >= 1, 'no picture drawn ahead was compared');
  // Some pixels see through (the title logo's edges): the straight, not premultiplied, values are compared too.
  assert.ok(result.seeThrough > 0, 'no picture had see-through pixels');
  assert.deepEqual(await web.errorsOf(page), []);
  await page.close();
});
