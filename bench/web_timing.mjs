// How fast the browser build starts and draws, in Debian's chromium (headless, software
// WebGL through SwiftShader) driven by playwright-core (scripts/build-web installs it):
// the main menu's first frame after navigation, three times in a fresh browser, then
// mission 0 at "low" with a finger held on the on-screen accelerator, the page's frame
// figures (?timing) printed as they come.
//
//   scripts/serve-web 8080 &
//   node bench/web_timing.mjs http://127.0.0.1:8080/ [WIDTHxHEIGHT ...]   (default 1280x720 844x390)

import { createRequire } from "node:module";
import path from "node:path";

const url = new URL(process.argv[2] || "http://127.0.0.1:8080/");
const sizes = (process.argv.length > 3 ? process.argv.slice(3) : ["1280x720", "844x390"])
  .map((s) => s.split("x").map(Number));
const here = path.dirname(new URL(import.meta.url).pathname);
const { chromium } = createRequire(path.join(here, "..", "build-web", "node") + "/")("playwright-core");
const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader"];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
const launch = () => chromium.launch({ executablePath: process.env.HH_CHROMIUM || "/usr/bin/chromium", args });

const [w0, h0] = sizes[0];
for (let run = 0; run < 3; ++run) {
  const browser = await launch();
  const page = await (await browser.newContext({ viewport: { width: w0, height: h0 } })).newPage();
  let done;
  const drawn = new Promise((resolve) => (done = resolve));
  const t0 = Date.now();
  page.on("console", (m) => { if (/first frame .* page opened/.test(m.text())) done(Date.now() - t0); });
  await page.goto(url.href);
  console.log(`${w0}x${h0}: the menu's first frame ${await drawn} ms after navigation`);
  await browser.close();
}

for (const [width, height] of sizes) {
  const browser = await launch();
  const context = await browser.newContext({ viewport: { width, height }, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  page.on("console", (m) => { if (/frames drawn/.test(m.text())) console.log(`${width}x${height}: ${m.text()}`); });
  const driving = new URL(url);
  driving.search = "?mission=0&quality=low&timing";
  await page.goto(driving.href);
  await page.waitForFunction(() => window.Module && Module.shown && Module.shown.screen === "driving", null,
                             { timeout: 60000 });
  await page.waitForTimeout(1000);
  await page.touchscreen.tap(width / 2, height / 4);  // brings up the on-screen controls
  await page.waitForTimeout(1000);
  const finger = await context.newCDPSession(page);
  await finger.send("Input.dispatchTouchEvent",
                    { type: "touchStart", touchPoints: [{ x: width - 54, y: height - 70 }] });
  await page.waitForTimeout(15500);  // three of the page's five-second figures
  await browser.close();
}
