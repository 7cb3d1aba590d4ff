// The browser build played as a phone plays it: Debian's chromium, a 360 x 640 touch screen, the
// bundle served on 127.0.0.1. Figures (load times, transfer, frame times) are printed for the
// notes; the checks hold what a player must get.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { phonePage, start, withScript } from './harness.mjs';

let env;
before(async () => { env = await start(); });
after(async () => { await env?.close(); });

// Touch drags until the pass panel shows. The first aims are those of level 1's committed winning
// line (tests/levels/replays); should the browser's frame times carry a ball elsewhere, the
// drags go on round the board.
async function playToWin(game, timeout = 240000) {
  const aims = [{ x: -393.9, y: -320.5 }, { x: 76.5, y: -313.7 }, { x: 79.2, y: -334.3 }, { x: 0, y: 250 },
                { x: -180, y: 250 }, { x: 180, y: 250 }, { x: -300, y: 0 }, { x: 300, y: 0 }];
  const end = Date.now() + timeout;
  for (let i = 0; Date.now() < end; ++i) {
    if (await game.node('BtnNext')) return i;
    const aim = aims[i % aims.length];
    await game.drag({ x: aim.x * 0.9, y: aim.y }, aim);
    // The volley flies until every ball is back and the next turn starts.
    await game.page.waitForTimeout(500);
  }
  assert.fail('level 1 was not won by touch within ' + timeout / 1000 + ' s');
}

async function progress(game) {
  return { index: await game.prefInt('index'), coin: await game.prefInt('coin'), notes: await game.prefText('levelNote') };
}

describe('the page on a phone', () => {
  test('loads, shows the lobby, and a won level 1 with its coins is still there after a reload', async () => {
    const transfer = { bytes: 0 };
    const game = await phonePage(env, { transfer });
    await game.scene('StartScene', 15000);
    const times = await game.page.evaluate(() => ({ first: Module.bvFirstFrameAt, lobby: Module.bvScenes.StartScene }));
    console.log(`first frame ${times.first.toFixed(0)} ms, lobby ${times.lobby.toFixed(0)} ms after navigation`);
    // The lobby's start button is where the layout puts it, and nothing is saved yet.
    const play = await game.node('BtnPlay');
    assert.ok(play && play.w > 200 && play.y < 0 && play.y > -400, 'the lobby shows its start button: ' + JSON.stringify(play));
    assert.equal(await game.prefInt('index'), 0, 'a first visit starts with nothing saved');
    // The offline copy is made during the first visit; what came over the network is the visit.
    await game.page.evaluate(() => navigator.serviceWorker.ready);
    await game.page.waitForTimeout(500);
    console.log(`first visit: ${(transfer.bytes / 1e6).toFixed(2)} MB over the network (gzip), offline copy included`);

    await game.tapNode('BtnPlay');
    await game.scene('GameScene');
    // The level start panel waits for its start button.
    await game.page.waitForTimeout(500);
    await game.tapNode('BtnStart');
    console.log(`level 1 won after ${await playToWin(game)} touch drags`);
    await game.saved();
    const won = await progress(game);
    assert.ok(won.index >= 2, 'the win unlocks level 2: ' + JSON.stringify(won));

    await game.page.reload();
    await game.scene('StartScene', 15000);
    assert.deepEqual(await progress(game), won, 'the reloaded page has the win, the coins and the unlocked level');
    assert.deepEqual(game.problems, []);
    await game.close();
  });

  test('installs on a home screen and plays offline after the first visit', async () => {
    const game = await phonePage(env);
    await game.scene('StartScene', 15000);
    await game.page.evaluate(() => navigator.serviceWorker.ready);
    await game.until(() => navigator.serviceWorker.controller !== null);  // it claims the page once active
    // The browser would offer to install it (a private window is the one thing in the way here).
    const { installabilityErrors } = await game.cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors.map((e) => e.errorId).filter((id) => id !== 'in-incognito'), []);
    const manifest = JSON.parse((await game.cdp.send('Page.getAppManifest')).data);
    assert.equal(manifest.display, 'fullscreen');
    assert.equal(manifest.orientation, 'portrait');
    assert.ok(manifest.icons.some((i) => i.sizes === '512x512'), 'a large icon for the home screen');
    await game.context.setOffline(true);
    await game.page.reload();
    await game.scene('StartScene', 15000);
    assert.ok(await game.node('BtnPlay'), 'the lobby shows without the network');
    assert.deepEqual(game.problems, []);
    await game.close();
  });

  // Each cycle wins the next level (the win sent as the board sends it) and reloads; the save
  // must have every win. BV_WEB_RELOAD_CYCLES sets how many (the figure in the notes: 20).
  test('keeps every win across reloads', async () => {
    const cycles = Number(process.env.BV_WEB_RELOAD_CYCLES || 3);
    const game = await phonePage(env);
    let lost = 0;
    for (let level = 1; level <= cycles; ++level) {
      await game.page.goto(game.url + withScript([`level ${level}`, 'until GAME_SHOOP_START', 'emit GAME_WIN']));
      await game.until(() => window.Module && Module.bv && Module.bv.nodeRect('BtnNext'));
      await game.saved();
      await game.page.goto(game.url);
      await game.scene('StartScene', 15000);
      if ((await game.prefInt('index')) !== level + 1) ++lost;
    }
    console.log(`reload cycles: ${cycles}, wins lost: ${lost}`);
    assert.equal(lost, 0);
    assert.deepEqual(game.problems, []);
    await game.close();
  });
});

describe('a taller phone', () => {
  test('letterboxes the picture sharp, touches land where they show, and sound starts at a touch', async () => {
    const game = await phonePage(env, { width: 390, height: 844 });
    await game.scene('StartScene', 15000);
    const canvas = await game.page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    assert.deepEqual(canvas, [780, 1688], "the canvas draws at the screen's own pixels");
    // Browsers hold sound back until a touch; the first one starts it.
    await game.page.evaluate(() => Module.SDL2.audioContext.suspend());
    await game.tapNode('BtnPlay');
    await game.scene('GameScene');
    assert.equal(await game.page.evaluate(() => Module.SDL2.audioContext.state), 'running');
    assert.deepEqual(game.problems, []);
    await game.close();
  });
});

describe('the language', () => {
  test("is the browser's", async () => {
    const shown = {};
    for (const locale of ['zh-CN', 'en-US']) {
      const game = await phonePage(env, { locale });
      await game.scene('StartScene', 15000);
      shown[locale] = (await game.texts('BtnPlay')).join(' ');
      await game.close();
    }
    assert.match(shown['zh-CN'], /[\u4e00-\u9fff]/, 'Chinese on a Chinese browser: ' + shown['zh-CN']);
    assert.match(shown['en-US'], /^[\x20-\x7e]+$/, 'English on an English browser: ' + shown['en-US']);
  });
});

describe('a volley of 500 balls', () => {
  test('flies to its end in the browser, and the game reports the work of each frame', async () => {
    const game = await phonePage(env, { query: withScript(['level 1', 'until GAME_SHOOP_START', 'emit GAME_CREATE_BALL 500',
                                                           'frames 2', 'state', 'aim 80', 'fire',
                                                           'until GAME_SHOOP_START 180', 'state']) });
    const before = JSON.parse(await game.printedLine('board ', 1));
    await game.page.evaluate(() => Module.bv.resetFrameTimes());
    assert.equal(before.balls.length, 500, 'the launcher holds 500 balls');
    const afterVolley = JSON.parse(await game.printedLine('board ', 2, 240000));
    const { work } = await game.page.evaluate(() => Module.bv.frameTimes());
    assert.ok(afterVolley.score > before.score, `the volley scored: ${before.score} -> ${afterVolley.score}`);
    assert.equal(afterVolley.balls.length, 500);
    assert.ok(afterVolley.balls.every((b) => b === 'Ready'), 'every ball is back: ' + [...new Set(afterVolley.balls)]);
    assert.ok(work.length > 60, 'the game timed the frames of the volley: ' + work.length);
    const sorted = [...work].sort((a, b) => a - b);
    const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
    console.log(`500-ball volley: ${work.length} frames, game work median ${at(0.5).toFixed(2)} ms, ` +
                `p95 ${at(0.95).toFixed(2)} ms, max ${sorted[sorted.length - 1].toFixed(2)} ms`);
    assert.deepEqual(game.problems, []);
    await game.close();
  });
});
