// Linked before the game's own code (--pre-js): the data folder /data (progress store, analytics,
// log) lives in the browser's IndexedDB. It is loaded before main() runs and saved whole after
// every committed write of the progress store (Module.skyhandSaveData), every few seconds while
// the game runs, and when the page is hidden. Saves never overlap: one asked for during another
// runs after it. Module.skyhandSavesPending() tells a test when everything asked for is saved.
(function() {
  var saving = false;
  var again = false;
  function save() {
    saving = true;
    FS.syncfs(false, function(error) {
      saving = false;
      if (error)
        console.error('skyhand: the progress could not be saved in this browser: ' + error);
      if (again) {
        again = false;
        save();
      }
    });
  }
  Module['skyhandSaveData'] = function() {
    if (saving)
      again = true;
    else
      save();
  };
  Module['skyhandSavesPending'] = function() { return saving || again; };
  Module['preRun'] = [].concat(Module['preRun'] || [], [function() {
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('data-folder');
    FS.syncfs(true, function(error) {
      if (error)
        console.error('skyhand: the stored progress could not be read: ' + error);
      removeRunDependency('data-folder');
    });
  }]);
  if (typeof document !== 'undefined') {
    setInterval(function() { if (Module['calledRun']) Module['skyhandSaveData'](); }, 5000);
    document.addEventListener('visibilitychange', function() {
      if (document.visibilityState === 'hidden' && Module['calledRun'])
        Module['skyhandSaveData']();
    });
  }
})();
