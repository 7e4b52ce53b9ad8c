// The Odds panel's figures for bench_web.mjs: a keystroke in the panel's
// weapons field to the frame that shows its chart redrawn, for an order of
// 50 shots over the ranges 0 to 30 (the key completes the order's last
// code, "10P" + "4", so that each measured key works out and draws all 50
// shots); and the time the page's thread is busy for a digit typed into
// the span with a heavy order (999 shots), against a key typed into a field
// that does nothing.
import { open, pastTitle } from '../tests/browser/lib.mjs';

export const OddsKeys = 30;
export const HeavyOrder = '999TR 1D';
const SpanRounds = 5;

export async function measureOddsPanel(site) {
  const page = await open(site.browser, `${site.url}?seed=1`, { viewport: { width: 1280, height: 800 } });
  await pastTitle(page);
  await page.click('#odds-key');
  await page.click('#odds-order');
  await page.keyboard.type('10P1 10P2 10DI 10TR 10P4');
  await page.evaluate(() => {
    window.oddsKeyAt = 0;
    window.oddsToDrawn = [];
    window.oddsToFrame = [];
    const field = document.getElementById('odds-order');
    field.addEventListener('keydown', (event) => { window.oddsKeyAt = event.timeStamp; }, { capture: true });
    new MutationObserver(() => {
      const keyAt = window.oddsKeyAt;
      if (!keyAt || field.value.slice(-1) !== '4') return;
      window.oddsToDrawn.push(performance.now() - keyAt);
      requestAnimationFrame((at) => window.oddsToFrame.push(at - keyAt));
    }).observe(document.getElementById('odds-plot'), { childList: true });
  });
  for (let i = 0; i < OddsKeys; ++i) {
    await page.keyboard.press('Backspace');
    await page.keyboard.press('4');
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  }
  // The chart of the 50 shots: its title names them.
  const title = await page.evaluate(() => document.querySelector('#odds-plot svg').textContent);
  const result = await page.evaluate(() => ({ toFrame: window.oddsToFrame, toDrawn: window.oddsToDrawn }));
  await page.context().close();
  if (!title.includes('10 P1, 10 P2, 10 DI, 10 TR, 10 P4') || result.toFrame.length < OddsKeys) {
    throw new Error(`the odds panel did not redraw its chart of 50 shots: ${title}`);
  }
  return result;
}

// The main thread's busy time (the renderer's TaskDuration) for each key:
// a digit or a rub-out in the panel's "to" field, from before the key to
// the frame after its chart is drawn (the spans 0 to 1, 10 and 100 and
// back); and the same for a key typed into a field of the page's that
// nothing listens to. Each key waits for the one before to be done.
export async function measureOddsThread(site) {
  const page = await open(site.browser, `${site.url}?seed=1`, { viewport: { width: 1280, height: 800 } });
  await pastTitle(page);
  await page.click('#odds-key');
  await page.click('#odds-order');
  await page.keyboard.type(HeavyOrder);
  await page.waitForFunction(() => document.querySelector('#odds-plot svg') !== null);
  await page.evaluate(() => {
    window.charts = 0;
    new MutationObserver(() => { window.charts += 1; }).observe(document.getElementById('odds-plot'), { childList: true });
    const field = document.createElement('input');
    field.id = 'bench-nothing';
    document.body.append(field);
  });
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const taskSeconds = async () => (await cdp.send('Performance.getMetrics')).metrics
    .find((metric) => metric.name === 'TaskDuration').value;
  const frame = () => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  // The busy time of one key, once it has done what it does (done()).
  async function busyFor(key, done) {
    await frame();
    const before = await taskSeconds();
    const at = performance.now();
    await page.keyboard.press(key);
    await done();
    const toChart = performance.now() - at;
    await frame();
    return { busy: 1000 * ((await taskSeconds()) - before), toChart };
  }
  await page.click('#odds-to');
  await page.keyboard.press('Backspace');
  await page.keyboard.press('Backspace');
  await page.waitForFunction(() => document.getElementById('odds-to').value === '');
  const busy = [];
  const toChart = [];
  for (let round = 0; round < SpanRounds; ++round) {
    for (const key of ['1', '0', '0', 'Backspace', 'Backspace', 'Backspace']) {
      const charts = await page.evaluate(() => window.charts);
      const key_ = await busyFor(key, () => page.waitForFunction((n) => window.charts > n, charts));
      busy.push(key_.busy);
      toChart.push(key_.toChart);
    }
  }
  await page.click('#bench-nothing');
  const noop = [];
  for (let round = 0; round < SpanRounds; ++round) {
    for (const key of ['1', '0', '0', 'Backspace', 'Backspace', 'Backspace']) {
      noop.push((await busyFor(key, () => page.evaluate(() => null))).busy);
    }
  }
  await page.context().close();
  return { busy, toChart, noop };
}
