// An Ada project's published site in headless Chromium (over the DevTools
// pipe): the frameset (nav/index.html), the entity page of the main
// procedure with its source at its line, the page of the procedure it calls,
// and the Ada reports' site. The pages must show the cross-references (Main
// calls R, R is called by Main); any script exception, console error, failed
// request or answer other than 200 fails.
//   node ada_site_browser.js SITE_DIR MAIN_ID CALLED_ID
// Exits 77 (skipped) when no Chromium is installed. With KW_SCREENSHOT=FILE
// a screenshot of the frameset showing Main is saved there.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');

const [root, mainId, calledId] = [path.resolve(process.argv[2]), Number(process.argv[3]), Number(process.argv[4])];

function findChromium() {
  for (const name of ['chromium', 'chromium-browser', 'google-chrome'])
    for (const dir of (process.env.PATH || '').split(':'))
      if (dir && fs.existsSync(path.join(dir, name))) return path.join(dir, name);
  return null;
}
const chromium = findChromium();
if (!chromium) {
  console.log('SKIP: no chromium installed');
  process.exit(77);
}

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zp-ada-browser-'));
const problems = [];
let browser = null;
let server = null;
let finishing = false;
function finish(code) {
  if (finishing) return;
  finishing = true;
  if (server) server.close();
  const done = () => {
    try {  // Chromium's helpers may still write into the profile for a moment
      fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    } catch (error) { /* best effort */ }
    process.exit(code);
  };
  if (browser && browser.exitCode === null && browser.signalCode === null) {
    browser.removeAllListeners('exit');
    browser.on('exit', done);
    try { process.kill(-browser.pid, 'SIGKILL'); } catch (error) { browser.kill('SIGKILL'); }
  } else {
    done();
  }
}
function fail(text) {
  console.log('FAIL: ' + text);
  for (const p of problems) console.log('  ' + p);
  finish(1);
}
setTimeout(() => fail('timed out'), 90000).unref();

const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.png': 'image/png',
                '.gif': 'image/gif', '.jpg': 'image/jpeg', '.data': 'text/plain' };
server = http.createServer((request, response) => {
  const url = new URL(request.url, 'http://127.0.0.1');
  if (url.pathname === '/favicon.ico') {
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
  if (message.method === 'Runtime.exceptionThrown')
    problems.push('exception: ' + p.exceptionDetails.text + ' at ' + p.exceptionDetails.url);
  else if (message.method === 'Runtime.consoleAPICalled' && (p.type === 'error' || p.type === 'assert'))
    problems.push('console ' + p.type + ': ' + p.args.map((a) => a.value || a.description).join(' '));
  else if (message.method === 'Log.entryAdded' && p.entry.level === 'error')
    problems.push('log: ' + p.entry.text + ' ' + (p.entry.url || ''));
  else if (message.method === 'Network.loadingFailed' && !p.canceled)
    problems.push('request failed: ' + p.errorText);
  else if (message.method === 'Network.responseReceived' && p.response.status >= 400)
    problems.push('status ' + p.response.status + ': ' + p.response.url);
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
async function evaluate(expression) {
  const result = await send('Runtime.evaluate', { expression, returnByValue: true });
  if (result.exceptionDetails) throw new Error('evaluating ' + expression + ': ' + result.exceptionDetails.text);
  return result.result.value;
}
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
const text = (frame) => evaluate(frame + '.document.body.innerText');

// The entity page of id in the info frame, its tree drawn.
async function showEntity(id) {
  await evaluate('Xroot.ibLoad(' + id + ')');
  await until('the entity page ' + id, "frames.info.location.href.endsWith('/ib" + id + ".html') && " +
                                       "frames.info.document.readyState === 'complete' && " +
                                       "frames.info.document.getElementsByClassName('zpTreeRow').length > 1");
  return text('frames.info');
}

async function main() {
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const base = 'http://127.0.0.1:' + server.address().port + '/';
  browser = spawn(chromium, ['--headless', '--no-sandbox', '--remote-debugging-pipe', '--disable-gpu',
                             '--no-first-run', '--disable-extensions', '--user-data-dir=' + profile,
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

  await open(base + 'nav/index.html');
  await until('the index frame set', "/index\\/zpIndex\\.html$/.test(frames.view.location.href) && " +
                                     "frames.view.frames.index.document.readyState === 'complete'");
  const mainPage = await showEntity(mainId);
  for (const want of [/Withs\s+P\b/, /Calls\s+R\b/])
    if (!want.test(mainPage)) fail('Main\'s page lacks ' + want + ':\n' + mainPage);
  await until('Main\'s source', "/\\/s\\d+\\.html#2$/.test(frames.view.location.href) && " +
                                "frames.view.document.readyState === 'complete' && !!frames.view.zpMarked");
  const source = await text('frames.view');
  if (!/P\.R;/.test(source)) fail('the source of main.adb lacks the call:\n' + source);
  if (process.env.KW_SCREENSHOT) {
    const shot = await send('Page.captureScreenshot', { format: 'png' });
    fs.writeFileSync(process.env.KW_SCREENSHOT, Buffer.from(shot.data, 'base64'));
  }
  const calledPage = await showEntity(calledId);
  if (!/Called By\s+Main\b/.test(calledPage)) fail('R\'s page lacks its caller:\n' + calledPage);

  await open(base + 'kenreports/index.html');
  await open(base + 'kenreports/progunit_xref_R.html');
  if (!/Call\s*\[\s*main\.adb,\s*4\s*\]\s*Main/.test(await text('window')))
    fail('the cross-reference of R lacks the call:\n' + (await text('window')));
  await sleep(300);  // late errors of the last page
  if (problems.length) fail(problems.length + ' problem(s)');
  console.log('OK: Main ' + mainId + ', R ' + calledId);
  finish(0);
}

main().catch((e) => fail(e.stack || String(e)));
