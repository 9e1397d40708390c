// Loads the game: fetches the wasm and the packed data with one progress bar, then starts the program on the
// canvas. The build fills in the file names, sizes and build id below.
'use strict';

(function () {
  const files = [
    { url: '@TW_WASM@', bytes: @TW_WASM_BYTES@, type: 'application/wasm' },
    { url: '@TW_DATA@', bytes: @TW_DATA_BYTES@, type: 'application/octet-stream' },
  ];
  const fill = document.getElementById('fill');
  const status = document.getElementById('status');
  const loading = document.getElementById('loading');
  const canvas = document.getElementById('canvas');

  function showProgress(fraction) {
    const percent = Math.round(Math.min(1, Math.max(0, fraction)) * 100);
    fill.style.width = percent + '%';
    loading.setAttribute('aria-valuenow', String(percent));
  }

  function showFailure(message) {
    loading.classList.add('failed');
    loading.style.display = '';
    status.textContent = message;
  }

  // Every byte received counts towards the bar; a server that sends no length leaves the expected size.
  async function fetchWithProgress(file, received) {
    const response = await fetch(file.url);
    if (!response.ok) throw new Error(file.url + ': ' + response.status + ' ' + response.statusText);
    if (!response.body || !response.body.getReader) return response.arrayBuffer();
    const reader = response.body.getReader();
    const chunks = [];
    let length = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      length += value.length;
      received(value.length);
    }
    const whole = new Uint8Array(length);
    let at = 0;
    for (const chunk of chunks) {
      whole.set(chunk, at);
      at += chunk.length;
    }
    return whole.buffer;
  }

  // Long presses, right clicks and gestures on the page do nothing; the game reads touches from the canvas.
  for (const type of ['contextmenu', 'gesturestart', 'dblclick'])
    document.addEventListener(type, (e) => e.preventDefault(), { passive: false });
  document.addEventListener('touchmove', (e) => e.preventDefault(), { passive: false });

  // The offline copy (sw.js) starts from the two big files this page has just fetched, so a first visit
  // downloads them once; the worker is registered after they are stored and fetches only the rest.
  async function keepOffline(fetched) {
    if (!('serviceWorker' in navigator) || location.protocol === 'file:') return;
    try {
      // A page the worker already serves took its files from the worker's cache; an old build's page must not
      // bring back the cache a new worker has just dropped.
      if (window.caches && !navigator.serviceWorker.controller) {
        const cache = await caches.open('trottaway-@TW_BUILD_ID@');
        await Promise.all(fetched.map(({ file, bytes }) => cache.match(file.url).then((hit) => hit ||
          cache.put(file.url, new Response(bytes, { headers: { 'Content-Type': file.type } })))));
      }
      await navigator.serviceWorker.register('sw.js');
    } catch (e) {
      console.warn('No offline copy: ' + e.message);
    }
  }

  // The large pictures (resources/ paths) load and decode now, while the main thread has nothing else to do;
  // the program waits for them before its first frame and has the browser draw them at the size it needs.
  const pictures = {};
  let picturesPending = 0;
  for (const path of [@TW_PICTURES@]) {
    const image = new Image();
    ++picturesPending;
    const done = (loaded) => {
      if (loaded) pictures['/resources/' + path] = image;
      --picturesPending;
    };
    image.onload = () => done(true);
    image.onerror = () => done(false);
    image.src = 'pictures/' + path;
  }

  const total = files.reduce((sum, f) => sum + f.bytes, 0);
  let received = 0;
  const count = (n) => showProgress((received += n) / total);

  const downloads = files.map((f) => fetchWithProgress(f, count));
  // The wasm compiles while the data is still arriving.
  const compiled = downloads[0].then((bytes) => WebAssembly.compile(bytes));
  Promise.all([...downloads, compiled])
    .then(([wasm, data, wasmModule]) => {
      window.Module = {
        canvas,
        instantiateWasm: (imports, done) => {
          WebAssembly.instantiate(wasmModule, imports).then((instance) => done(instance, wasmModule))
            .catch((e) => showFailure('Cannot start the game (' + e.message + ')'));
          return {};
        },
        getPreloadedPackage: () => data,
        twPictures: pictures,
        twPicturesDecoded: () => picturesPending === 0,
        print: (text) => console.log(text),
        printErr: (text) => console.warn(text),
        // Called by the program once its first frame is on the canvas.
        onFirstFrame: () => {
          window.twFirstFrame = performance.now();
          loading.style.display = 'none';
          window.twOffline = keepOffline([{ file: files[0], bytes: wasm }, { file: files[1], bytes: data }]);
        },
        onAbort: (what) => showFailure('Trottaway stopped: ' + what),
      };
      const script = document.createElement('script');
      script.src = '@TW_JS@';
      script.onerror = () => showFailure('Cannot load ' + script.src);
      document.body.appendChild(script);
    })
    .catch((e) => showFailure('Cannot load the game (' + e.message + ')'));
})();
