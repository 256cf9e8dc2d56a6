// The store's folder in a web page: a folder of emscripten's IDBFS, kept in the browser's
// IndexedDB. It is read back before main() runs, so the game's first frame sees the saved
// progress, and written back after every save and when the page is hidden. Where the browser
// refuses its storage (a private window, no quota, no answer), Module.legworkStoreRefused says why
// and the game runs on a store in memory.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var folder = '/persist';
  var refuse = function (why) { Module['legworkStoreRefused'] = String((why && why.message) || why); };
  Module['legworkStoreRefused'] = '';
  FS.mkdir(folder);
  try {
    if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('the browser has no IndexedDB');
    FS.mount(IDBFS, {}, folder);
  } catch (e) {
    refuse(e);
    return;
  }

  // Writes the folder back; a save made while a write is running is written after it.
  var writing = false, again = false;
  Module['legworkSyncStore'] = function () {
    if (Module['legworkStoreRefused']) return;
    if (writing) { again = true; return; }
    writing = true;
    FS.syncfs(false, function (error) {
      writing = false;
      if (error) err('The store could not be written to the browser\'s storage: ' + ((error && error.message) || error));
      if (again) { again = false; Module['legworkSyncStore'](); }
    });
  };
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') Module['legworkSyncStore']();
  });

  addRunDependency('legwork-store');
  var done = false;
  var finish = function (error) {
    if (done) return;
    done = true;
    if (error) refuse(error);
    removeRunDependency('legwork-store');
  };
  // Some private windows never answer: the game must start anyway.
  var timer = setTimeout(function () { finish('the browser\'s storage did not answer'); }, 4000);
  try {
    FS.syncfs(true, function (error) { clearTimeout(timer); finish(error); });
  } catch (e) {
    clearTimeout(timer);
    finish(e);
  }
});
