// What the tree view asks of the browser.
var browserVersion = document.getElementById ? 1 : 0;
