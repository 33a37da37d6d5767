// The page around the game: the canvas, the loading line, the dialog panel,
// the safe area and the frame time meter. Loaded before the game's loader.
(function() {
  'use strict';
  var canvas = document.getElementById('canvas');
  var status = document.getElementById('status');
  var dialog = document.getElementById('dialog');

  // No menu, scroll, zoom or text selection from touches on the game.
  canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
  document.addEventListener('touchmove', function(e) { e.preventDefault(); }, {passive: false});
  document.addEventListener('gesturestart', function(e) { e.preventDefault(); });

  // Sound may start only from the user's gesture, and browsers count a
  // touch's end (not its start, where the sound library listens, once) as
  // one: every such event tries until the sound runs.
  function unlockAudio() {
    var c = window.Module && Module.SDL2 && Module.SDL2.audioContext;
    if (c && c.state === 'suspended') c.resume();
  }
  ['touchend', 'pointerup', 'click', 'keydown'].forEach(function(type) {
    document.addEventListener(type, unlockAudio, true);
  });

  // The area not covered by notches and rounded corners, in device pixels
  // from each edge (top, right, bottom, left).
  // Measured again only when the page's size or orientation changes.
  var insets = null;
  function safeInsets() {
    if (insets) return insets;
    var s = getComputedStyle(document.getElementById('safe'));
    var r = window.devicePixelRatio || 1;
    insets = [s.top, s.right, s.bottom, s.left].map(function(v) { return Math.round((parseFloat(v) || 0) * r); });
    return insets;
  }
  window.addEventListener('resize', function() { insets = null; });
  window.addEventListener('orientationchange', function() { insets = null; });

  // One panel at a time; later ones wait their turn.
  var queue = [];
  function showNext() {
    if (dialog.style.display === 'flex' || !queue.length) return;
    var d = queue[0];
    dialog.querySelector('h2').textContent = d.title;
    dialog.querySelector('p').textContent = d.message;
    var buttons = dialog.querySelector('.buttons');
    buttons.textContent = '';
    d.labels.forEach(function(label, i) {
      var b = document.createElement('button');
      b.textContent = label;
      b.addEventListener('click', function(e) { e.stopPropagation(); close(i); });
      buttons.appendChild(b);
    });
    dialog.style.display = 'flex';
  }
  function close(button) {
    var d = queue.shift();
    dialog.style.display = 'none';
    if (d) d.done(button);
    showNext();
  }
  dialog.addEventListener('click', function(e) { if (e.target === dialog) close(-1); });

  // Frame time: the game reports each frame's own time (milliseconds of
  // work, not the wait for the display); every 600 frames the mean and the
  // slowest are kept in Module.frameStats.
  var frames = [];
  // ?replay=ADDRESS plays a recorded session's input on the player's own
  // store (for tests and demonstrations): the progress it makes is kept.
  var args = ['--data', '/data'];
  var preRun = [];
  var replay = new URLSearchParams(location.search).get('replay');
  if (replay) {
    args.push('--replay', '/replay.txt', '--replay-on-store');
    preRun.push(function() {
      Module.addRunDependency('replay');
      fetch(replay).then(function(r) {
        if (!r.ok) throw new Error(replay + ': ' + r.status);
        return r.text();
      }).then(function(text) {
        Module.FS.writeFile('/replay.txt', text);
        Module.removeRunDependency('replay');
      }).catch(function(e) { Module.setStatus('The recording could not be read: ' + e.message); });
    });
  }
  // ?edit=NAME opens the level editor: NAME is "new" or a level's name
  // ("level_31"); the level is kept in the page's store as it is saved.
  var edit = new URLSearchParams(location.search).get('edit');
  if (edit) {
    args.push('--edit', edit);
    // Ctrl+S saves the level, never the page, and F5 plays it rather than
    // reloading the page (the program still sees both).
    document.addEventListener('keydown', function(e) {
      if ((e.ctrlKey || e.metaKey) && (e.key === 's' || e.key === 'S')) e.preventDefault();
      if (e.key === 'F5') e.preventDefault();
    });
  }

  // Each save of the editor offers the level as a file to download (the
  // latest save; the one before is let go).
  var download = document.getElementById('download');
  function offerLevel(name, text) {
    if (download.href) URL.revokeObjectURL(download.href);
    download.href = URL.createObjectURL(new Blob([text], {type: 'application/json'}));
    download.download = name;
    download.textContent = 'Download ' + name;
    download.style.display = 'block';
    Module.savedLevel = {name: name, text: text};
  }

  // A name the editor cannot open: said on the page, with a new level or
  // the game to go to instead (and, the panel put away, what to do).
  function editRefused(name, reason) {
    Module.showDialog('Cannot edit "' + name + '"',
        reason.charAt(0).toUpperCase() + reason.slice(1) + '. Start a new level, or open one of the game\'s ' +
        'levels by its name (?edit=level_31).',
        ['Start a new level', 'Play the game'], function(button) {
          if (button === 0) location.search = '?edit=new';
          if (button === 1) location.search = '';
          if (button < 0)
            Module.setStatus('Cannot edit "' + name + '": ' + reason + '. Open ?edit=new for a new level, ' +
                             'or one of the game\'s levels by its name, as ?edit=level_31.');
        });
  }

  window.Module = {
    canvas: canvas,
    arguments: args,
    preRun: preRun,
    safeInsets: safeInsets,
    offerLevel: offerLevel,
    editRefused: editRefused,
    showDialog: function(title, message, labels, done) {
      queue.push({title: title, message: message, labels: labels, done: done});
      showNext();
    },
    onFrame: function(ms) {
      frames.push(ms);
      if (frames.length < 600) return;
      var sum = 0, max = 0;
      frames.forEach(function(f) { sum += f; max = Math.max(max, f); });
      Module.frameStats = {frames: frames.length, meanMs: sum / frames.length, maxMs: max};
      frames = [];
    },
    setStatus: function(text) {
      status.textContent = text;
      status.style.display = text ? 'block' : 'none';
    },
    print: function(text) { console.log(text); },
    printErr: function(text) { console.warn(text); },
    onRuntimeInitialized: function() { status.style.display = 'none'; },
    onAbort: function(what) { status.style.display = 'block'; status.textContent = 'The game stopped: ' + what; }
  };
  window.addEventListener('error', function(e) {
    status.style.display = 'block';
    status.textContent = 'The game stopped: ' + e.message;
  });
})();
