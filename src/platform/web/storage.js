// The data folder on IndexedDB: read into the file system before the program starts, written back at once after
// each save. Where the browser refuses storage (a private window, storage turned off) the folder stays in
// memory and Module.twStorageProblem says why; the program logs it.
//
// Tabs of one profile share the stored folder. A write-back re-reads the stored save and, when another tab has
// changed it since this page last read or wrote it, has the program merge it in (as two desktop instances
// merge) and writes the merge: the read, the merge and the writes are one readwrite IndexedDB transaction,
// and the browser runs such transactions on one store one at a time across all tabs, so two write-backs never
// interleave (a Web Lock around it would add a round trip through the browser for nothing).
var twFolder = '/data';
var twSaveFile = twFolder + '/TrottawayData.data';
var twStoreReady = false;
var twKnownSave = null;  // the save's bytes as this page last read them from or wrote them to storage
var twWritten = {};  // path -> the bytes last read from or written to storage

// The database opens as soon as the whole script has run (preInit), while the wasm may still be compiling and
// the data arriving; IDBFS keeps the open database, so the read below, which needs the program's memory and
// waits for preRun, only reads.
Module.preInit = Module.preInit || [];
Module.preInit.push(function () {
  if (typeof indexedDB !== 'undefined' && indexedDB) IDBFS.getDB(twFolder, function () {});
});
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir(twFolder);
  try {
    if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('this browser offers no IndexedDB');
    FS.mount(IDBFS, {}, twFolder);
  } catch (e) {
    Module.twStorageProblem = e.message || String(e);
    return;
  }
  addRunDependency('tw-data');
  FS.syncfs(true, function (error) {
    if (error) {
      Module.twStorageProblem = 'cannot read browser storage: ' + twDescribe(error);
      // What was read is partial at best; the program starts from an empty folder in memory.
      FS.unmount(twFolder);
    } else {
      twStoreReady = true;
      twKnownSave = twReadLocal(twSaveFile);
      twLocalFiles().forEach(function (f) { twWritten[f.path] = FS.readFile(f.path); });
    }
    removeRunDependency('tw-data');
  });
});

function twDescribe(error) {
  if (!error) return 'unknown';
  if (error.name || error.message) return [error.name, error.message].filter(Boolean).join(': ');
  return String(error);
}

function twReadLocal(path) {
  try {
    return FS.readFile(path);
  } catch (e) {
    return null;
  }
}

// The folder's regular files in memory, with their stat.
function twLocalFiles() {
  return FS.readdir(twFolder).filter(function (name) { return name !== '.' && name !== '..'; })
    .map(function (name) { var path = twFolder + '/' + name; return { path: path, stat: FS.stat(path) }; })
    .filter(function (f) { return FS.isFile(f.stat.mode); });
}

function twSameBytes(a, b) {
  if (!a || !b || a.length !== b.length) return false;
  for (var i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
  return true;
}

// One pass, one readwrite transaction: the stored save re-read, the files changed in memory since the last pass
// written, and, when another tab had changed the stored save since this page last read or wrote it, the merge
// written over them. The writes are queued with the read rather than after it, so the pass commits one round
// trip sooner; the transaction commits all of it or none. Entries have the shape IDBFS reads back at a start.
function twWriteBack(done) {
  IDBFS.getDB(twFolder, function (error, db) {
    if (error) return done(error);
    var finished = false;
    var finish = function (e) { if (!finished) { finished = true; done(e); } };
    var written = {};
    var tx;
    try {
      tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
    } catch (e) {
      return finish(e);
    }
    tx.oncomplete = function () {
      for (var path in written) twWritten[path] = written[path];
      if (twSaveFile in written) twKnownSave = written[twSaveFile];
      finish(null);
    };
    tx.onerror = function (event) { event.preventDefault(); };
    tx.onabort = function () { finish(tx.error || new Error('write-back aborted')); };
    var store = tx.objectStore(IDBFS.DB_STORE_NAME);
    var known = twKnownSave;
    var writeChanged = function () {
      twLocalFiles().forEach(function (f) {
        var bytes = FS.readFile(f.path);
        if (twSameBytes(bytes, written[f.path] || twWritten[f.path])) return;
        store.put({ timestamp: f.stat.mtime, mode: f.stat.mode, contents: bytes }, f.path);
        written[f.path] = bytes;
      });
    };
    var guarded = function (step) {
      try {
        step();
      } catch (e) {
        finish(e);
        try { tx.abort(); } catch (ignored) { /* already over */ }
      }
    };
    var read;
    guarded(function () {
      read = store.get(twSaveFile);
      writeChanged();
    });
    if (finished) return;
    read.onsuccess = function () {
      guarded(function () {
        var stored = read.result && read.result.contents;
        if (!stored || twSameBytes(stored, known)) return;
        stored = new Uint8Array(stored);
        var base = known || new Uint8Array(0);
        Module.ccall('tw_web_merge_stored', null, ['array', 'number', 'array', 'number'],
          [stored, stored.length, base, base.length]);
        writeChanged();
      });
    };
  });
}

// One write-back at a time: a save during a write-back is written by one more pass once it ends. Started at
// once: a phone may kill a page moments after the last move.
var twPersisting = false;
var twPersistAgain = false;
Module.twPersist = function () {
  if (!twStoreReady) return;
  if (twPersisting) {
    twPersistAgain = true;
    return;
  }
  twPersisting = true;
  twWriteBack(function (error) {
    twPersisting = false;
    if (error) Module.ccall('tw_web_save_not_kept', null, ['string'], [twDescribe(error)]);
    if (twPersistAgain) {
      twPersistAgain = false;
      Module.twPersist();
    }
  });
};

// Asked once the player has completed a level: storage the browser keeps persistent is not evicted when space
// runs short. Browsers decide on their own (some ask the player, some grant it to installed or bookmarked sites).
Module.twAskToKeep = function () {
  if (typeof navigator === 'undefined' || !navigator.storage || !navigator.storage.persist) return;
  Module.twAskedToKeep = true;
  navigator.storage.persisted()
    .then(function (kept) { return kept || navigator.storage.persist(); })
    .then(function (kept) { Module.twStorageKept = kept; }, function () { Module.twStorageKept = false; });
};

// True when every save so far has been written back (or has failed); the browser tests wait for it.
Module.twPersistIdle = function () {
  return !twPersisting && !twPersistAgain;
};

// A page going to the background or away starts any write-back still owed; a page coming back takes in what
// other tabs stored meanwhile (the pass merges it), so their progress shows from the next screen on.
if (typeof document !== 'undefined') {
  document.addEventListener('visibilitychange', function () {
    if (Module.calledRun) Module.twPersist();
  });
  window.addEventListener('pagehide', function () {
    if (Module.calledRun) Module.twPersist();
  });
}

// The notice that progress is not kept (storage refused, or a write-back failed): owed from the first report,
// shown once, over the start screen, in the player's language, and gone after a few seconds. Touches go
// through it to the game.
var twNoticeOwed = false;
var twNoticeShown = false;
Module.twProgressNotKept = function () {
  twNoticeOwed = true;
};
Module.twOnStartScreen = function () {
  if (!twNoticeOwed || twNoticeShown || typeof document === 'undefined') return;
  twNoticeShown = true;
  var note = document.createElement('div');
  note.id = 'notice';
  note.setAttribute('role', 'status');
  note.textContent = UTF8ToString(Module._tw_web_progress_not_kept());
  document.body.appendChild(note);
  setTimeout(function () { note.remove(); }, 8000);
};
