// The browser side of the web frontend: the page notices, the preference store's localStorage,
// Web Audio, and the page's visibility. Linked with --js-library; the C++ side declares these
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

  // The canvas's size in CSS pixels and the device pixel ratio, for the drawing buffer.
  zd_js_canvas_css_size: function(w, h) {
    var c = Module.canvas;
    var r = c.getBoundingClientRect();
    HEAPF64[w >> 3] = r.width;
    HEAPF64[h >> 3] = r.height;
  },
});
