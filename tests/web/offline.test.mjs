// The page installed and offline, in headless Chromium: it is installable
// (web app manifest, icon, service worker), and once it has been opened it
// opens again and converts with its web server gone.
//
// Environment: VORTAN_SITE and MAKE_DEMO.

import assert from 'node:assert/strict';
import path from 'node:path';
import {after, before, test} from 'node:test';

import {demoCaptures} from './demo_files.mjs';
import {filePayloads, launchBrowser, openPage, serveSite} from './site_browser.mjs';

let browser, demo;

before(async () => {
  demo = demoCaptures();
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
});

test('the page is installable, and opened once it reloads and converts without its server', async () => {
  const server = await serveSite(path.resolve(process.env.VORTAN_SITE));
  const {page, context, problems} = await openPage(browser, server.url);
  const cdp = await context.newCDPSession(page);
  // The test's browser context is a private one, which no page can change.
  const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors.filter((e) => e.errorId !== 'in-incognito'), []);
  const manifest = await page.evaluate(async () =>
    (await fetch(document.querySelector('link[rel=manifest]').href)).json());
  assert.equal(manifest.short_name, 'vortan');
  assert.equal(manifest.display, 'standalone');
  await page.waitForSelector('body[data-offline="ready"]');

  // Gone: no new connection is taken and the open ones are closed.
  server.close();
  server.closeAllConnections();
  await context.setOffline(true);
  await page.reload();
  await page.waitForSelector('body[data-ready="true"]');
  // The converter runs in its worker, whose scripts were kept too.
  assert.ok(await page.evaluate(() => Boolean(page.converter.worker)), 'converter in its worker');
  await page.locator('#drop input[type=file]').setInputFiles(filePayloads(Object.entries(demo)));
  await page.waitForSelector('a[download="DEMO.MID"]');
  assert.equal(await page.locator('.song .message').count(), 0);
  // The reload's failed requests to the server are the browser's, not the page's.
  assert.deepEqual(problems.filter((p) => !/ERR_INTERNET_DISCONNECTED|Failed to load resource/.test(p)), []);
  await context.close();
});
