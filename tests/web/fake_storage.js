// The store test under node: a page's localStorage that a test can fill, read and make refuse.
if (typeof window === 'undefined') {
  var zdItems = new Map();
  globalThis.zdays = {refuse: false, notices: 0, items: zdItems};
  globalThis.window = {
    localStorage: {
      get length() { return zdItems.size; },
      key: function (i) { var k = Array.from(zdItems.keys())[i]; return k === undefined ? null : k; },
      getItem: function (k) { return zdItems.has(k) ? zdItems.get(k) : null; },
      setItem: function (k, v) {
        if (globalThis.zdays.refuse) throw new Error('QuotaExceededError: the storage is full');
        zdItems.set(String(k), String(v));
      },
      removeItem: function (k) { zdItems.delete(k); }
    }
  };
}
Module['showNotice'] = function () { globalThis.zdays.notices++; };
