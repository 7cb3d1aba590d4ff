// Runs before the game starts in the page: the data folder on the browser's own storage, the
// save copied there after each commit, sound that starts with the first touch, and the read-outs
// the page's tests ask for.
var Module = typeof Module !== 'undefined' ? Module : {};
Module.arguments = (Module.arguments || []).concat(['--data-dir', '/data']);
Module.preRun = [].concat(Module.preRun || []);
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  // The game starts with what the browser kept from the last visit.
  addRunDependency('bv-store');
  FS.syncfs(true, function (err) {
    if (err) console.error('the saved game cannot be read from the browser storage: ' + err);
    removeRunDependency('bv-store');
  });
  // An automation script, as --script runs on the desktop: Module.bvScript (its text, set by the
  // page before the game loads) or ?script=URL.
  var url = new URLSearchParams(location.search).get('script');
  function useScript(text) {
    FS.writeFile('/tmp/page-script.txt', text);
    Module.arguments.push('--script', '/tmp/page-script.txt');
  }
  if (typeof Module.bvScript === 'string') {
    useScript(Module.bvScript);
  } else if (url) {
    addRunDependency('bv-script');
    fetch(url).then(function (r) {
      if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
      return r.text();
    }).then(useScript, function (e) {
      console.error('script ' + url + ' cannot be read: ' + e);
    }).finally(function () { removeRunDependency('bv-script'); });
  }
});

// One copy to the browser storage at a time; a commit during a copy asks for one more after it.
Module.bvStore = { busy: false, again: false, writes: 0, failures: 0 };
Module.bvSyncStore = function () {
  var s = Module.bvStore;
  if (s.busy) {
    s.again = true;
    return;
  }
  s.busy = true;
  FS.syncfs(false, function (err) {
    s.busy = false;
    if (err) {
      s.failures++;
      console.error('the game cannot be saved to the browser storage: ' + err);
    } else {
      s.writes++;
    }
    if (s.again) {
      s.again = false;
      Module.bvSyncStore();
    }
  });
};
Module.bvStoreIdle = function () {
  return !Module.bvStore.busy && !Module.bvStore.again;
};

// Browsers start sound only after a touch, a click or a key.
(function () {
  function resume() {
    var ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state === 'suspended') ctx.resume();
  }
  ['touchend', 'pointerdown', 'keydown'].forEach(function (type) {
    window.addEventListener(type, resume, { capture: true, passive: true });
  });
})();

// When each scene first showed (ms after navigation), set by the frame step; the read-outs
// answer null until the game's first frame has run.
Module.bvScenes = {};
function bvCall(name, type, argTypes, args) {
  return Module.bvFirstFrameAt === undefined ? null : Module.ccall(name, type, argTypes, args);
}
Module.bv = {
  frameTimes: function () { return JSON.parse(bvCall('bv_frame_times', 'string', [], []) || 'null'); },
  resetFrameTimes: function () { bvCall('bv_frame_times_reset', null, [], []); },
  scene: function () { return bvCall('bv_scene', 'string', [], []); },
  nodeRect: function (name) {
    var r = bvCall('bv_node_rect', 'string', ['string'], [name]);
    return r ? JSON.parse(r) : null;
  },
  nodeTexts: function (name) {
    var r = bvCall('bv_node_texts', 'string', ['string'], [name]);
    return r ? JSON.parse(r) : null;
  },
  prefInt: function (key) { return bvCall('bv_pref_int', 'number', ['string'], [key]); },
  prefText: function (key) { return bvCall('bv_pref_text', 'string', ['string'], [key]); },
};
