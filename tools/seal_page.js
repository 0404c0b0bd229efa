// Makes the page, one file: the template with the page's script and the
// module (its WebAssembly inside, from emscripten's SINGLE_FILE) in its one
// inline script, and that script's SHA-256 in the page's Content Security
// Policy, which lets it run and nothing else.
//   node seal_page.js TEMPLATE PAGE_SCRIPT MODULE_SCRIPT OUTPUT
'use strict';
const crypto = require('crypto');
const fs = require('fs');

const [template, pageScript, moduleScript, output] = process.argv.slice(2);
if (!output) {
  console.error('usage: seal_page.js TEMPLATE PAGE_SCRIPT MODULE_SCRIPT OUTPUT');
  process.exit(2);
}
const script = fs.readFileSync(pageScript, 'utf8') +
  '\nstartQuorandel(function (Module) {\n' + fs.readFileSync(moduleScript, 'utf8') + '\n});\n';
if (/<\/script/i.test(script) || /<!--/.test(script)) {
  console.error('seal_page.js: the script holds text that would end it inside the page');
  process.exit(1);
}
const hash = 'sha256-' + crypto.createHash('sha256').update(script, 'utf8').digest('base64');
const page = fs.readFileSync(template, 'utf8')
  .replace('@SCRIPT_HASH@', () => hash)
  .replace('@SCRIPT@', () => script);
fs.writeFileSync(output, page);
