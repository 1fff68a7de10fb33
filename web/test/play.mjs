// The browser test: node web/test/play.mjs FOLDER. Serves the web build, opens it at phone size (540 × 960) in
// Debian's headless Chromium, lets the game play itself (?autoplay&frames=3600&seed=1) and checks that a level
// was reached, that the save is in the browser's IndexedDB and that the console shows no error. Writes
// FOLDER/browser-test.png and prints the time to interactive and the frame time.
import { createRequire } from "node:module";
import { join, resolve } from "node:path";
import { serve } from "../serve.mjs";

const require = createRequire(join(resolve("build/web-deps/node"), "package.json"));
const puppeteer = require("puppeteer-core");

const folder = resolve(process.argv[2] || "build/web/app/tallowmere");
const kFrames = 3600;
const kTimeoutMs = 8 * 60 * 1000;

function fail(message) {
  console.error("web test: FAILED: " + message);
  process.exitCode = 1;
}

const server = await serve(folder, 0);
const url = `http://127.0.0.1:${server.address().port}/?autoplay&frames=${kFrames}&seed=1`;
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
  headless: true,
  // No GPU here: WebGL 2 through SwiftShader, the software rasteriser Chromium carries.
  args: ["--no-sandbox", "--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
         "--autoplay-policy=no-user-gesture-required", "--disable-background-timer-throttling",
         "--disable-renderer-backgrounding"],
});
const errors = [];
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  page.on("console", (message) => {
    if (message.type() === "error") errors.push(message.text());
  });
  page.on("pageerror", (error) => errors.push(String(error)));
  const started = Date.now();
  await page.goto(url, { waitUntil: "load" });
  const stopped = () => page.evaluate(() => window.tallowmere.stopped);
  await page.waitForFunction(() => window.tallowmere && (window.tallowmere.interactiveMs || window.tallowmere.stopped),
                             { timeout: 60000 });
  if (await stopped()) throw new Error(await stopped());
  const interactiveMs = await page.evaluate(() => window.tallowmere.interactiveMs);
  // Frame time while the game plays: the browser's animation frames over ten seconds.
  const frameMs = await page.evaluate(() => new Promise((done) => {
    let frames = 0;
    const first = performance.now();
    const step = (now) => {
      ++frames;
      if (now - first < 10000) requestAnimationFrame(step);
      else done((now - first) / frames);
    };
    requestAnimationFrame(step);
  }));
  await page.waitForFunction(() => window.tallowmere.ended || window.tallowmere.stopped,
                             { timeout: kTimeoutMs, polling: 500 });
  if (await stopped()) throw new Error(await stopped());
  const ended = await page.evaluate(() => window.tallowmere.ended);
  // The save the game wrote on quitting, as IndexedDB holds it once the page has copied it out.
  await page.waitForFunction(() => window.tallowmere.saves > 0, { timeout: 30000 }).catch(() => {});
  const stored = await page.evaluate(() => new Promise((done) => {
    const open = indexedDB.open("/save");
    open.onerror = () => done({ error: String(open.error) });
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains("FILE_DATA")) return done({ files: [] });
      const all = db.transaction("FILE_DATA").objectStore("FILE_DATA").getAllKeys();
      all.onsuccess = () => done({ files: all.result.map(String) });
      all.onerror = () => done({ error: String(all.error) });
    };
  }));
  const shot = join(folder, "browser-test.png");
  await page.screenshot({ path: shot });
  const problems = await page.evaluate(() => window.tallowmere.problems);

  console.log(`web test: ${ended}`);
  console.log(`web test: interactive after ${interactiveMs.toFixed(0)} ms (page load to the game's first frame),` +
              ` ${((Date.now() - started) / 1000).toFixed(0)} s in all`);
  console.log(`web test: ${frameMs.toFixed(1)} ms per frame at 540 × 960 (headless Chromium, SwiftShader)`);
  console.log(`web test: stored ${JSON.stringify(stored)}`);
  console.log(`web test: screenshot ${shot}`);
  const level = Number((/ level=(-?\d+)/.exec(ended) || [])[1]);
  if (!(level >= 1)) fail(`the game reached no level: ${ended}`);
  if (!(/ frames=(\d+)/.exec(" " + ended) && Number(/frames=(\d+)/.exec(ended)[1]) >= kFrames)) {
    fail(`the game did not run ${kFrames} frames: ${ended}`);
  }
  if (!stored.files || !stored.files.some((name) => /^\/save\/.+\.dat$/.test(name))) {
    fail(`no save in IndexedDB: ${JSON.stringify(stored)}`);
  }
  if (problems.length) fail(`the page reported: ${problems.join(" | ")}`);
} catch (error) {
  fail(String(error));
} finally {
  await browser.close();
  server.close();
}
if (errors.length) fail(`console errors:\n  ${errors.join("\n  ")}`);
if (!process.exitCode) console.log("web test: passed");
