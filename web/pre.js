// Runs inside the generated loader, before the program starts.
Module.preRun = Module.preRun || [];
if (typeof Module.preRun === 'function') Module.preRun = [Module.preRun];

if (ENVIRONMENT_IS_NODE) {
  // Under node the program sees the real files (NODERAWFS) and the real
  // environment, like a desktop program.
  Module.preRun.push(function() {
    for (var name in process.env) ENV[name] = process.env[name];
  });
} else if (typeof indexedDB !== 'undefined') {
  // The saves live in a folder on the page's IndexedDB store: loaded before
  // the program starts, written back after each save (one sync at a time,
  // and one more if a save came while it ran).
  Module.persistentFolder = '/persistent';
  Module.preRun.push(function() {
    FS.mkdir(Module.persistentFolder);
    FS.mount(IDBFS, {}, Module.persistentFolder);
    addRunDependency('persistent');
    FS.syncfs(true, function(err) {
      if (err) console.warn('The saved files could not be read: ' + err);
      removeRunDependency('persistent');
    });
  });
  var syncing = false, again = false;
  Module.syncPersistent = function() {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function(err) {
      syncing = false;
      if (err) console.warn('The saved files could not be written: ' + err);
      Module.syncedWrites = (Module.syncedWrites || 0) + 1;
      if (again) {
        again = false;
        Module.syncPersistent();
      }
    });
  };
}
