// The published site in a real browser: publishes kenc's sample project with
// zp, serves the site on 127.0.0.1 and drives headless Chromium over the
// DevTools protocol (--remote-debugging-pipe) through the frameset
// (nav/index.html), Xroot.ibLoad of a function, Xroot.viewSource of its
// line, the first of its diagrams (the image loads), the index frame set,
// and then a letter page, the filter frame set, an entity page, a diagram
// page and a source page each opened alone, the name search and the other
// pages of the site, then the table of contents and the pages of the report
// scripts (code review PDF, "Globals Report", "Globals Used" with a
// function's page). Any script exception, console error, failed request or
// answer other than 200 fails the test.
//   node site_browser.js PATH_TO_ZP PATH_TO_KENC
// Exits 77 (skipped) when no Chromium is installed. With KW_SCREENSHOT=FILE
// a screenshot of the frameset showing the function is saved there.
'use strict';
const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');

const [zp, kenc] = process.argv.slice(2).map((p) => path.resolve(p));

function findChromium() {
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    for (const dir of (process.env.PATH || '').split(':')) {
      const candidate = path.join(dir, name);
      if (dir && fs.existsSync(candidate)) return candidate;
    }
  }
  return null;
}

const chromium = findChromium();
if (!chromium) {
  console.log('SKIP: no chromium installed');
  process.exit(77);
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zp-browser-'));
const problems = [];
let browser = null;
let server = null;

let finishing = false;
function finish(code) {
  if (finishing) return;
  finishing = true;
  if (server) server.close();
  const done = () => {
    // Chromium's helper processes may still be writing into the profile for
    // a moment after the group is killed: the temporary directory is removed
    // on a best-effort basis, never failing the test.
    try {
      fs.rmSync(work, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    } catch (error) {
      console.log('note: could not remove ' + work + ': ' + error.code);
    }
    process.exit(code);
  };
  if (browser && browser.exitCode === null && browser.signalCode === null) {
    browser.removeAllListeners('exit');
    browser.on('exit', done);
    // The browser leads its own process group: its helpers go with it.
    try {
      process.kill(-browser.pid, 'SIGKILL');
    } catch (error) {
      browser.kill('SIGKILL');
    }
  } else {
    done();
  }
}
function fail(text) {
  console.log('FAIL: ' + text);
  for (const p of problems) console.log('  ' + p);
  finish(1);
}
setTimeout(() => fail('timed out'), 120000).unref();

// ---- publish the sample ----
const demo = execFileSync(kenc, ['--demo'], { cwd: work, encoding: 'utf8' });
const sample = (demo.match(/^Database: (.*)$/m) || [])[1];
if (!sample || !fs.existsSync(sample)) fail('kenc --demo gave no database');
fs.copyFileSync(sample, path.join(work, 'db.kdc'));
// The default reports: the site, the code review, the metrics, "Globals Used"
// and "Globals Report".
execFileSync(zp, ['db.kdc', '-o', 'out'], { cwd: work, stdio: 'ignore' });
const root = path.join(work, 'out');
const nav = path.join(root, 'nav');
if (!fs.existsSync(path.join(nav, 'srcStyles.css'))) fail('no site published');

// A function of the site with its source location (from its entity page).
function read(file) { return fs.readFileSync(file, 'latin1'); }
function pageOf(id, prefix) { return path.join(nav, 'html' + Math.floor(id / 1000), prefix + id + '.html'); }
let fn = null;
for (const name of fs.readdirSync(path.join(nav, 'index')).filter((n) => /^funcindex_[a-z]+\.html$/.test(n)).sort()) {
  for (const m of read(path.join(nav, 'index', name)).matchAll(/parent\.iE\((\d+),/g)) {
    const page = read(pageOf(Number(m[1]), 'ib'));
    const src = Number((page.match(/var srcid = (\d+);/) || [])[1]);
    const line = Number((page.match(/var srcline = (\d+);/) || [])[1]);
    const diagram = page.match(/graphics\[0\]=\{eid:'(\d+)',vname:'([^'\\]*)',file:'([^'\\]*)'\};/);
    if (src > 0 && line > 0 && diagram) {
      fn = { id: Number(m[1]), src, line, letterPage: name,
             diagram: { eid: diagram[1], view: diagram[2], file: diagram[3] } };
      break;
    }
  }
  if (fn) break;
}
if (!fn) fail('no function with a source location and a diagram in the index');

// ---- the server ----
const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.png': 'image/png',
                '.gif': 'image/gif', '.jpg': 'image/jpeg', '.data': 'text/plain', '.pdf': 'application/pdf' };
server = http.createServer((request, response) => {
  const url = new URL(request.url, 'http://127.0.0.1');
  if (url.pathname === '/favicon.ico') {  // asked for by the browser itself, not by a page
    response.writeHead(204);
    response.end();
    return;
  }
  const file = path.join(root, decodeURIComponent(url.pathname));
  if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    problems.push('not found: ' + url.pathname);
    response.writeHead(404);
    response.end();
    return;
  }
  response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(response);
});

// ---- the browser, over the DevTools pipe ----
let nextId = 0;
const waiting = new Map();
let sessionId = null;
function send(method, params = {}, session = sessionId) {
  const id = ++nextId;
  const message = { id, method, params };
  if (session) message.sessionId = session;
  browser.stdio[3].write(JSON.stringify(message) + '\0');
  return new Promise((resolve, reject) => waiting.set(id, { resolve, reject, method }));
}
function onMessage(message) {
  if (message.id && waiting.has(message.id)) {
    const { resolve, reject, method } = waiting.get(message.id);
    waiting.delete(message.id);
    if (message.error) reject(new Error(method + ': ' + message.error.message));
    else resolve(message.result);
    return;
  }
  const p = message.params || {};
  switch (message.method) {
    case 'Runtime.exceptionThrown':
      problems.push('exception: ' + (p.exceptionDetails.exception ? p.exceptionDetails.exception.description
                                                                  : p.exceptionDetails.text) +
                    ' at ' + p.exceptionDetails.url + ':' + p.exceptionDetails.lineNumber);
      break;
    case 'Runtime.consoleAPICalled':
      if (p.type === 'error' || p.type === 'assert')
        problems.push('console ' + p.type + ': ' + p.args.map((a) => a.value || a.description).join(' '));
      break;
    case 'Log.entryAdded':
      if (p.entry.level === 'error') problems.push('log: ' + p.entry.text + ' ' + (p.entry.url || ''));
      break;
    case 'Network.loadingFailed':
      if (!p.canceled) problems.push('request failed: ' + p.errorText);
      break;
    case 'Network.responseReceived':
      if (p.response.status >= 400) problems.push('status ' + p.response.status + ': ' + p.response.url);
      break;
  }
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
async function evaluate(expression) {
  const result = await send('Runtime.evaluate', { expression, returnByValue: true });
  if (result.exceptionDetails) throw new Error('evaluating ' + expression + ': ' + result.exceptionDetails.text);
  return result.result.value;
}
// Waits until the expression (evaluated in the top page) is true.
async function until(what, expression, ms = 15000) {
  for (const end = Date.now() + ms; Date.now() < end; await sleep(100)) {
    try {
      if (await evaluate(expression)) return;
    } catch (e) { /* a frame between two pages */ }
  }
  fail('waiting for ' + what + ': ' + expression);
}
async function open(url) {
  await send('Page.navigate', { url });
  await until('the page ' + url, "document.readyState === 'complete'");
}

async function main() {
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const base = 'http://127.0.0.1:' + server.address().port + '/nav/';
  browser = spawn(chromium, ['--headless', '--no-sandbox', '--remote-debugging-pipe', '--disable-gpu',
                             '--no-first-run', '--disable-extensions', '--user-data-dir=' + path.join(work, 'profile'),
                             '--window-size=1280,900'],
                  { stdio: ['ignore', 'ignore', 'ignore', 'pipe', 'pipe'], detached: true });
  browser.on('exit', (code) => { if (browser) problems.push('chromium exited ' + code); });
  let buffer = '';
  browser.stdio[4].on('data', (chunk) => {
    buffer += chunk.toString('utf8');
    for (let at; (at = buffer.indexOf('\0')) >= 0; buffer = buffer.slice(at + 1)) onMessage(JSON.parse(buffer.slice(0, at)));
  });

  const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
  ({ sessionId } = await send('Target.attachToTarget', { targetId, flatten: true }, null));
  for (const domain of ['Runtime', 'Log', 'Network', 'Page']) await send(domain + '.enable');

  // The frameset: the menu, the filters with their first list, the indexes.
  await open(base + 'index.html');
  await until('the index frame set', "/index\\/zpIndex\\.html$/.test(frames.view.location.href) && " +
                                     "frames.view.frames.index.document.readyState === 'complete' && " +
                                     "frames.view.frames.index.document.getElementsByTagName('tr').length > 0");
  await until('the filter list', "/\\/filters\\//.test(frames.filters.frames.fltrList.location.href) && " +
                                 "frames.filters.frames.fltrList.document.readyState === 'complete'");

  // The function: its entity page in info, its source at its line in view.
  await evaluate('Xroot.ibLoad(' + fn.id + ')');
  const ib = 'ib' + fn.id + '.html';
  await until('the entity page', "frames.info.location.href.endsWith('" + ib + "') && " +
                                 "frames.info.document.readyState === 'complete' && " +
                                 "frames.info.document.getElementsByClassName('zpTreeRow').length > 1");
  const src = 's' + fn.src + '.html';
  await until('its source', "frames.view.location.href.endsWith('" + src + '#' + fn.line + "') && " +
                            "frames.view.document.readyState === 'complete' && " +
                            "frames.view.zpMarked && frames.view.zpMarked.getElementsByTagName('a')[0].name === '" +
                            fn.line + "'");
  if (process.env.KW_SCREENSHOT) {
    const shot = await send('Page.captureScreenshot', { format: 'png' });
    fs.writeFileSync(process.env.KW_SCREENSHOT, Buffer.from(shot.data, 'base64'));
  }
  // Its first diagram, from the list below its tree, in the view frame.
  const imageLoaded = "(function(){var i=%s.document.getElementById('zpDiagramImage');" +
                      "return !!i && i.complete && i.naturalWidth > 0;})()";
  await evaluate("frames.info.document.getElementsByClassName('zpDiagram')[0].click(); 1");
  await until('its diagram', "/graphics\\/zpGraphics\\.html\\?/.test(frames.view.location.href) && " +
                             imageLoaded.replace('%s', 'frames.view'));
  // viewSource of another line of the same page moves the mark.
  await evaluate('Xroot.viewSource(' + fn.src + ',1)');
  await until('line 1', "frames.view.location.hash === '#1' && " +
                        "frames.view.zpMarked.getElementsByTagName('a')[0].name === '1'");
  // A folder of the tree closes and opens again.
  await evaluate("(function(){var w=frames.info;for(var i=1;i<w.zpTreeNodes.length;++i)" +
                 "if(w.zpTreeNodes[i].children.length){w.zpTreeToggle(i);w.zpTreeToggle(i);return}})()");

  // Pages opened alone.
  await open(base + 'index/' + fn.letterPage);
  await until('the letter rows', "document.getElementsByTagName('tr').length > 0");
  await open(base + 'filters/frames.html');
  await until('the filter list alone', "frames.fltrList && /\\/filters\\//.test(frames.fltrList.location.href) && " +
                                       "frames.fltrList.document.readyState === 'complete'");
  await open(base + 'html' + Math.floor(fn.id / 1000) + '/' + ib);
  await until('the entity page alone', "document.getElementsByClassName('zpTreeRow').length > 1");
  await open(base + 'graphics/zpGraphics.html?eid=' + fn.diagram.eid + '&file=' +
             encodeURIComponent(fn.diagram.file) + '&view=' + encodeURIComponent(fn.diagram.view));
  await until('the diagram alone', imageLoaded.replace('%s', 'window'));
  await open(base + 'html' + Math.floor(fn.src / 1000) + '/' + src + '#' + fn.line);
  await until('the source page alone', "window.zpMarked && zpMarked.getElementsByTagName('a')[0].name === '" +
                                       fn.line + "'");
  // The menu's name search, and the other pages of the site alone.
  await open(base + 'zpLocalSearch.html');
  await evaluate("document.forms[0].searchstring.value = 'a'; searchIndex(document.forms[0]); 1");
  await until('the name search', "Number(document.forms[0].MatchCount.value) > 0");
  for (const page of ['jdb.html', 'zpMenuHelp.html', 'zpNoSrc.html', 'zpNetSearch.html', 'zpSearchApp.html',
                      'srcFrames.html', 'infoFrames.html', 'zpAbout.html', 'blank.html', 'index/zpIndex.html',
                      'graphics/zpGraphics.html'])
    await open(base + page);
  // The table of contents and the reports of the scripts it links, with a
  // function's "Globals Used" page.
  const ioPage = (read(path.join(root, 'ioreports', 'ioreports.html')).match(/href="(io\d+\/io\d+\.html)"/) ||
                  [])[1];
  if (!ioPage) fail('no function page in ioreports.html');
  if (!read(path.join(root, 'cr', 'db.pdf')).startsWith('%PDF-')) fail('cr/db.pdf is no PDF');
  for (const page of ['../index.html', '../toc.html', '../globalreports/globalreports.html',
                      '../ioreports/ioreports.html', '../ioreports/' + ioPage, '../cr/db.pdf'])
    await open(base + page);
  await sleep(300);  // late errors of the last page
  if (problems.length) fail(problems.length + ' problem(s)');
  console.log('OK: function ' + fn.id + ' at ' + src + '#' + fn.line);
  finish(0);
}

main().catch((e) => fail(e.stack || String(e)));
