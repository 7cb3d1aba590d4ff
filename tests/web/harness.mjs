// The browser build in Debian's chromium, driven by playwright-core: a served bundle, a phone-
// sized touch page, and the game's own read-outs (web/pre.js) in world coordinates.
import { existsSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from '../../web/serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const site = process.env.BV_WEB_SITE || join(here, '..', '..', 'build-web', 'site');
const browserPath = process.env.BV_CHROMIUM || '/usr/bin/chromium';

export async function start() {
  if (!existsSync(join(site, 'brickvolley.wasm')))
    throw new Error(`no browser bundle in ${site}: build it with scripts/web --build-only`);
  if (!existsSync(browserPath)) throw new Error(`no chromium at ${browserPath} (Debian's chromium package)`);
  const server = await serve(site, 0);
  const browser = await chromium.launch({
    executablePath: browserPath,
    args: ['--headless=new', '--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--no-first-run', '--autoplay-policy=no-user-gesture-required'],
  });
  return { url: `http://127.0.0.1:${server.address().port}/`, browser,
           async close() { await browser.close(); server.close(); } };
}

// The page's address with an automation script to run (web/pre.js reads ?script=URL).
export function withScript(lines) {
  return '?script=' + encodeURIComponent('data:text/plain,' + encodeURIComponent(lines.join('\n')));
}

// A phone: 360 x 640 CSS pixels (or another size) at twice the density, touch only.
export async function phonePage(env, { script, query = '', locale = 'zh-CN', transfer, width = 360, height = 640 } = {}) {
  const context = await env.browser.newContext({ viewport: { width, height }, deviceScaleFactor: 2, isMobile: true,
                                                 hasTouch: true, locale });
  // Bytes that come over the network, the offline worker's included (headers and compressed bodies).
  if (transfer) {
    context.on('requestfinished', async (r) => {
      const response = await r.response().catch(() => null);
      if (!response || response.fromServiceWorker()) return;  // answered from the offline copy
      const s = await r.sizes().catch(() => null);
      if (s) transfer.bytes += s.responseBodySize + s.responseHeadersSize;
    });
  }
  const page = await context.newPage();
  const problems = [];
  const printed = [];
  page.on('pageerror', (e) => problems.push(e.message));
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push(m.text());
    else printed.push(m.text());
  });
  if (script !== undefined) await page.addInitScript((text) => { window.bvScript = text; }, script);
  const cdp = await context.newCDPSession(page);
  const game = new Game(page, cdp, problems, printed);
  game.context = context;
  game.url = env.url;
  await page.goto(env.url + query);
  return game;
}

export class Game {
  constructor(page, cdp, problems, printed) {
    this.page = page;
    this.cdp = cdp;
    this.problems = problems;
    this.printed = printed;  // what the game printed, line by line
  }
  // Waits for the game to print the n-th line (from 1) that starts with `prefix`; returns its rest.
  async printedLine(prefix, n = 1, timeout = 60000) {
    const end = Date.now() + timeout;
    for (;;) {
      const lines = this.printed.filter((t) => t.startsWith(prefix));
      if (lines.length >= n) return lines[n - 1].slice(prefix.length);
      if (Date.now() > end) throw new Error(`the game did not print "${prefix}" ${n} time(s) in ${timeout / 1000} s`);
      await this.page.waitForTimeout(20);
    }
  }
  // Waits until fn (run in the page) returns a true value, and returns it.
  async until(fn, arg, timeout = 20000) {
    const h = await this.page.waitForFunction(fn, arg, { timeout, polling: 50 });
    return h.jsonValue();
  }
  async scene(name, timeout) {
    return this.until((n) => window.Module && Module.bvScenes && Module.bvScenes[n] !== undefined && Module.bv.scene() === n,
                      name, timeout);
  }
  node(name) { return this.page.evaluate((n) => Module.bv.nodeRect(n), name); }
  texts(name) { return this.page.evaluate((n) => Module.bv.nodeTexts(n), name); }
  prefInt(key) { return this.page.evaluate((k) => Module.bv.prefInt(k), key); }
  prefText(key) { return this.page.evaluate((k) => Module.bv.prefText(k), key); }
  // World (origin at the centre, y up, 720 x 1280) to page pixels, through the letterbox.
  async toPage(x, y) {
    const box = await this.page.evaluate(() => {
      const r = Module.canvas.getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height };
    });
    const s = Math.min(box.width / 720, box.height / 1280);
    return { x: box.left + (box.width - 720 * s) / 2 + (x + 360) * s,
             y: box.top + (box.height - 1280 * s) / 2 + (640 - y) * s };
  }
  async touch(type, points) {
    await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map((p) => ({ x: p.x, y: p.y })) });
  }
  async tapNode(name) {
    const r = await this.until((n) => Module.bv.nodeRect(n), name);
    const p = await this.toPage(r.x + r.w / 2, r.y + r.h / 2);
    await this.touch('touchStart', [p]);
    await this.page.waitForTimeout(60);
    await this.touch('touchEnd', []);
  }
  // A finger pressed at `from`, drawn to `to` in a few steps and lifted there (world coordinates).
  async drag(from, to, steps = 6) {
    const a = await this.toPage(from.x, from.y);
    const b = await this.toPage(to.x, to.y);
    await this.touch('touchStart', [a]);
    for (let i = 1; i <= steps; ++i) {
      await this.page.waitForTimeout(16);
      await this.touch('touchMove', [{ x: a.x + ((b.x - a.x) * i) / steps, y: a.y + ((b.y - a.y) * i) / steps }]);
    }
    await this.page.waitForTimeout(50);
    await this.touch('touchEnd', []);
  }
  close() { return this.context.close(); }
  // Waits until every commit so far is in the browser's storage.
  async saved() {
    await this.until(() => Module.bvStoreIdle());
  }
}
