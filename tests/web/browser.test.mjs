// The browser build played as a phone plays it: Debian's chromium, a 360 x 640 touch screen, the
// bundle served on 127.0.0.1. Figures (load times, transfer, frame times) are printed for the
// notes; the checks hold what a player must get.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { phonePage, start } from './harness.mjs';

let env;
before(async () => { env = await start(); });
after(async () => { await env?.close(); });

// Touch drags until the pass panel shows. The first aims are those of level 1's committed winning
// line (tests/levels/replays); should the browser's frame times carry a ball elsewhere, the
// drags go on round the board.
async function playToWin(game, timeout = 90000) {
  const aims = [{ x: -393.9, y: -320.5 }, { x: 76.5, y: -313.7 }, { x: 79.2, y: -334.3 }, { x: 0, y: 250 },
                { x: -180, y: 250 }, { x: 180, y: 250 }, { x: -300, y: 0 }, { x: 300, y: 0 }];
  const end = Date.now() + timeout;
  for (let i = 0; Date.now() < end; ++i) {
    if (await game.node('BtnNext')) return i;
    await game.drag({ x: aims[i % aims.length].x * 0.9, y: aims[i % aims.length].y }, aims[i % aims.length]);
    // The volley flies until every ball is back and the next turn starts.
    await game.page.waitForTimeout(500);
  }
  assert.fail('level 1 was not won by touch within ' + timeout / 1000 + ' s');
}

describe('the page on a phone', () => {
  test('loads, shows the lobby, and a won level 1 with its coins is still there after a reload', async () => {
    const game = await phonePage(env);
    const transfer = { bytes: 0 };
    game.page.on('response', async (r) => {
      const size = (await r.request().sizes().catch(() => null))?.responseBodySize;
      if (size) transfer.bytes += size;
    });
    await game.scene('StartScene', 15000);
    const times = await game.page.evaluate(() => ({ first: Module.bvFirstFrameAt, lobby: Module.bvScenes.StartScene }));
    console.log(`first frame ${times.first.toFixed(0)} ms, lobby ${times.lobby.toFixed(0)} ms after navigation`);
    // The lobby's start button is where the layout puts it, and the picture is the game's.
    const play = await game.node('BtnPlay');
    assert.ok(play && play.w > 200 && play.y < 0 && play.y > -400, 'the lobby shows its start button: ' + JSON.stringify(play));
    assert.equal(await game.prefInt('index'), 0, 'a first visit starts with nothing saved');

    await game.tapNode('BtnPlay');
    await game.scene('GameScene');
    console.log(`level 1 won after ${await playToWin(game)} drags`);
    await game.saved();
    const won = { index: await game.prefInt('index'), coin: await game.prefInt('coin'),
                  notes: await game.prefText('levelNote') };
    assert.ok(won.index >= 1, 'the win unlocks level 2: ' + JSON.stringify(won));

    await game.page.reload();
    await game.scene('StartScene', 15000);
    const kept = { index: await game.prefInt('index'), coin: await game.prefInt('coin'),
                   notes: await game.prefText('levelNote') };
    assert.deepEqual(kept, won, 'the reloaded page has the win, the coins and the unlocked level');
    assert.deepEqual(game.problems, []);
    console.log(`first visit: ${(transfer.bytes / 1e6).toFixed(2)} MB transferred`);
  });
});

describe('a volley of 500 balls', () => {
  test('flies to its end in the browser, and the game reports the work of each frame', async () => {
    const script = ['level 1', 'until GAME_SHOOP_START', 'emit GAME_CREATE_BALL 500', 'frames 2', 'state', 'aim 80',
                    'fire', 'until GAME_SHOOP_START 180', 'state'].join('\n');
    const game = await phonePage(env, { script });
    const before = JSON.parse(await game.printedLine('board ', 1));
    await game.page.evaluate(() => Module.bv.resetFrameTimes());
    assert.equal(before.balls.length, 500, 'the launcher holds 500 balls');
    const afterVolley = JSON.parse(await game.printedLine('board ', 2, 240000));
    const { work } = await game.page.evaluate(() => Module.bv.frameTimes());
    assert.ok(work.length > 500, 'one frame at least for each ball that left: ' + work.length);
    assert.ok(afterVolley.balls.every((b) => b === 'Ready' || b === 'SLEEP' || b === 'BACK'),
              'every ball is back: ' + [...new Set(afterVolley.balls)]);
    const sorted = [...work].sort((a, b) => a - b);
    const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
    console.log(`500-ball volley: ${work.length} frames, game work median ${at(0.5).toFixed(2)} ms, ` +
                `p95 ${at(0.95).toFixed(2)} ms, max ${sorted[sorted.length - 1].toFixed(2)} ms`);
    assert.deepEqual(game.problems, []);
  });
});
