// The page's address and the browser's language, turned into the game's command line. Each
// parameter the game knows goes over as one "--name=value" argument, which the game's own command
// line reads (and where a value is bad, leaves out with one warning); any other parameter is left
// out here with one warning.
(function (exports) {
  'use strict';
  var options = ['culture', 'seed', 'rhythm', 'screen'];

  // The browser's language as the game names cultures: "tr-TR" plays in Turkish. Browsers often
  // name Turkish with no region ("tr"): that is taken as Turkey's Turkish.
  function cultureOf(language) {
    var name = String(language || '').replace('_', '-');
    if (!/^[A-Za-z]{2,3}(-[A-Za-z0-9]{2,8})*$/.test(name)) return 'en-US';
    var parts = name.split('-');
    parts[0] = parts[0].toLowerCase();
    if (parts.length > 1 && parts[1].length === 2) parts[1] = parts[1].toUpperCase();
    if (parts.length === 1 && parts[0] === 'tr') return 'tr-TR';
    return parts.join('-');
  }

  // search: location.search; language: navigator.language.
  // Returns { culture, turkish, args: [...], warnings: [...] }.
  function read(search, language) {
    var params = new URLSearchParams(search || '');
    var args = [];
    var warnings = [];
    var culture = cultureOf(language);
    var seen = {};
    params.forEach(function (value, name) {
      if (options.indexOf(name) < 0) {
        warnings.push('the address parameter "' + name + '" is not one the game knows (' + options.join(', ') + '); ignored');
        return;
      }
      if (seen[name]) {
        warnings.push('the address parameter "' + name + '" is given twice; the first is used');
        return;
      }
      seen[name] = true;
      if (name === 'culture') culture = value;
      else args.push('--' + name + '=' + value);
    });
    args.unshift('--culture=' + culture);
    return { culture: culture, turkish: culture === 'tr-TR', args: args, warnings: warnings };
  }

  exports.cultureOf = cultureOf;
  exports.read = read;
})(typeof module === 'object' && module.exports ? module.exports : (window.NumberPathAddress = {}));
