// The relay between the page and the program, run in a script world of its own: the
// page's scripts (and so the engine and every lesson in it) cannot see the web
// channel or this code. It passes on what the page driver (engine_page.js) tells it,
// after checking the shape of each message; the program checks each against the load
// it is playing. Double-clicks count only when the user made them.
"use strict";

(() => {
  const isInt = (v) => Number.isInteger(v) && Math.abs(v) < 2147483648;
  // What each message kind passes on, and the checks of its arguments.
  const kinds = {
    report: (b, a) => a.length === 5 && a.every(isInt) && b.report(...a),
    hostReady: (b, a) => a.length === 1 && isInt(a[0]) && b.hostReady(a[0]),
    metadata: (b, a) => a.length === 4 && isInt(a[0]) && isInt(a[1]) && typeof a[2] === "number" &&
                        b.metadata(a[0], a[1], a[2], !!a[3]),
    failed: (b, a) => a.length === 2 && isInt(a[0]) && typeof a[1] === "string" && b.failed(a[0], a[1]),
    trace: (b, a) => a.length === 2 && isInt(a[0]) && typeof a[1] === "string" && b.trace(a[0], a[1]),
    flushed: (b, a) => a.length === 1 && isInt(a[0]) && b.flushed(a[0]),
  };
  // Called by the program (in this script world): a message behind every message the
  // page has sent so far, so that the program knows when all of them have arrived.
  window.velnorRelayFlush = (token) => window.postMessage({ velnorEvent: "flushed", args: [token] }, window.location.origin);

  function start(bridge) {
    window.addEventListener("message", (event) => {
      if (event.source !== window) return;
      const m = event.data;
      if (!m || typeof m !== "object" || !Object.prototype.hasOwnProperty.call(kinds, m.velnorEvent)) return;
      if (!Array.isArray(m.args)) return;
      kinds[m.velnorEvent](bridge, m.args);
    });
    // Capture phase: the engine's own handlers inside the player never hide it from us.
    document.addEventListener("dblclick", (event) => {
      if (event.isTrusted) bridge.doubleClicked();
    }, true);
    bridge.pageReady();
  }

  new QWebChannel(qt.webChannelTransport, (channel) => start(channel.objects.bridge));
})();
