// What the tree script needs to know of the browser: whether it can show and
// hide parts of a page (every current browser can).
var ua = {
  dom: !!(document.getElementById && document.createElement),
  storage: (function () {
    try { return !!window.sessionStorage; } catch (e) { return false; }
  })()
};
