// The board's own configuration, as its pages read it: the circuits of the way entries,
// in the pages' language (the "lang" of their address, fr or en; the configuration names
// English "uk").
var BOARD_CONFIG = new URL("config.xml", document.currentScript.src).href;
var BOARD_CODES = { fr: "fr", en: "uk" };
var BOARD_SEPARATOR = " , ";

// The page's language, fr when the address names none that the board has.
function boardLanguage() {
  var lang = (location.search.match(/[?&]lang=([a-z]+)/) || [])[1];
  return BOARD_CODES[lang] ? lang : "fr";
}

// done(circuits): every circuit, in the order of the home list (its scrolling lines, then
// its fixed ones), with its id, whether it is offered in the language, and its title and
// description in that language (in its first one when not offered); done(null) when the
// configuration cannot be read.
function boardCircuits(lang, done) {
  var code = BOARD_CODES[lang] || "fr";
  var request = new XMLHttpRequest();
  request.onload = function () {
    var doc = new DOMParser().parseFromString(request.responseText, "text/xml");
    if (request.status !== 200 || !doc.documentElement ||
        doc.documentElement.nodeName !== "DEFAULT") {
      done(null);
      return;
    }
    var circuits = [];
    Array.prototype.forEach.call(doc.documentElement.children, function (e) {
      if (e.nodeName.indexOf("way") < 0 || !e.getAttribute("id") || e.hasAttribute("isDeleted"))
        return;
      var at = (e.getAttribute("language") || "").split(BOARD_SEPARATOR).indexOf(code);
      var pick = function (field) {
        var texts = (e.getAttribute(field) || "").split(BOARD_SEPARATOR);
        return texts[Math.max(at, 0)] || texts[0];
      };
      circuits.push({ id: e.getAttribute("id"), offered: at >= 0, title: pick("title"),
                      description: pick("facebookDescription"),
                      fixed: e.getAttribute("mode") === "static",
                      numero: Number(e.getAttribute("numero")) || 0 });
    });
    circuits.sort(function (a, b) { return (a.fixed - b.fixed) || (a.numero - b.numero); });
    done(circuits);
  };
  request.onerror = function () { done(null); };
  request.open("GET", BOARD_CONFIG);
  request.send();
}
