// Fills a facility page from its address: the facility's title and its detail lines follow the page's address as
// "?"-separated parts, each percent-encoded (so a part may hold "#", "?", "%", braces or spaces).
(function () {
  "use strict";

  function decode(part) {
    try {
      return decodeURIComponent(part);
    } catch (malformed) {
      return part;
    }
  }

  function addressParts(search) {
    return search.length > 1 ? search.substring(1).split("?").map(decode) : [];
  }

  var parts = addressParts(window.location.search);
  if (parts.length === 0) {
    return;
  }
  // Text, never markup: the parts come from outside the page.
  document.getElementById("facility-title").textContent = parts[0];
  document.title = parts[0];
  var list = document.getElementById("facility-infos");
  parts.slice(1).forEach(function (line) {
    var item = document.createElement("li");
    item.textContent = line;
    list.appendChild(item);
  });
})();
