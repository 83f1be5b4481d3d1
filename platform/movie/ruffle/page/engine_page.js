// The page side of the movie control that drives the engine. It runs among the page's
// own scripts, where the engine and its movies run too: a lesson can run script here
// (ExternalInterface, "javascript:" addresses), so nothing here can reach the program.
// C++ drives it through velnor.* (runJavaScript); it tells the program what happens by
// window messages, which the relay (engine_relay.js, in a script world of its own that
// the page cannot see) checks and passes on. Every message carries the generation of
// the load it belongs to, and the program checks each against the load it is playing.
"use strict";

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
  let player = null;
  let generation = 0;
  let mode = "none";  // "host": lesson as the root movie under our reporter; "direct": lesson alone
  let hold = false;
  let tracing = false;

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

  // A new player element for every movie: nothing one movie left in the engine's
  // script world reaches the next.
  function freshPlayer() {
    if (player) player.remove();
    player = window.RufflePlayer.newest().createPlayer();
    stage().appendChild(player);
    hideOverlays(player);
    const own = player;
    // Only a lesson played alone needs it. The engine sends it from inside its own
    // work (also when a lesson takes level 0 from the host): read it once it is done.
    player.addEventListener("loadedmetadata", () => {
      const gen = generation;
      setTimeout(() => {
        if (own !== player || gen !== generation || mode !== "direct") return;
        const meta = player.ruffle().metadata || {};
        tell("metadata", gen, meta.numFrames || 0, meta.frameRate || 0, !!meta.isActionScript3);
      }, 0);
    });
    return player;
  }

  // One load at a time: a new player while the last one is still starting up breaks
  // the engine. A load still waiting when a newer one comes is dropped.
  let lastLoad = Promise.resolve();
  const kLoadSettleMs = 5000;  // a load that never settles does not hold up the next for long
  function load(options) {
    const gen = generation;
    const own = player;
    lastLoad = lastLoad.then(() => {
      if (gen !== generation || own !== player) return null;
      const started = Promise.resolve(own.ruffle().load(Object.assign({}, commonOptions, options)))
        .then(() => {
          // Set once the load has begun: the engine ignores an observer set before.
          if (tracing && gen === generation) own.ruffle().traceObserver = (message) => tell("trace", gen, String(message));
        })
        .catch((e) => tell("failed", gen, String(e)));
      return Promise.race([started, new Promise((resolve) => setTimeout(resolve, kLoadSettleMs))]);
    });
  }

  // Called by the reporter movie through ExternalInterface.
  function report(frame, total, loaded, size) {
    if (mode === "host") tell("report", generation, frame | 0, total | 0, loaded | 0, size | 0);
  }
  function ready() {
    if (mode !== "host") return;
    // Not from inside the engine's own call: the engine is busy until it returns.
    const gen = generation;
    setTimeout(() => { if (gen === generation && mode === "host") player.velnorHold(hold); }, 0);
    tell("hostReady", generation);
  }
  for (const [name, fn] of [["velnorReport", report], ["velnorReady", ready]])
    Object.defineProperty(window, name, { value: fn, writable: false, configurable: false });

  return Object.freeze({
    setTracing(on) { tracing = !!on; },
    // Loads the host movie (stage size and rate are in its header) with the lesson,
    // in a fresh engine instance. frameRate: null for the lesson's own.
    // `base`: the folder the lesson's relative addresses resolve against (its own).
    loadHost(gen, hostUrl, lessonUrl, frameRate, background, holdAtEnd, base) {
      generation = gen; mode = "host"; hold = holdAtEnd;
      freshPlayer();
      const options = { url: hostUrl, parameters: { velnorLesson: lessonUrl }, backgroundColor: background, base };
      if (frameRate) options.frameRate = frameRate;
      load(options);
    },
    // An ActionScript 3 lesson: the host cannot run its code, so it plays alone.
    loadDirect(gen, lessonUrl, background, base) {
      generation = gen; mode = "direct";
      freshPlayer();
      load({ url: lessonUrl, backgroundColor: background, base });
    },
    play() {
      if (!player) return;
      if (mode === "host") player.velnorPlay(); else player.ruffle().resume();
    },
    stop() {
      if (!player) return;
      if (mode === "host") player.velnorStop(); else player.ruffle().suspend();
    },
    setHold(on) {
      hold = on;
      if (player && mode === "host" && typeof player.velnorHold === "function") player.velnorHold(on);
    },
    // The engine's empty state: a player with no movie.
    clear(gen) {
      generation = gen; mode = "none";
      freshPlayer();
    },
  });
})();
