// The built site served from this machine and headless Chromium to open it,
// for the browser tests. CHROMIUM names the browser (else chromium on PATH,
// else /usr/bin/chromium).

import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

import {after, before} from 'node:test';

import {chromium} from 'playwright-core';

const mimeTypes = {'.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
                   '.wasm': 'application/wasm', '.png': 'image/png', '.svg': 'image/svg+xml',
                   '.webmanifest': 'application/manifest+json'};

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  const found = spawnSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'});
  return found.status === 0 ? found.stdout.trim() : '/usr/bin/chromium';
}

// Serves dir on 127.0.0.1 and counts every byte it sends (bytesSent); url
// is the site's address.
export function serveSite(dir) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(dir, name === '/' ? 'index.html' : name);
    if (!file.startsWith(dir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    const body = fs.readFileSync(file);
    server.bytesSent += body.length;
    response.writeHead(200, {'Content-Type': mimeTypes[path.extname(file)] ?? 'application/octet-stream'});
    response.end(body);
  });
  server.bytesSent = 0;
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
    server.url = `http://127.0.0.1:${server.address().port}/`;
    resolve(server);
  }));
}

export function launchBrowser(extraArgs = []) {
  const root = process.getuid?.() === 0;
  return chromium.launch({
    executablePath: chromiumPath(),
    chromiumSandbox: !root,  // the sandbox cannot run as root
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', ...extraArgs],
  });
}

// Opens url in a fresh context (options as Playwright's newContext takes
// them) and waits for the converter to be ready; problems collects the
// page's errors and any request outside the site.
export async function openPage(browser, url, options = {}) {
  const context = await browser.newContext({acceptDownloads: true, viewport: {width: 1100, height: 900},
                                            ...options});
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  page.on('console', (m) => m.type() === 'error' && problems.push(m.text()));
  const folder = url.replace(/[^/]*$/, '');
  page.on('request', (r) => !r.url().startsWith(folder) && !r.url().startsWith('blob:') &&
                            !r.url().startsWith('data:') && problems.push(`request to ${r.url()}`));
  await page.goto(url);
  await page.waitForSelector('body[data-ready="true"]');
  return {page, context, problems};
}

// Opens url as openPage does, converts the files given (as setInputFiles
// takes them) and waits for the song stem.EX's MIDI link: {page, context,
// problems, card: the song's card}.
export async function openWithSong(browser, url, files, stem) {
  const opened = await openPage(browser, url);
  await opened.page.locator('#drop input[type=file]').setInputFiles(files);
  await opened.page.waitForSelector(`a[download="${stem}.MID"]`);
  return {...opened, card: opened.page.locator(`[data-song="${stem}.EX"]`)};
}

// Drops files ([[name, bytes]]) on the element that selector names, as a
// user drags them in from elsewhere.
export async function dropFiles(page, selector, files) {
  const transfer = await page.evaluateHandle((entries) => {
    const list = new DataTransfer();
    for (const [name, bytes] of entries) list.items.add(new File([new Uint8Array(bytes)], name));
    return list;
  }, files.map(([name, bytes]) => [name, [...bytes]]));
  for (const type of ['dragenter', 'dragover', 'drop'])
    await page.dispatchEvent(selector, type, {dataTransfer: transfer});
}

// Files for Playwright's setInputFiles and file choosers.
export const filePayloads = (files) =>
  files.map(([name, buffer]) => ({name, mimeType: 'application/octet-stream', buffer}));

// Serves VORTAN_SITE and launches the browser (with the extra arguments
// given) before the tests of a file, and ends both after them: {server,
// browser}, filled in then.
export function siteSession(browserArgs = []) {
  const session = {};
  before(async () => {
    session.server = await serveSite(path.resolve(process.env.VORTAN_SITE));
    session.browser = await launchBrowser(browserArgs);
  });
  after(async () => {
    await session.browser?.close();
    session.server?.close();
  });
  return session;
}
