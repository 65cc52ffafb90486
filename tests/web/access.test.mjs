// The page for everyone, in headless Chromium: axe-core finds no serious or
// critical fault (contrast included) on the page before and after a
// conversion; the page is used with the keyboard alone; on a phone it fits
// the screen and its targets take a finger; a drop anywhere on the window
// shows the overlay and is read.
//
// Environment: VORTAN_SITE and MAKE_DEMO.

import assert from 'node:assert/strict';
import {createRequire} from 'node:module';
import {before, test} from 'node:test';

import {demoCaptures} from './demo_files.mjs';
import {dropFiles, filePayloads, openPage, siteSession} from './site_browser.mjs';

const axePath = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
const session = siteSession();
let demo;

before(() => {
  demo = demoCaptures();
});

// The serious and critical violations axe finds, one line each.
async function accessibilityFaults(page) {
  if (!(await page.evaluate(() => 'axe' in window))) await page.addScriptTag({path: axePath});
  const violations = await page.evaluate(async () => (await window.axe.run(document)).violations);
  return violations.filter((v) => v.impact === 'serious' || v.impact === 'critical')
      .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
}

const demoFiles = () => filePayloads(Object.entries(demo));

test('axe finds no serious or critical fault, before and after a conversion', async () => {
  const {page, context, problems} = await openPage(session.browser, session.server.url);
  assert.deepEqual(await accessibilityFaults(page), []);
  // A song without its libraries first (the notice), then with them, a
  // library's pattern list open.
  await page.locator('#drop input[type=file]').setInputFiles(filePayloads([['DEMO.EX', demo['DEMO.EX']]]));
  await page.locator('.message.missing').waitFor();
  await page.locator('.roll-text summary').click();
  assert.deepEqual(await accessibilityFaults(page), []);
  await page.locator('#drop input[type=file]').setInputFiles(demoFiles());
  await page.waitForFunction(() => document.querySelectorAll('#libraries li.loaded').length === 7);
  await page.locator('#libraries summary', {hasText: 'Normal'}).click();
  await page.waitForSelector('a[download="DEMO.MID"]');
  assert.deepEqual(await accessibilityFaults(page), []);
  assert.deepEqual(problems, []);
  await context.close();
});

// Presses Tab until the focused element matches selector; false when it
// never does within limit presses.
async function tabTo(page, selector, limit = 80) {
  for (let i = 0; i < limit; ++i) {
    await page.keyboard.press('Tab');
    if (await page.evaluate((s) => document.activeElement?.matches(s), selector)) return true;
  }
  return false;
}

// The file chooser that pressing key opens. Chromium shows a chooser that
// the test has not yet asked to catch as its own, and so one run of many
// side by side sometimes misses it: the key is pressed again then.
async function chooserOpenedBy(page, key, attempts = 3) {
  for (let i = 0; i < attempts; ++i) {
    const chooser = page.waitForEvent('filechooser', {timeout: 10000}).catch(() => null);
    await page.keyboard.press(key);
    const opened = await chooser;
    if (opened) return opened;
  }
  throw new Error(`${key} opened no file chooser in ${attempts} tries`);
}

test('the keyboard alone chooses files, opens a library, zooms the roll and downloads', async () => {
  const {page, context, problems} = await openPage(session.browser, session.server.url);
  assert.ok(await tabTo(page, '#drop input[type=file]'), 'the file input takes the focus');
  const chooser = await chooserOpenedBy(page, 'Space');
  await chooser.setFiles(demoFiles());
  await page.waitForSelector('a[download="DEMO.MID"]');
  // The links come before the pictures, and the status follows those.
  await page.waitForFunction(() => /DEMO\.EX: converted/.test(document.getElementById('status').textContent));
  assert.match(await page.textContent('#chosen'), /^Read 8 files: DEMO\.EX/);

  await page.locator('#drop input[type=file]').focus();
  assert.ok(await tabTo(page, '#libraries li.section-Vari summary'), 'a library takes the focus');
  await page.keyboard.press('Enter');
  assert.match(await page.locator('#libraries li.section-Vari .pattern-list').innerText(), /Vari\.\$LB: 2 patterns/);

  assert.ok(await tabTo(page, '.roll-view'), 'the roll takes the focus');
  const scale = () => page.textContent('.roll-scale');
  const first = await scale();
  await page.keyboard.press('+');
  assert.notEqual(await scale(), first);
  await page.keyboard.press('ArrowRight');
  await page.waitForFunction(() => document.querySelector('.roll-view').scrollLeft > 0);

  await page.locator('#drop input[type=file]').focus();
  assert.ok(await tabTo(page, 'a[download="DEMO.SLG"]'), 'a download takes the focus');
  const [file] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Enter')]);
  assert.equal(file.suggestedFilename(), 'DEMO.SLG');
  assert.deepEqual(problems, []);
  await context.close();
});

test('on a phone the page fits the screen, takes a finger and shows its libraries on a tap', async () => {
  const {page, context, problems} = await openPage(session.browser, session.server.url, {
    viewport: {width: 375, height: 740}, deviceScaleFactor: 2, isMobile: true, hasTouch: true});
  const target = await page.locator('#drop').boundingBox();
  assert.ok(target.height >= 44 && target.width >= 300, `drop box ${target.width} x ${target.height}`);
  const button = await page.locator('#drop .choose').boundingBox();
  assert.ok(button.height >= 44, `button ${button.width} x ${button.height}`);
  await page.locator('#drop input[type=file]').setInputFiles(demoFiles());
  await page.waitForSelector('a[download="DEMO.MID"]');
  // The new result, below the fold of the phone, is scrolled into view.
  await page.waitForFunction(() => {
    const card = document.querySelector('.song').getBoundingClientRect();
    return card.top >= 0 && card.top < innerHeight;
  });
  const overflow = () => page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
  assert.equal(await overflow(), 0, 'nothing wider than the screen');
  await page.locator('#libraries summary', {hasText: 'Intro'}).tap();
  await page.locator('#libraries li.section-Intro .pattern-list').waitFor();
  assert.equal(await overflow(), 0, 'an open pattern list fits too');
  for (const selector of ['.roll-tools button', '.downloads a'])
    for (const box of await page.locator(selector).evaluateAll((all) => all.map((e) => e.getBoundingClientRect().toJSON())))
      assert.ok(box.height >= 32 && box.width >= 32, `${selector} ${box.width} x ${box.height}`);
  assert.deepEqual(await accessibilityFaults(page), []);
  assert.deepEqual(problems, []);
  await context.close();
});

test('files dragged over any part of the window show the overlay; dropped beside the box they are read', async () => {
  const {page, context, problems} = await openPage(session.browser, session.server.url);
  const overlay = page.locator('#drop-overlay');
  const transfer = await page.evaluateHandle(() => {
    const list = new DataTransfer();
    list.items.add(new File(['x'], 'A.EX'));
    return list;
  });
  assert.ok(await overlay.isHidden());
  await page.dispatchEvent('footer', 'dragenter', {dataTransfer: transfer});
  assert.ok(await overlay.isVisible(), 'the overlay shows');
  await page.dispatchEvent('footer', 'dragleave', {dataTransfer: transfer});
  assert.ok(await overlay.isHidden(), 'and goes when the files leave');

  await dropFiles(page, 'footer', [['DEMO.EX', demo['DEMO.EX']]]);
  await page.waitForSelector('a[download="DEMO.MID"]');
  assert.ok(await overlay.isHidden());
  assert.equal(await page.textContent('#chosen'), 'Read one file: DEMO.EX');
  assert.deepEqual(problems, []);
  await context.close();
});
