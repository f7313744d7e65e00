// Runs before the game's main(): the command line from the page's address (?args=...), the
// progress folder read back from the browser's IndexedDB, and the page's side of each frame.
(function () {
  var progressDir = '/progress';
  var progressFile = progressDir + '/progress.db';
  var args = new URLSearchParams(location.search).get('args');
  if (args) Module['arguments'] = args.split(' ').filter(function (a) { return a.length > 0; });

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    FS.mkdir(progressDir);
    FS.mount(IDBFS, {}, progressDir);
    addRunDependency('progress');
    FS.syncfs(true, function (err) {
      if (err) console.warn('citystrike: the saved progress could not be read back: ' + err);
      removeRunDependency('progress');
    });
  });

  // One write to IndexedDB at a time; a save during one is written once it is done.
  var syncing = false, again = false;
  function syncProgress() {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn('citystrike: progress not written to the browser\'s storage: ' + err);
      else console.log('citystrike: progress synced');
      if (again) { again = false; syncProgress(); }
    });
  }

  var lastWrite = null, frames = 0, since = 0;
  Module.citystrikeAfterFrame = function () {
    var now = performance.now();
    if (!Module.citystrikeFirstFrame) {
      Module.citystrikeFirstFrame = now;
      since = now;
      console.log('citystrike: first frame at ' + Math.round(now) + ' ms');
      var status = document.getElementById('status');
      if (status) status.style.display = 'none';
    }
    frames += 1;
    if (now - since >= 5000) {
      console.log('citystrike: ' + (frames * 1000 / (now - since)).toFixed(1) + ' frames per second');
      frames = 0;
      since = now;
    }
    // The store writes the file at its save points: a new write time means a save to keep.
    var node = null;
    try { node = FS.lookupPath(progressFile).node; } catch (e) { return; }
    if (node.timestamp !== lastWrite) {
      lastWrite = node.timestamp;
      syncProgress();
    }
  };

  Module.citystrikeStopped = function (why) {
    console.error('citystrike: stopped: ' + why);
    var status = document.getElementById('status');
    if (status) { status.textContent = 'CityStrike stopped: ' + why; status.style.display = ''; }
  };

  function leave() {
    if (Module['_citystrike_save_progress'] && Module.citystrikeFirstFrame) Module['_citystrike_save_progress']();
    syncProgress();
  }
  document.addEventListener('visibilitychange', function () { if (document.visibilityState === 'hidden') leave(); });
  window.addEventListener('pagehide', leave);
})();
