// The data folder on IndexedDB: read into the file system before the program starts, written back after
// each save. Where the browser refuses storage (a private window, storage turned off) the folder stays in
// memory and Module.twStorageProblem says why; the program logs it.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var folder = '/data';
  FS.mkdir(folder);
  try {
    if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('this browser offers no IndexedDB');
    FS.mount(IDBFS, {}, folder);
  } catch (e) {
    Module.twStorageProblem = e.message || String(e);
    return;
  }
  addRunDependency('tw-data');
  FS.syncfs(true, function (error) {
    if (error) {
      Module.twStorageProblem = 'cannot read browser storage: ' + twDescribe(error);
      // What was read is partial at best; the program starts from an empty folder in memory.
      FS.unmount(folder);
    }
    removeRunDependency('tw-data');
  });
});

function twDescribe(error) {
  if (!error) return 'unknown';
  if (error.name || error.message) return [error.name, error.message].filter(Boolean).join(': ');
  return String(error);
}

// One write-back at a time: a save during a write-back is written by one more pass once it ends.
var twPersisting = false;
var twPersistAgain = false;
Module.twPersist = function () {
  if (twPersisting) {
    twPersistAgain = true;
    return;
  }
  twPersisting = true;
  FS.syncfs(false, function (error) {
    twPersisting = false;
    if (error) Module.ccall('tw_web_save_not_kept', null, ['string'], [twDescribe(error)]);
    if (twPersistAgain) {
      twPersistAgain = false;
      Module.twPersist();
    }
  });
};

// True when every save so far has been written back (or has failed); the browser tests wait for it.
Module.twPersistIdle = function () {
  return !twPersisting && !twPersistAgain;
};
