// The browser side of the web frontend: the page notices, the preference store's localStorage,
// Web Audio, the page's visibility, downloads and the file chooser. Linked with --js-library; the C++ side declares these
// functions extern "C" (src/platform/web/web_js.h).
mergeInto(LibraryManager.library, {
  // A message shown on the page (and on the console), e.g. progress that could not be saved.
  zd_js_notice: function(text) {
    var t = UTF8ToString(text);
    console.error(t);
    if (Module.showNotice) Module.showNotice(t);
  },

  // --- preference store: one localStorage item per key -------------------------------------
  // Writes are synchronous: when setItem returns, the browser holds the value. Returns 0 on
  // failure (storage full, disabled, private mode) and leaves the reason for zd_js_store_error.
  zd_js_store_set: function(key, value) {
    try {
      window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
      return 1;
    } catch (e) {
      Module.zdaysStoreError = String(e && e.name ? e.name + ': ' + e.message : e);
      return 0;
    }
  },
  zd_js_store_remove: function(key) {
    try {
      window.localStorage.removeItem(UTF8ToString(key));
      return 1;
    } catch (e) {
      Module.zdaysStoreError = String(e);
      return 0;
    }
  },
  // Every item whose key starts with prefix, as "key\tvalue\n" lines, copied into buf (at most
  // cap bytes with the terminator). Returns the bytes the whole text needs, or -1 without storage.
  zd_js_store_dump: function(prefix, buf, cap) {
    var p = UTF8ToString(prefix);
    var text = '';
    try {
      var ls = window.localStorage;
      for (var i = 0; i < ls.length; ++i) {
        var k = ls.key(i);
        if (k !== null && k.indexOf(p) === 0) text += k + '\t' + ls.getItem(k) + '\n';
      }
    } catch (e) {
      Module.zdaysStoreError = String(e);
      return -1;
    }
    if (buf && cap > 0) stringToUTF8(text, buf, cap);
    return lengthBytesUTF8(text) + 1;
  },
  // One item's text copied into buf (at most cap bytes with the terminator). Returns the bytes
  // the whole text needs, or -1 when there is no such item or no storage.
  zd_js_store_get: function(key, buf, cap) {
    var v = null;
    try {
      v = window.localStorage.getItem(UTF8ToString(key));
    } catch (e) {
      Module.zdaysStoreError = String(e);
      return -1;
    }
    if (v === null) return -1;
    if (buf && cap > 0) stringToUTF8(v, buf, cap);
    return lengthBytesUTF8(v) + 1;
  },
  zd_js_store_error: function(buf, cap) {
    stringToUTF8(Module.zdaysStoreError || 'unknown error', buf, cap);
  },

  // --- sound: a ScriptProcessor pulling the mixer's stereo frames --------------------------
  // Returns the output rate, or 0 with no Web Audio. The context starts (or resumes) on the
  // first touch, click or key, as browsers allow sound only after a gesture.
  zd_js_audio_open: function() {
    var AC = window.AudioContext || window.webkitAudioContext;
    if (!AC) return 0;
    try {
      var ctx = new AC({latencyHint: 'interactive'});
      var size = 2048;
      var node = ctx.createScriptProcessor(size, 0, 2);
      var ptr = _malloc(size * 8);
      node.onaudioprocess = function(ev) {
        var out = ev.outputBuffer;
        var n = Math.min(out.length, size);
        _zd_web_audio_mix(ptr, n);
        var f = HEAPF32.subarray(ptr >> 2, (ptr >> 2) + 2 * n);
        var l = out.getChannelData(0), r = out.getChannelData(1);
        for (var i = 0; i < n; ++i) {
          l[i] = f[2 * i];
          r[i] = f[2 * i + 1];
        }
      };
      node.connect(ctx.destination);
      Module.zdaysAudio = {ctx: ctx, node: node, wanted: true};
      var unlock = function() {
        if (Module.zdaysAudio.wanted && ctx.state !== 'running' && !document.hidden)
          ctx.resume().catch(function() {});
      };
      ['touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function(t) {
        window.addEventListener(t, unlock, true);
      });
      return ctx.sampleRate | 0;
    } catch (e) {
      console.error('no sound: ' + e);
      return 0;
    }
  },
  zd_js_audio_run: function(run) {
    var a = Module.zdaysAudio;
    if (!a) return;
    a.wanted = !!run;
    // Refused until the first gesture; the gesture's own handler resumes it then.
    var p = run ? a.ctx.resume() : a.ctx.suspend();
    if (p && p.catch) p.catch(function() {});
  },
  zd_js_audio_state: function(buf, cap) {
    var a = Module.zdaysAudio;
    stringToUTF8(a ? a.ctx.state : 'none', buf, cap);
  },

  // --- text entry on a touch screen: the browser's own prompt -------------------------------
  // Returns 1 and the entered text in buf, or 0 when cancelled.
  zd_js_prompt: function(title, current, buf, cap) {
    var r = window.prompt(UTF8ToString(title), UTF8ToString(current));
    if (r === null) return 0;
    stringToUTF8(r, buf, cap);
    return 1;
  },

  // --- the player's files: a download, and a file the player picks -------------------------
  // Hands the program's file at path to the player as a download under its own name, and drops
  // the program's copy. Returns 0 when the browser could not start the download.
  zd_js_download__deps: ['$FS'],
  zd_js_download: function(path) {
    var p = UTF8ToString(path);
    try {
      var blob = new Blob([FS.readFile(p)], {type: 'application/json'});
      var url = URL.createObjectURL(blob);
      var a = document.createElement('a');
      a.href = url;
      a.download = p.split('/').pop();
      a.style.display = 'none';
      document.body.appendChild(a);
      a.click();
      a.remove();
      // The browser has taken the file when the click returns; a late revoke costs nothing.
      setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
      FS.unlink(p);
      return 1;
    } catch (e) {
      console.error('the download of ' + p + ' could not start: ' + e);
      return 0;
    }
  },
  // Opens the browser's file chooser (allowed shortly after a tap or a click). The chosen file,
  // at most cap bytes of it, is put in the folder dir under its own name; zd_js_take_picked_file
  // then gives its path once.
  zd_js_pick_file__deps: ['$FS'],
  zd_js_pick_file: function(dir, cap) {
    Module.zdaysPick = {dir: UTF8ToString(dir), cap: cap};
    var input = Module.zdaysPicker;
    if (!input) {
      input = document.createElement('input');
      input.type = 'file';
      input.accept = '.json,application/json';
      // In the page (some browsers open no chooser for a detached input), out of sight.
      input.style.cssText = 'position:fixed;left:-100px;top:0;width:1px;height:1px;opacity:0';
      input.tabIndex = -1;
      document.body.appendChild(input);
      Module.zdaysPicker = input;
      input.addEventListener('change', function() {
        var f = input.files && input.files[0];
        var pick = Module.zdaysPick;
        input.value = '';  // the same file picked again is a new choice
        if (!f || !pick) return;
        var name = f.name.replace(/[\/\\\u0000]/g, '_');
        if (name === '' || name === '.' || name === '..') name = 'progress.json';
        var path = pick.dir + '/' + name;
        var done = function(bytes) {
          try {
            FS.mkdirTree(pick.dir);
            if (FS.analyzePath(path).exists) FS.unlink(path);  // an older pick of the same name
            if (bytes) FS.writeFile(path, bytes);
          } catch (e) {
            console.error('the chosen file could not be kept: ' + e);
          }
          // Unreadable, it is still the player's answer: the import says it cannot read it.
          Module.zdaysPicked = path;
        };
        var reader = new FileReader();
        reader.onload = function() { done(new Uint8Array(reader.result)); };
        reader.onerror = function() {
          console.error('the chosen file ' + f.name + ' could not be read: ' + reader.error);
          done(null);
        };
        reader.readAsArrayBuffer(f.slice(0, pick.cap));
      });
    }
    input.click();
  },
  zd_js_take_picked_file: function(buf, cap) {
    var p = Module.zdaysPicked;
    if (!p) return 0;
    Module.zdaysPicked = null;
    stringToUTF8(p, buf, cap);
    return 1;
  },

  // The canvas's size in CSS pixels and the device pixel ratio, for the drawing buffer.
  zd_js_canvas_css_size: function(w, h) {
    var c = Module.canvas;
    var r = c.getBoundingClientRect();
    HEAPF64[w >> 3] = r.width;
    HEAPF64[h >> 3] = r.height;
  },
});
