// The browser as the site's pages test it: is.nav for the old Netscape
// event model (never true in a current browser), is.ie for the old Internet
// Explorer one, is.dom for the standard document interface.
var is = (function () {
  var agent = String(navigator.userAgent || '').toLowerCase();
  var ie = agent.indexOf('msie') >= 0 || agent.indexOf('trident/') >= 0;
  return {
    agent: agent,
    nav: false,
    ie: ie,
    dom: !!(document.getElementById && document.createElement),
    major: parseInt(navigator.appVersion, 10) || 0
  };
})();
