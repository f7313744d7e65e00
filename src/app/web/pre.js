// Runs before the game's main(): the command line from the page's address (?args=...), the
// progress folder read back from the browser's IndexedDB, and the page's side of each frame.
(function () {
  var progressDir = '/progress';
  var progressFile = progressDir + '/progress.db';
  var args = new URLSearchParams(location.search).get('args');
  if (args) Module['arguments'] = args.split(' ').filter(function (a) { return a.length > 0; });

  // The game's log is information; what it says went wrong is a warning, a stop an error, so
  // that the console's own filters tell them apart.
  Module['print'] = function (text) { console.info(text); };
  Module['printErr'] = function (text) {
    if (/^(error|citystrike: stopped)/.test(text)) console.error(text);
    else if (/^log: /.test(text) && !/\b(error|failed|cannot|missing|damaged)\b/i.test(text)) console.info(text);
    else console.warn(text);
  };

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
      else console.info('citystrike: progress synced');
      if (again) { again = false; syncProgress(); }
    });
  }

  var lastWrite = null, frames = 0, since = 0;
  Module.citystrikeAfterFrame = function () {
    var now = performance.now();
    if (!Module.citystrikeFirstFrame) {
      Module.citystrikeFirstFrame = now;
      since = now;
      console.info('citystrike: first frame at ' + Math.round(now) + ' ms');
      var loading = document.getElementById('loading');
      if (loading) loading.style.display = 'none';
    }
    frames += 1;
    if (now - since >= 5000) {
      console.info('citystrike: ' + (frames * 1000 / (now - since)).toFixed(1) + ' frames per second');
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
    if (window.citystrikeShow) window.citystrikeShow('CityStrike stopped: ' + why, true);
  };
  Module['onAbort'] = function (what) {
    if (window.citystrikeShow) window.citystrikeShow('CityStrike stopped: ' + what + '. Reload the page to try again.', true);
  };

  function audioContext() { return Module.SDL2 && Module.SDL2.audioContext; }

  // Hidden (another app, the screen off) or left: a mission pauses as its pause button would,
  // the sound stops and what is not saved is saved. Shown again, the mission stays paused
  // until the player resumes it.
  function leave() {
    if (Module['_citystrike_page_hidden'] && Module.citystrikeFirstFrame) Module['_citystrike_page_hidden']();
    var audio = audioContext();
    if (audio && audio.state === 'running') audio.suspend();
    syncProgress();
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') { leave(); return; }
    var audio = audioContext();
    if (audio && audio.state === 'suspended') audio.resume();
  });
  window.addEventListener('pagehide', leave);

  // Full screen is the page's to ask for, and a browser grants it only inside the handler of the
  // player's own tap or key: the game's full-screen button is hit-tested here, at the finger's
  // lifting, and F11 and Alt+Enter take the same path. The canvas follows the window's size
  // each frame, in and out of full screen alike.
  function fullScreenElement() { return document.fullscreenElement || document.webkitFullscreenElement || null; }
  function toggleFullScreen() {
    var page = document.documentElement;
    var ask = fullScreenElement() ? (document.exitFullscreen || document.webkitExitFullscreen)
                                  : (page.requestFullscreen || page.webkitRequestFullscreen);
    if (!ask) return;
    try {
      var asked = fullScreenElement() ? ask.call(document) : ask.call(page, { navigationUI: 'hide' });
      if (asked && asked.catch) asked.catch(function (e) { console.warn('citystrike: full screen refused: ' + e.message); });
    } catch (e) {
      console.warn('citystrike: full screen refused: ' + e.message);
    }
  }
  Module.citystrikeToggleFullScreen = toggleFullScreen;
  window.addEventListener('pointerup', function (event) {
    var hit = Module['_citystrike_full_screen_at'];
    var canvas = Module['canvas'];
    if (!hit || !Module.citystrikeFirstFrame || !canvas || !canvas.clientWidth) return;
    var box = canvas.getBoundingClientRect();
    var scale = canvas.width / box.width;
    if (hit(Math.round((event.clientX - box.left) * scale), Math.round((event.clientY - box.top) * scale))) toggleFullScreen();
  }, true);
  window.addEventListener('keydown', function (event) {
    if (event.repeat) return;
    if (event.key === 'F11' || (event.key === 'Enter' && event.altKey)) {
      event.preventDefault();
      toggleFullScreen();
    }
  }, true);
})();
