// Run before any other script, in the page and in every frame that loads a document:
// the page gets no way to open peer-to-peer connections (WebRTC). Their traffic (STUN,
// TURN) leaves by the browser engine's own sockets, which neither the page's request
// filter nor its content policy sees.
"use strict";
for (const name of ["RTCPeerConnection", "webkitRTCPeerConnection", "RTCIceTransport"]) delete window[name];
