// The page side of the movie control. C++ drives it through velnor.* (runJavaScript)
// and hears from it through the web channel object "bridge". Every report carries
// the generation of the load it belongs to, so late reports of an older load are
// dropped on the C++ side.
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
  };
  let bridge = null;
  let player = null;
  let generation = 0;
  let mode = "none";  // "host": lesson inside the host movie; "direct": lesson loaded alone
  let hold = false;
  let lastHost = null;  // what the last host load was given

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
    player.addEventListener("loadedmetadata", () => {
      const gen = generation;
      const meta = player.ruffle().metadata || {};
      if (bridge) bridge.metadata(gen, meta.numFrames || 0, meta.frameRate || 0, !!meta.isActionScript3);
    });
    return player;
  }

  function load(options) {
    const gen = generation;
    Promise.resolve(player.ruffle().load(Object.assign({}, commonOptions, options)))
      .catch((e) => { if (bridge) bridge.failed(gen, String(e)); });
  }

  // Called by the host movie through ExternalInterface.
  window.velnorReport = (frame, total, loaded, size) => {
    if (bridge && mode === "host") bridge.report(generation, frame | 0, total | 0, loaded | 0, size | 0);
  };
  window.velnorReady = () => {
    if (mode !== "host") return;
    player.velnorHold(hold);
    if (bridge) bridge.hostReady(generation);
  };

  return {
    attach(channelBridge) { bridge = channelBridge; },
    // Loads the host movie (stage size and rate are in its header) with the lesson.
    loadHost(gen, hostUrl, lessonUrl, frameRate, background, holdAtEnd) {
      generation = gen; mode = "host"; hold = holdAtEnd;
      lastHost = { hostUrl, frameRate, background };
      freshPlayer();
      load({ url: hostUrl, parameters: { velnorLesson: lessonUrl }, frameRate, backgroundColor: background });
    },
    // Another lesson for the same stage: a fresh player all the same, so that nothing
    // one lesson left in the engine's script world reaches the next.
    loadInPlace(gen, lessonUrl) {
      if (!lastHost) { if (bridge) bridge.failed(gen, "the host movie is not running"); return; }
      velnor.loadHost(gen, lastHost.hostUrl, lessonUrl, lastHost.frameRate, lastHost.background, hold);
    },
    // An ActionScript 3 lesson: the host cannot run its code, so it plays alone.
    loadDirect(gen, lessonUrl, background) {
      generation = gen; mode = "direct";
      freshPlayer();
      load({ url: lessonUrl, backgroundColor: background });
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
  };
})();

window.addEventListener("DOMContentLoaded", () => {
  // Capture phase: the engine's own handlers inside the player never hide it from us.
  document.getElementById("stage").addEventListener("dblclick", () => {
    if (window.velnorBridge) window.velnorBridge.doubleClicked();
  }, true);
  new QWebChannel(qt.webChannelTransport, (channel) => {
    window.velnorBridge = channel.objects.bridge;
    velnor.attach(channel.objects.bridge);
    channel.objects.bridge.pageReady();
  });
});
