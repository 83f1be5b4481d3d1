// The page side of the movie control that drives the engine. Each page plays one
// lesson: the program makes a page ahead, loads the host movie in it (prepare), and
// hands it the lesson's address when the lesson comes (start); the next lesson gets a
// page of its own. A lesson can run script here (ExternalInterface), so what it does
// stays in its own page and ends with it; nothing here can reach the program.
// C++ drives it through velnor.* (runJavaScript); it tells the program what happens by
// window messages, which the relay (engine_relay.js, in a script world of its own that
// the page cannot see) checks and passes on, through a channel of this page's own.
"use strict";

// The engine times its frames by the page's animation frames. A page out of view gets
// none, and the first one after it is back carries all the time it was away: the
// engine, finding itself that far behind, drops the time it had counted towards its
// next frame and waits a whole frame more. A lesson handed to a page made ahead (which
// waits out of view) showed its first frame a whole frame late. Animation frames here
// carry only the time the page was in view, and never go back.
(() => {
  const nextFrame = window.requestAnimationFrame.bind(window);
  let away = 0;
  let hiddenSince = document.hidden ? performance.now() : null;
  let last = -Infinity;
  document.addEventListener("visibilitychange", () => {
    if (document.hidden) hiddenSince = performance.now();
    else if (hiddenSince !== null) {
      away += performance.now() - hiddenSince;
      hiddenSince = null;
    }
  });
  window.requestAnimationFrame = (callback) => {
    if (typeof callback !== "function") return nextFrame(callback);  // the browser's own error
    return nextFrame((time) => {
      last = Math.max(last, time - away);
      callback(last);
    });
  };
})();

const velnor = (() => {
  const commonOptions = {
    autoplay: "on",
    unmuteOverlay: "hidden",
    splashScreen: false,
    contextMenu: "off",
    allowScriptAccess: true,
    letterbox: "on",
    warnOnUnsupportedContent: false,
    showSwfDownload: false,
    openUrlMode: "deny",
    allowFullscreen: false,
  };
  // The engine's bound on one frame's script, in seconds: the program sets it
  // (setScriptBound), as its watch over the page allows for it.
  let scriptBound = 15;
  let player = null;
  let generation = 0;
  let mode = "none";  // "host": lesson as the root movie under our reporter; "direct": lesson alone
  let hold = false;
  let tracing = false;
  let hostIsReady = false;
  let waitingLesson = null;  // the lesson's address, given before the host was ready

  function tell(kind, ...args) {
    window.postMessage({ velnorEvent: kind, args }, window.location.origin);
  }

  function stage() { return document.getElementById("stage"); }

  // Pausing shows the engine's big play button over the movie; our Stop must not.
  function hideOverlays(element) {
    if (!element.shadowRoot) return;
    const style = document.createElement("style");
    style.textContent = "#play-button, #unmute-overlay { display: none !important; }";
    element.shadowRoot.appendChild(style);
  }

  function freshPlayer() {
    if (player) player.remove();
    player = window.RufflePlayer.newest().createPlayer();
    stage().appendChild(player);
    hideOverlays(player);
    const own = player;
    // Only a lesson played alone needs it. The engine sends it from inside its own
    // work: read it once it is done.
    player.addEventListener("loadedmetadata", () => {
      setTimeout(() => {
        if (own !== player || mode !== "direct") return;
        const meta = player.ruffle().metadata || {};
        tell("metadata", generation, meta.numFrames || 0, 0, !!meta.isActionScript3);
      }, 0);
    });
    return player;
  }

  // One load at a time: a new player while the last one is still starting up breaks
  // the engine. A load still waiting when a newer one comes is dropped.
  let lastLoad = Promise.resolve();
  const kLoadSettleMs = 5000;  // a load that never settles does not hold up the next for long
  function load(options) {
    const own = player;
    lastLoad = lastLoad.then(() => {
      if (own !== player) return null;
      const config = Object.assign({ maxExecutionDuration: scriptBound }, commonOptions, options);
      const started = Promise.resolve(own.ruffle().load(config))
        .then(() => {
          // Set once the load has begun: the engine ignores an observer set before.
          if (tracing && own === player) own.ruffle().traceObserver = (message) => tell("trace", generation, String(message));
        })
        .catch((e) => tell("failed", generation, String(e)));
      return Promise.race([started, new Promise((resolve) => setTimeout(resolve, kLoadSettleMs))]);
    });
  }

  // Hands the lesson to the waiting host. Not from inside the engine's own call: the
  // engine is busy until it returns. A call the engine could not take (it was busy)
  // gives nothing back and is made again.
  const kHandOverTries = 100;
  function begin(tries = 0) {
    if (mode !== "host" || !hostIsReady || waitingLesson === null) return;
    player.velnorHold(hold);
    if (player.velnorLoad(waitingLesson) === true) {
      waitingLesson = null;
    } else if (tries < kHandOverTries) {
      setTimeout(() => begin(tries + 1), 10);
    }
  }

  // Called by the reporter movie through ExternalInterface.
  function report(frame, total, loaded, size) {
    if (mode === "host") tell("report", generation, frame | 0, total | 0, loaded | 0, size | 0);
  }
  function ready() {
    if (mode !== "host" || hostIsReady) return;
    hostIsReady = true;
    tell("hostReady", generation);
    // (A host made ahead waits in a hidden view, which gives it no frames. One suspended
    // there by the engine's own suspend() and resumed for its lesson, now and then never
    // played the lesson.)
    setTimeout(begin, 0);
  }
  for (const [name, fn] of [["velnorReport", report], ["velnorReady", ready]])
    Object.defineProperty(window, name, { value: fn, writable: false, configurable: false });

  return Object.freeze({
    setTracing(on) { tracing = !!on; },
    setScriptBound(seconds) { if (seconds > 0) scriptBound = seconds; },
    // Loads the host movie, which waits for a lesson. frameRate: null for the
    // lesson's own; `base`: the folder the lesson's relative addresses resolve
    // against (the folder this page's lesson is served from).
    prepare(hostUrl, base, frameRate, background) {
      mode = "host"; hostIsReady = false; waitingLesson = null;
      freshPlayer();
      const options = { url: hostUrl, base };
      if (frameRate) options.frameRate = frameRate;
      if (background) options.backgroundColor = background;
      load(options);
    },
    // The lesson of this page, played as the root movie under the reporter.
    start(gen, lessonUrl, holdAtEnd) {
      generation = gen; hold = holdAtEnd; waitingLesson = lessonUrl;
      setTimeout(begin, 0);
    },
    // An ActionScript 3 lesson: the host cannot run its code, so it plays alone.
    loadDirect(gen, lessonUrl, background, base) {
      generation = gen; mode = "direct"; waitingLesson = null;
      freshPlayer();
      load({ url: lessonUrl, backgroundColor: background, base });
    },
    play() {
      if (!player) return;
      if (mode === "direct") player.ruffle().resume();
      else if (mode === "host" && hostIsReady) player.velnorPlay();
    },
    stop() {
      if (!player) return;
      if (mode === "direct") player.ruffle().suspend();
      else if (mode === "host" && hostIsReady) player.velnorStop();
    },
    setHold(on) {
      hold = on;
      if (player && mode === "host" && hostIsReady) player.velnorHold(on);
    },
    // The engine's empty state: a player with no movie.
    clear(gen) {
      generation = gen; mode = "none"; waitingLesson = null;
      freshPlayer();
    },
  });
})();
