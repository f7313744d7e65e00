// Runs before the game's main(): the command line from the page's address (?args=...), the
// progress folder read back from the browser's IndexedDB, and the page's side of each frame.
(function () {
  var progressDir = '/progress';
  var progressFile = progressDir + '/progress.db';
  var params = new URLSearchParams(location.search);
  var args = (params.get('args') || '').split(' ').filter(function (a) { return a.length > 0; });
  // ?record: the session is written as a sim script ('citystrike sim FILE' plays it again), kept
  // in the browser's storage beside the progress and saved as a file when the player asks (the
  // bar in the corner). The last visit's recording is kept aside for one more visit.
  var recordDir = '/recordings';
  var recording = recordDir + '/session.sim', lastRecording = recordDir + '/last-visit.sim';
  var record = params.has('record');
  if (record) args.push('--record', recording);
  if (args.length) Module['arguments'] = args;

  function exists(path) {
    try { FS.lookupPath(path); return true; } catch (e) { return false; }
  }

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
    FS.mkdir(recordDir);
    FS.mount(IDBFS, {}, recordDir);
    addRunDependency('progress');
    FS.syncfs(true, function (err) {
      if (err) console.warn('citystrike: the saved progress could not be read back: ' + err);
      // A new recording starts: the one of the last visit steps aside (the one before goes).
      if (record && exists(recording)) {
        if (exists(lastRecording)) FS.unlink(lastRecording);
        FS.rename(recording, lastRecording);
      }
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

  // ?sync (for timing the page): each frame reads a pixel back, so that a frame counts only once
  // the GPU has drawn it, not when its commands were queued.
  var syncFrames = params.has('sync'), pixel = new Uint8Array(4);
  // The frame rate, and how much of each frame the game's own code takes (the rest is the
  // browser's: drawing the frame on the GPU, compositing, waiting for the display).
  var lastWrite = null, frames = 0, since = 0, frameStart = 0, busy = 0;
  Module.citystrikeBeforeFrame = function () { frameStart = performance.now(); };
  Module.citystrikeAfterFrame = function () {
    var now = performance.now();
    if (syncFrames) {
      var gl = Module.ctx;
      if (gl) gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
    }
    if (!Module.citystrikeFirstFrame) {
      Module.citystrikeFirstFrame = now;
      since = now;
      console.info('citystrike: first frame at ' + Math.round(now) + ' ms');
      var loading = document.getElementById('loading');
      if (loading) loading.style.display = 'none';
      if (record) showRecordingBar();
    }
    frames += 1;
    busy += now - frameStart;
    if (now - since >= 5000) {
      console.info('citystrike: ' + (frames * 1000 / (now - since)).toFixed(1) + ' frames per second, ' +
        (busy / frames).toFixed(1) + ' ms a frame in the game\'s code');
      frames = 0;
      busy = 0;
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

  // The recording as a file the browser downloads: the session's with the checks of where it
  // stands now written first, or the last visit's as it was kept.
  function saveRecording(path, name) {
    if (path === recording && Module['_citystrike_record_mark']) Module['_citystrike_record_mark']();
    var data;
    try { data = FS.readFile(path); } catch (e) { console.warn('citystrike: no recording at ' + path); return; }
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([data], { type: 'text/plain' }));
    link.download = 'citystrike-' + name + '-' + new Date().toISOString().replace(/[:.]/g, '-') + '.sim';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
    console.info('citystrike: recording saved as ' + link.download + ' (' + data.length + ' bytes)');
    syncProgress();
  }
  Module.citystrikeRecording = function () { return FS.readFile(recording, { encoding: 'utf8' }); };

  function showRecordingBar() {
    var bar = document.getElementById('recording');
    if (!bar) return;
    function button(text, action) {
      var b = document.createElement('button');
      b.textContent = text;
      b.addEventListener('click', action);
      // The game's own handlers (on the canvas and the document) never see a press here.
      ['mousedown', 'mouseup', 'pointerdown', 'pointerup', 'touchstart', 'touchend'].forEach(function (type) {
        b.addEventListener(type, function (event) { event.stopPropagation(); });
      });
      bar.appendChild(b);
    }
    button('\u25cf Save recording', function () { saveRecording(recording, 'session'); });
    if (exists(lastRecording)) button('Last visit\u2019s', function () { saveRecording(lastRecording, 'last-visit'); });
    bar.style.display = 'flex';
  }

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
    if (!hit || !Module.citystrikeFirstFrame || !canvas || !canvas.clientWidth || event.target !== canvas) return;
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
