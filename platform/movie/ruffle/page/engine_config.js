// The engine's own configuration, read by ruffle.js as it loads.
window.RufflePlayer = window.RufflePlayer || {};
window.RufflePlayer.config = { publicPath: "ruffle/", polyfills: false };
