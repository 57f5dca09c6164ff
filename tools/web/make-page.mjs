// Writes the page of a browser build into its served folder, after the link:
// index.html (src/engine/web/page.html with loader.js and the build's list of
// index.js, index.wasm and index.data, their sizes and SHA-256, which the page
// checks before it starts them), sw.js (the offline worker, naming every file
// of the folder with its size and SHA-256 under this build's version) and
// manifest.webmanifest. The version is a digest of everything served, so a
// new build has a new one and its worker replaces the old files as a whole.
//   node tools/web/make-page.mjs SITE_DIR SOURCE_DIR     (cmake/Web.cmake)
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [site, source] = process.argv.slice(2);
if (!site || !source) {
  console.error('usage: node make-page.mjs SITE_DIR SOURCE_DIR');
  process.exit(2);
}

// The game's files the page fetches and checks itself, then the rest of the folder.
const game = ['index.js', 'index.wasm', 'index.data'];
const icons = ['santa-cart-192.png', 'santa-cart-512.png', 'favicon.ico'];

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');
function entry(bytes) {
  return { size: bytes.length, sha256: sha256(bytes) };
}
function read(dir, name) {
  try {
    return readFileSync(join(dir, name));
  } catch (e) {
    console.error(`make-page: cannot read ${join(dir, name)}: ${e.message}`);
    process.exit(1);
  }
}

const files = {};
for (const name of game) files[name] = entry(read(site, name));
const manifest = read(source, 'manifest.webmanifest');
JSON.parse(manifest);  // a broken manifest stops the build here, not the install
writeFileSync(join(site, 'manifest.webmanifest'), manifest);
const served = { 'manifest.webmanifest': entry(manifest) };
for (const name of icons) served[name] = entry(read(site, name));

// The version covers every input of what is served, the page's own sources included.
const template = read(source, 'page.html').toString('utf8');
const loader = read(source, 'loader.js').toString('utf8');
const worker = read(source, 'sw.js').toString('utf8');
const digest = createHash('sha256');
for (const [name, f] of Object.entries({ ...files, ...served })) digest.update(`${name} ${f.sha256}\n`);
for (const text of [template, loader, worker]) digest.update(sha256(Buffer.from(text)) + '\n');
const version = digest.digest('hex').slice(0, 16);

function fill(text, mark, value, what) {
  if (!text.includes(mark)) {
    console.error(`make-page: ${what} lacks ${mark}`);
    process.exit(1);
  }
  return text.split(mark).join(value);
}
// "</" cannot end the script early inside the page.
const inline = (value) => JSON.stringify(value).replace(/</g, '\\u003c');
let page = fill(template, '/*BUILD*/null', inline({ version, files }), 'page.html');
page = fill(page, '/*LOADER*/', loader.replace(/<\/script/gi, '<\\/script'), 'page.html');
const html = Buffer.from(page, 'utf8');
writeFileSync(join(site, 'index.html'), html);

const all = { 'index.html': entry(html), ...files, ...served };
writeFileSync(join(site, 'sw.js'), fill(worker, '/*BUILD*/null', JSON.stringify({ version, files: all }), 'sw.js'));
console.log(`make-page: version ${version}, ${Object.keys(all).length} files in ${site}`);
