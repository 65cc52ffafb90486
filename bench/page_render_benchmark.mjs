// How fast the page renders the demo to a WAV file ("Download WAV") in
// headless Chromium: per round a fresh page converts the demo and renders
// it twice, the first render with loading the synthesiser and the sound
// font, the second with them loaded. With two built sites the rounds take
// them in turn (A B, B A, ...), so that both see the same load.
//
//   MAKE_DEMO=build/demo/make_demo VORTAN_SECTION_NAMES=build/section-names.txt \
//     node bench/page_render_benchmark.mjs SITE [SITE_B] [ROUNDS]
//
// SITE: a built site (build-web/site); the npm packages of tests/web
// installed (scripts/install-deps.sh).
// Prints each render's times real time, the longest task of the page's
// thread during the renders and the load average, then the medians and
// ranges. ROUNDS: 5.

import os from 'node:os';
import path from 'node:path';

import {demoCaptures} from '../tests/web/demo_files.mjs';
import {filePayloads, launchBrowser, openPage, serveSite} from '../tests/web/site_browser.mjs';

const args = process.argv.slice(2);
const rounds = /^\d+$/.test(args.at(-1) ?? '') ? Number(args.pop()) : 5;
if (!args.length || args.length > 2 || !process.env.MAKE_DEMO || !process.env.VORTAN_SECTION_NAMES) {
  console.error('usage: MAKE_DEMO=PROGRAM VORTAN_SECTION_NAMES=FILE node bench/page_render_benchmark.mjs ' +
                'SITE [SITE_B] [ROUNDS]');
  process.exit(2);
}

// The renders of one round in site: [first, second] in times real time,
// and the longest task of the page's thread meanwhile.
async function round(browser, server, demo) {
  const {page, context} = await openPage(browser, server.url);
  await page.locator('#drop input[type=file]').setInputFiles(filePayloads(Object.entries(demo)));
  await page.waitForSelector('a[download="DEMO.MID"]');
  await page.evaluate(() => {
    window.longestTask = 0;
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) window.longestTask = Math.max(window.longestTask, entry.duration);
    }).observe({type: 'longtask'});
  });
  const card = page.locator('[data-song="DEMO.EX"]');
  for (let i = 0; i < 2; ++i) {
    await page.locator('a[download="DEMO.WAV"]').evaluateAll((links) => links.forEach((link) => link.remove()));
    await card.locator('[data-action="render-wav"]').click();
    await card.locator('a[download="DEMO.WAV"]').waitFor({timeout: 300000});
  }
  const renders = await page.evaluate(() => window.vortanRenders);
  const longestTask = await page.evaluate(() => window.longestTask);
  await context.close();
  return {speeds: renders.map((r) => r.seconds * 1000 / r.ms), longestTask};
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const summary = (values) => `${median(values).toFixed(1)}x (${Math.min(...values).toFixed(1)}-` +
                            `${Math.max(...values).toFixed(1)})`;

const demo = demoCaptures();
const sites = await Promise.all(args.map(async (dir, i) => ({
  name: args.length > 1 ? 'AB'[i] : 'site', dir, server: await serveSite(path.resolve(dir)), results: [],
})));
const browser = await launchBrowser();
try {
  for (let r = 0; r < rounds; ++r) {
    for (const site of r % 2 ? [...sites].reverse() : sites) {
      const load = os.loadavg()[0];
      const result = await round(browser, site.server, demo);
      site.results.push(result);
      console.log(`${site.name}: first ${result.speeds[0].toFixed(1)}x, second ${result.speeds[1].toFixed(1)}x ` +
                  `real time; longest task ${result.longestTask.toFixed(0)} ms; load ${load.toFixed(1)}`);
    }
  }
  for (const site of sites)
    console.log(`${site.name} (${site.dir}): first render ${summary(site.results.map((r) => r.speeds[0]))}, ` +
                `second ${summary(site.results.map((r) => r.speeds[1]))}, median of ${rounds}`);
} finally {
  await browser.close();
  sites.forEach((site) => site.server.close());
}
