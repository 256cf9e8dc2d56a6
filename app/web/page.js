// The page around the game: checks for WebGL 2, shows a loading bar while the files arrive, hands
// the game its options from the address (?autoplay=N&seed=S), and keeps the files for offline
// visits through the service worker. The game itself (legwork.js, legwork.wasm, legwork.data)
// does everything else.
(function () {
  'use strict';
  var overlay = document.getElementById('overlay');
  var bar = document.querySelector('#bar > div');
  var message = document.getElementById('message');

  function fail(text) {
    message.textContent = text;
    overlay.classList.add('failed');
    overlay.classList.remove('gone');
    console.warn('Legwork: ' + text);
  }

  function hasWebGL2() {
    try {
      var gl = document.createElement('canvas').getContext('webgl2');
      return !!gl;
    } catch (e) {
      return false;
    }
  }

  if (!hasWebGL2()) {
    fail('Legwork needs WebGL 2, which this browser does not offer or has turned off. ' +
         'Any current Chrome, Safari, Firefox or Edge has it; check that hardware acceleration is on.');
    return;
  }

  // Only these options come from the address, and only as plain numbers.
  var args = [];
  var query = new URLSearchParams(location.search);
  var number = function (name) {
    var v = query.get(name);
    return v !== null && /^[0-9]{1,9}$/.test(v) ? v : null;
  };
  if (number('autoplay')) args.push('--autoplay', '--levels', number('autoplay'));
  if (number('seed')) args.push('--seed', number('seed'));

  window.Module = {
    canvas: document.getElementById('canvas'),
    arguments: args,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    // The file packager reports "Downloading data... (loaded/total)".
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text);
      if (m && Number(m[2]) > 0) bar.style.width = Math.min(100, 100 * Number(m[1]) / Number(m[2])) + '%';
    },
    onRuntimeInitialized: function () { bar.style.width = '100%'; },
    onFirstFrame: function () {
      window.legworkFirstFrameAt = performance.now();
      overlay.classList.add('gone');
    },
    onAbort: function (what) {
      fail('Legwork stopped: ' + what + '. Reloading the page starts it again.');
    },
  };

  var script = document.createElement('script');
  script.src = 'legwork.js';
  script.async = true;
  script.onerror = function () { fail('Legwork could not be loaded. Check the connection and reload the page.'); };
  document.body.appendChild(script);

  // A second visit, or a phone without network, starts from the files the worker kept.
  if ('serviceWorker' in navigator && (location.protocol === 'https:' || location.hostname === '127.0.0.1' ||
                                       location.hostname === 'localhost')) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (e) {
        console.warn('Legwork: no offline copy (' + e + ')');
      });
    });
  }
})();
