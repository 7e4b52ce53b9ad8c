// A follower's journey at the table, the same in every browser engine: the
// host (kemi --table-at on a loopback port, in tmux) steps the turn; the
// page opened at the link it printed shows each step; the host killed and
// started again with its kept turn, the page comes back to it by itself on
// the same link. An engine's test gives it the driver of engine_journey.mjs
// (goto, evaluate, errors, screenshot).
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';

import { Program } from './site.mjs';
import { TableHost, Tmux, freePort } from './table_host.mjs';

// Whether this machine can run the journey: the built kemi and tmux.
export const canFollow = () => existsSync(Program) && existsSync(Tmux);

// In the page: resolves once the feed is in this state (and shows this
// impulse, when one is given), or rejects after timeoutMs.
function followerShows(state, impulse, timeoutMs) {
  const until = Date.now() + timeoutMs;
  return new Promise((resolve, reject) => {
    const look = () => {
      const follow = window.kemiFollow;
      const turn = follow && follow.turn();
      if (follow && follow.state() === state && (impulse === null ||
          (turn && turn.impulse === impulse && document.getElementById('impulse').textContent === String(impulse)))) {
        resolve(true);
      } else if (Date.now() > until) {
        reject(new Error(`the follower is ${follow ? follow.state() : 'not started'}, ` +
          `impulse ${document.getElementById('impulse').textContent}; wanted ${state} ${impulse}`));
      } else {
        setTimeout(look, 25);
      }
    };
    look();
  });
}

export async function followJourney(driver, screenshotPath) {
  const port = await freePort();
  const host = new TableHost();
  const args = ['C', '--table-at', `127.0.0.1:${port}`];
  const shows = (state, impulse = null) => driver.evaluate(followerShows, state, impulse, 20_000);
  try {
    await host.start(args);
    const link = await host.link();
    await host.toChart('5 10 31');
    await driver.goto(link);
    await shows('live', 1);
    await host.step('x', 2);
    await shows('live', 2);
    const moving = await driver.evaluate(() => [...document.querySelectorAll('#moving li')].map((li) => li.textContent));
    assert.deepEqual(moving, ['Speed 31move 1']);

    await host.kill();
    await shows('reconnecting', 2);
    await host.start(args);
    assert.equal(await host.link(), link, 'the same link after a restart');
    await host.waitForText('Press a key to start.');
    host.keys('Enter');
    await host.waitForText('Go on with the turn left on impulse 2');
    host.keys('y');
    await host.waitForText('IMPULSE  2 ');
    await host.step('x', 3);
    await shows('live', 3);
    await driver.screenshot(screenshotPath);
    assert.deepEqual(await driver.errors(), []);
  } finally {
    host.close();
  }
}
