// What the site's pages ask of the browser.
var is = { nav: false, ie: false, dom: !!document.getElementById };
