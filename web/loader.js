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

  // The page's own words, before the program (and its wording table) runs, in the game's ten versions.
  const words = {
    en: ['Loading', 'The game could not be loaded. Check the connection and try again.', 'Try again',
      'This browser cannot run the game: it needs WebAssembly.'],
    'zh-Hans': ['正在加载', '游戏无法加载。请检查网络连接后重试。', '重试', '此浏览器无法运行游戏：需要 WebAssembly。'],
    'zh-Hant': ['載入中', '遊戲無法載入。請檢查網路連線後重試。', '重試', '此瀏覽器無法執行遊戲：需要 WebAssembly。'],
    fr: ['Chargement', "Le jeu n'a pas pu être chargé. Vérifiez la connexion et réessayez.", 'Réessayer',
      'Ce navigateur ne peut pas lancer le jeu : il lui faut WebAssembly.'],
    de: ['Wird geladen', 'Das Spiel konnte nicht geladen werden. Prüfe die Verbindung und versuche es erneut.',
      'Erneut versuchen', 'Dieser Browser kann das Spiel nicht ausführen: Es braucht WebAssembly.'],
    ja: ['読み込み中', 'ゲームを読み込めませんでした。接続を確認して、もう一度お試しください。', 'もう一度',
      'このブラウザーではゲームを実行できません。WebAssembly が必要です。'],
    ko: ['불러오는 중', '게임을 불러오지 못했습니다. 연결을 확인하고 다시 시도하세요.', '다시 시도',
      '이 브라우저에서는 게임을 실행할 수 없습니다. WebAssembly가 필요합니다.'],
    pt: ['Carregando', 'Não foi possível carregar o jogo. Verifique a conexão e tente de novo.', 'Tentar de novo',
      'Este navegador não consegue rodar o jogo: ele precisa de WebAssembly.'],
    ru: ['Загрузка', 'Не удалось загрузить игру. Проверьте подключение и попробуйте ещё раз.', 'Повторить',
      'Этот браузер не может запустить игру: нужна поддержка WebAssembly.'],
    es: ['Cargando', 'No se pudo cargar el juego. Comprueba la conexión e inténtalo de nuevo.', 'Reintentar',
      'Este navegador no puede ejecutar el juego: necesita WebAssembly.'],
  };
  // The first of the browser's languages the game has a version of, as the program picks its own.
  function versionOf(tag) {
    const t = tag.toLowerCase();
    if (/^zh-(hant|tw|hk|mo)/.test(t)) return 'zh-Hant';
    if (t.startsWith('zh')) return 'zh-Hans';
    const base = t.split('-')[0];
    return words[base] ? base : null;
  }
  const version = (navigator.languages || [navigator.language || 'en']).map(versionOf).find(Boolean) || 'en';
  const [loadingWord, failedWord, retryWord, noWasmWord] = words[version];
  document.documentElement.lang = version;
  status.textContent = loadingWord;
  const retry = document.getElementById('retry');
  retry.textContent = retryWord;
  retry.addEventListener('click', () => location.reload());

  // The bar shows once the game has taken a second without starting: a quick start goes from the sky straight to
  // the game, and the page spends nothing on drawing a bar meanwhile.
  let shownFraction = 0;
  function showProgress(fraction) {
    shownFraction = fraction;
    if (loading.classList.contains('waiting')) return;
    const percent = Math.round(Math.min(1, Math.max(0, fraction)) * 100);
    fill.style.width = percent + '%';
    loading.setAttribute('aria-valuenow', String(percent));
  }
  const reveal = setTimeout(() => {
    loading.classList.remove('waiting');
    showProgress(shownFraction);
  }, 1000);

  // A failure shows the player one short sentence and a way to try again; what went wrong goes to the console
  // for whoever hosts the game.
  function showFailure(detail, message = failedWord, canRetry = true) {
    console.info('Trottaway did not start: ' + detail);
    clearTimeout(reveal);
    loading.classList.remove('waiting');
    loading.classList.add('failed');
    loading.style.display = '';
    status.textContent = message;
    if (!canRetry) retry.remove();
  }

  // A file's bytes, each received one counted towards the bar. XMLHttpRequest gathers them natively and reports
  // progress a few times a second, so the page's own script does next to nothing while they arrive.
  function download(file, received) {
    return new Promise((ok, fail) => {
      const request = new XMLHttpRequest();
      let counted = 0;
      const countTo = (bytes) => {
        received(bytes - counted);
        counted = bytes;
      };
      request.open('GET', file.url);
      request.responseType = 'arraybuffer';
      request.onprogress = (e) => countTo(e.loaded);
      request.onload = () => {
        if (request.status !== 200 || !request.response) {
          fail(new Error(file.url + ': ' + request.status + ' ' + request.statusText));
          return;
        }
        countTo(Math.max(counted, request.response.byteLength));
        ok(request.response);
      };
      request.onerror = () => fail(new Error(file.url + ': the request failed'));
      request.send();
    });
  }

  // Answers the first XMLHttpRequest opened for `url` with what the promise `bytes` gives, instead of fetching
  // it again; every other request is the browser's own. Only the program's package loader asks for the data.
  // Returns the function that stops answering (when the program's script has run).
  function answerPackageRequest(url, bytes) {
    const wanted = new URL(url, location.href).href;
    const open = XMLHttpRequest.prototype.open;
    const stop = () => { XMLHttpRequest.prototype.open = open; };
    XMLHttpRequest.prototype.open = function (method, asked, ...rest) {
      if (new URL(asked, location.href).href !== wanted) return open.call(this, method, asked, ...rest);
      stop();
      this.send = () => bytes.then((b) => {
        Object.defineProperty(this, 'status', { value: 200 });
        Object.defineProperty(this, 'response', { value: b });
        if (this.onload) this.onload(new ProgressEvent('load'));
      }, () => {
        if (this.onerror) this.onerror(new ProgressEvent('error'));
      });
    };
    return stop;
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
      const uncontrolled = window.caches && !navigator.serviceWorker.controller;
      if (uncontrolled) {
        const cache = await caches.open(cacheName);
        await Promise.all(fetched.map(({ file, bytes }) => cache.match(file.url).then((hit) => hit ||
          cache.put(file.url, new Response(bytes, { headers: { 'Content-Type': file.type } })))));
      }
      await navigator.serviceWorker.register('sw.js');
      // What the program fetched before the worker took over (the title pictures of the player's language)
      // joins the offline copy too; what it fetches later goes through the worker, which keeps it.
      if (uncontrolled) {
        const cache = await caches.open(cacheName);
        keepFetched = (url, bytes, type) => cache.put(url, new Response(bytes, { headers: { 'Content-Type': type } }));
        await Promise.all(fetchedEarly.splice(0).map((f) => keepFetched(...f)));
      }
    } catch (e) {
      console.info('No offline copy: ' + e.message);
    }
  }
  // Each copy of the site keeps its own caches, named by the worker's scope (the site's folder): caches belong
  // to the origin, which two copies in two folders share. sw.js names them the same way.
  const cacheName = 'trottaway ' + new URL('./', location.href).href + ' @TW_BUILD_ID@';
  const fetchedEarly = [];
  let keepFetched = null;
  // Called by the program for each file it fetched beside the package (relative url, bytes, type).
  function programFetched(url, bytes, type) {
    const absolute = new URL(url, location.href).href;
    if (keepFetched) keepFetched(absolute, bytes, type).catch(() => {});
    else fetchedEarly.push([absolute, bytes, type]);
  }

  // The large pictures (resources/ paths), which the program has the browser draw at the sizes it needs. Those
  // of the first screen are fetched now, while the program is still arriving, and every one is decoded once the
  // first frame is shown: each is a document the browser parses on the main thread. Until a picture is in, the
  // program's frames leave it out (Module.twPictureArriving).
  const pictures = {};
  const arriving = new Set();
  const fetchedPictures = {};
  function fetchPicture(path) {
    arriving.add('/resources/' + path);
    fetchedPictures[path] = fetchedPictures[path] || fetch('pictures/' + path)
      .then((response) => (response.ok ? response.blob() : Promise.reject(new Error(response.status))));
    return fetchedPictures[path];
  }
  function loadPictures(paths) {
    for (const path of paths) {
      const done = (image) => {
        if (image) {
          pictures['/resources/' + path] = image;
          // One that arrives once the program runs is drawn ahead like the others of its shape.
          if (window.Module && window.Module.twPictureLoaded) window.Module.twPictureLoaded('/resources/' + path);
        }
        arriving.delete('/resources/' + path);
      };
      fetchPicture(path).then((bytes) => {
        const image = new Image();
        const url = URL.createObjectURL(new Blob([bytes], { type: 'image/svg+xml' }));
        image.onload = () => {
          URL.revokeObjectURL(url);
          done(image);
        };
        image.onerror = () => {
          URL.revokeObjectURL(url);
          done(null);
        };
        image.src = url;
      }, () => done(null));
    }
  }
  [@TW_FIRST_PICTURES@].forEach(fetchPicture);

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    showFailure('no WebAssembly', noWasmWord, false);
    return;
  }

  let logged = [];
  const log = (text) => (logged ? logged.push(text) : console.log(text));

  const total = files.reduce((sum, f) => sum + f.bytes, 0);
  let received = 0;
  const count = (n) => showProgress((received += n) / total);

  const downloads = files.map((f) => download(f, count));
  // The wasm compiles as soon as it is in.
  const compiled = downloads[0].then((bytes) => WebAssembly.compile(bytes));
  let failed = false;
  const cannotLoad = (e) => {
    if (!failed) showFailure('cannot load the game (' + e.message + ')');
    failed = true;
  };
  compiled.catch(cannotLoad);
  // The program's script runs at once, while the wasm and the data are still arriving: its package loader asks
  // for the data through XMLHttpRequest as the script starts, and that one request is answered with the bytes
  // this page is fetching (one download, one progress bar). The program starts once both are in.
  const data = downloads[1];
  data.catch(cannotLoad);
  const stopAnswering = answerPackageRequest('@TW_DATA@', data);
  window.Module = {
    canvas,
    instantiateWasm: (imports, done) => {
      compiled.then((wasmModule) => WebAssembly.instantiate(wasmModule, imports)
        .then((instance) => done(instance, wasmModule))
        .catch((e) => showFailure('cannot start the program (' + e.message + ')')), () => {});
      return {};
    },
    twPictures: pictures,
    twPictureArriving: (path) => arriving.has(path),
    // The game's log is information, not trouble: a normal session leaves the console clean. Lines before
    // the first frame wait for it, so the console does not slow the start.
    print: log,
    printErr: log,
    twFetched: programFetched,
    // Called by the program once its first frame is on the canvas.
    onFirstFrame: () => {
      window.twFirstFrame = performance.now();
      setTimeout(() => {
        logged.forEach((line) => console.log(line));
        logged = null;
      });
      clearTimeout(reveal);
      loading.style.display = 'none';
      loadPictures([...[@TW_FIRST_PICTURES@], ...[@TW_LATER_PICTURES@]]);
      // The sharp tab icon too: the browser parses an SVG icon on the main thread, so it waits for the game.
      const icon = document.createElement('link');
      icon.rel = 'icon';
      icon.type = 'image/svg+xml';
      icon.href = 'icons/scalable.svg';
      document.head.appendChild(icon);
      window.twOffline = Promise.all([downloads[0], data]).then(([wasm, bytes]) =>
        keepOffline([{ file: files[0], bytes: wasm }, { file: files[1], bytes }]));
    },
    onAbort: (what) => showFailure('the program stopped: ' + what),
  };
  const script = document.createElement('script');
  script.src = '@TW_JS@';
  script.onload = stopAnswering;
  script.onerror = () => {
    stopAnswering();
    showFailure('cannot load ' + script.src);
  };
  document.body.appendChild(script);
})();
