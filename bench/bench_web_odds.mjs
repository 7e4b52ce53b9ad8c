// The Odds panel's figure for bench_web.mjs: a keystroke in the panel's
// weapons field to the frame that shows its chart redrawn, for an order of
// 50 shots over the ranges 0 to 30. The key completes the order's last code
// ("10P" + "4"), so that each measured key works out and draws all 50 shots.
import { open, pastTitle } from '../tests/browser/lib.mjs';

export const OddsKeys = 30;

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
  const shots = await page.evaluate(async () => (await window.kemiTest.odds()).shots);
  const result = await page.evaluate(() => ({ toFrame: window.oddsToFrame, toDrawn: window.oddsToDrawn }));
  await page.context().close();
  if (shots !== 50 || result.toFrame.length < OddsKeys) throw new Error(`the odds panel did not redraw: ${shots} shots`);
  return result;
}
