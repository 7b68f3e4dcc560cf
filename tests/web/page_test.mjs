// The browser build from the outside: serves build-web/site on a localhost port, opens
// it in Debian's chromium (headless, software WebGL) through playwright-core, and checks
// what a player would see: the menu drawn, a touch and Enter each opening the garage, a
// second tab refused, the save kept in the browser's storage and read back when the
// page is opened again, the autopilot (index.html?autopilot=0) delivering mission 0 and
// its reward in the garage's balance after a reload, and a finger on the on-screen
// accelerator driving the truck.
//
//   node tests/web/page_test.mjs BUILD_WEB_DIR
//
// Exits 77 (skipped) with a message where the web build, playwright-core or chromium
// is missing; 0 when every check held; 1 otherwise.

import fs from "node:fs";
import http from "node:http";
import { createRequire } from "node:module";
import path from "node:path";
import zlib from "node:zlib";

const SKIP = 77;
const buildDir = path.resolve(process.argv[2] || "build-web");
const site = path.join(buildDir, "site");
const chromiumPath = process.env.HH_CHROMIUM || "/usr/bin/chromium";

function skip(why) {
  console.log(`web page test skipped: ${why}`);
  process.exit(SKIP);
}

if (!fs.existsSync(path.join(site, "hitchhaul.wasm"))) skip(`no web build in ${site} (run scripts/build-web)`);
if (!fs.existsSync(chromiumPath)) skip(`no chromium at ${chromiumPath} (scripts/setup --web installs it)`);
let chromium;
try {
  chromium = createRequire(path.join(buildDir, "node") + "/")("playwright-core").chromium;
} catch {
  skip(`playwright-core is not installed in ${path.join(buildDir, "node")} (scripts/build-web installs it)`);
}

// ---- a static server for the site ------------------------------------------------
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm" };
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, "http://localhost").pathname);
  const file = path.join(site, name === "/" ? "index.html" : path.normalize(name));
  if (!file.startsWith(site + path.sep)) {
    res.writeHead(403).end();
    return;
  }
  fs.readFile(file, (err, data) => {
    if (err) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
    res.end(data);
  });
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const base = `http://127.0.0.1:${server.address().port}/index.html`;

// ---- the picture: how many colours a screenshot holds ----------------------------
// A small PNG reader for what chromium writes: 8-bit RGB or RGBA, not interlaced.
function pngPixels(png) {
  let pos = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < png.length) {
    const len = png.readUInt32BE(pos);
    const type = png.toString("latin1", pos + 4, pos + 8);
    const body = png.subarray(pos + 8, pos + 8 + len);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error("unexpected PNG layout");
      channels = { 2: 3, 6: 4 }[body[9]];
      if (!channels) throw new Error(`unexpected PNG colour type ${body[9]}`);
    } else if (type === "IDAT") {
      idat.push(body);
    }
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const out = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; ++x) {
      const v = raw[y * (stride + 1) + 1 + x];
      const a = x >= channels ? out[y * stride + x - channels] : 0;
      const b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? out[(y - 1) * stride + x - channels] : 0;
      let p;
      switch (filter) {
        case 0: p = 0; break;
        case 1: p = a; break;
        case 2: p = b; break;
        case 3: p = (a + b) >> 1; break;
        case 4: {
          const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
          p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
          break;
        }
        default: throw new Error(`unexpected PNG filter ${filter}`);
      }
      out[y * stride + x] = (v + p) & 255;
    }
  }
  return { width, height, channels, data: out };
}

// The share of near-white pixels (text) in the rectangle `r` of a screenshot.
function whiteShare(png, r) {
  const { width, channels, data } = pngPixels(png);
  let white = 0;
  for (let row = r.y; row < r.y + r.h; ++row) {
    for (let col = r.x; col < r.x + r.w; ++col) {
      const o = (row * width + col) * channels;
      if (data[o] > 190 && data[o + 1] > 190 && data[o + 2] > 190) ++white;
    }
  }
  return white / (r.w * r.h);
}

function colourCount(png) {
  const { width, height, channels, data } = pngPixels(png);
  const seen = new Set();
  for (let i = 0; i < width * height; ++i) {
    const o = i * channels;
    seen.add((data[o] << 16) | (data[o + 1] << 8) | data[o + 2]);
  }
  return seen.size;
}

// What the page shows the player (Module.shown: the screen, the garage's balance, the
// speed read-out), once `ok(shown)` holds or `ms` have passed.
async function shownOnce(page, ok, ms) {
  const read = () => page.evaluate(() => (window.Module && Module.shown) || null);
  for (const end = Date.now() + ms; Date.now() < end; await page.waitForTimeout(100)) {
    const s = await read();
    if (s && ok(s)) return s;
  }
  return read();
}
const onScreen = (name) => (s) => s.screen === name;

// A gamepad of the standard layout, made known to the page through the Gamepad API
// before the game starts; window.testPad.press(button, down) moves its buttons (0 is A,
// 1 is B).
function plugGamepad(page) {
  return page.addInitScript(() => {
    const pad = { id: "Test pad (STANDARD GAMEPAD)", index: 0, connected: true, mapping: "standard",
                  timestamp: 1, axes: [0, 0, 0, 0],
                  buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })) };
    navigator.getGamepads = () => [pad, null, null, null];
    window.testPad = {
      press(button, down) {
        pad.buttons[button] = { pressed: down, touched: down, value: down ? 1 : 0 };
        pad.timestamp += 1;  // a reading is new only with a new time stamp
      },
    };
  });
}
async function padButton(page, button) {
  await page.evaluate((b) => window.testPad.press(b, true), button);
  await page.waitForTimeout(150);
  await page.evaluate((b) => window.testPad.press(b, false), button);
}

// ---- the checks --------------------------------------------------------------------
const failures = [];
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures.push(what);
}

// Console lines of a page, with a way to wait for one that matches.
function watch(page, name) {
  const lines = [];
  const waiters = [];
  const add = (text) => {
    lines.push(text);
    if (/^(hitchhaul|delivered|failed)|shader|Aborted|error/i.test(text)) console.log(`  [${name}] ${text}`);
    for (const w of waiters.slice()) {
      if (w.re.test(text)) {
        waiters.splice(waiters.indexOf(w), 1);
        w.resolve(text);
      }
    }
  };
  page.on("console", (m) => add(m.text()));
  page.on("pageerror", (e) => add(`page error: ${e.message}`));
  return {
    lines,
    waitFor(re, ms) {
      const found = lines.find((l) => re.test(l));
      if (found) return Promise.resolve(found);
      return new Promise((resolve) => {
        const w = { re, resolve };
        waiters.push(w);
        setTimeout(() => {
          const i = waiters.indexOf(w);
          if (i >= 0) {
            waiters.splice(i, 1);
            resolve(null);
          }
        }, ms);
      });
    },
  };
}

// The files the page keeps in this browser's IndexedDB for the data folder: name and,
// for a file, its size and first 16 bytes (as text).
async function keptFiles(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const open = indexedDB.open("/data");
    open.onerror = () => resolve([]);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains("FILE_DATA")) return resolve([]);
      const store = db.transaction("FILE_DATA").objectStore("FILE_DATA");
      const keys = store.getAllKeys();
      keys.onerror = () => resolve([]);
      keys.onsuccess = () => {
        const values = store.getAll();
        values.onerror = () => resolve([]);
        values.onsuccess = () => resolve(keys.result.map((k, i) => {
          const c = values.result[i] && values.result[i].contents;
          return { name: String(k), size: c ? c.length : -1,
                   head: c ? String.fromCharCode(...Array.from(c.slice(0, 16))) : "" };
        }));
      };
    };
  }));
}

const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader"];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");  // chromium refuses root otherwise
const browser = await chromium.launch({ executablePath: chromiumPath, args });
try {
  const context = await browser.newContext({ viewport: { width: 960, height: 540 }, hasTouch: true });

  // The menu, drawn.
  const first = await context.newPage();
  const firstLog = watch(first, "menu");
  const opened = Date.now();
  await first.goto(base);
  const started = await firstLog.waitFor(/^hitchhaul: first frame/, 60000);
  check(started !== null, "the game draws its first frame");
  if (started) console.log(`  first frame ${Date.now() - opened} ms after the page was asked for`);
  await first.waitForTimeout(1500);
  const menu = await first.screenshot();
  const colours = colourCount(menu);
  check(colours > 200, `the menu is drawn (${colours} colours on screen)`);
  check(!firstLog.lines.some((l) => /shader .*\(|Aborted|page error/.test(l)), "no shader or page errors");

  // Sound waits for the player's first touch (browsers allow it no sooner), then plays.
  const soundState = () => first.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ?
                                                  Module.SDL2.audioContext.state : "none"));
  const before = await soundState();

  // The language buttons at the top right: the other language is chosen (and saved).
  await first.touchscreen.tap(776, 37);
  await first.waitForTimeout(1500);
  const otherLanguage = await first.screenshot();
  const after = await soundState();
  check(before === "suspended" && after === "running", `sound starts with the first touch (${before}, then ${after})`);

  // A touch on the big green button in the middle of the menu's lower half opens the
  // next screen. What the page shows says so (a picture comparison cannot: the menu's
  // camera drifts, and at a stretched preset that moves nearly every pixel).
  await first.touchscreen.tap(480, 409);
  await first.waitForTimeout(2000);
  const tappedTo = await shownOnce(first, onScreen("garage"), 3000);
  const startBalance = tappedTo ? tappedTo.balance : -1;
  check(tappedTo && tappedTo.screen === "garage" && startBalance >= 1000,
        `the touch opens the garage (${JSON.stringify(tappedTo)})`);

  // A second tab of the same browser is refused while the first plays.
  const second = await context.newPage();
  const secondLog = watch(second, "second tab");
  await second.goto(base);
  const refused = await secondLog.waitFor(/already open in another tab/, 15000);
  check(refused !== null && !secondLog.lines.some((l) => /first frame/.test(l)), "a second tab is refused");
  await second.close();

  // The first run's progress reached the browser's storage.
  await first.waitForTimeout(1000);
  const files = await keptFiles(first);
  const db = files.find((f) => f.name === "/data/progress.db");
  check(db !== undefined && db.head === "SQLite format 3\0" && db.size >= 1024 && db.size % 512 === 0,
        `the save is kept whole in IndexedDB (${files.map((f) => `${f.name} ${f.size} bytes`).join(", ")})`);
  check(!files.some((f) => /-(journal|wal|shm)$/.test(f.name)), "no journal is left beside the save");
  await first.close();

  // Opened again, the game reads the save back: the menu's line under the title comes
  // up in the language chosen before, not the first run's (the two lines differ in
  // length: the left end of the longer one holds text where the shorter has none).
  const again = await context.newPage();
  const againLog = watch(again, "reopened");
  await plugGamepad(again);
  await again.goto(base);
  if (await againLog.waitFor(/^hitchhaul: first frame/, 60000)) await again.waitForTimeout(1500);
  const reopened = await again.screenshot();
  const taglineStart = { x: 300, y: 144, w: 90, h: 20 };
  const [firstRun, chosen, back] = [menu, otherLanguage, reopened].map((p) => whiteShare(p, taglineStart));
  const pc = (v) => `${(v * 100).toFixed(1)}%`;
  check(Math.abs(chosen - firstRun) > 0.02 && Math.abs(back - chosen) < Math.abs(back - firstRun) / 3,
        `the reopened game keeps the language chosen (text in the tagline's left end: first run ` +
        `${pc(firstRun)}, chosen ${pc(chosen)}, reopened ${pc(back)})`);
  // With nothing touched yet, the first Enter presses Play.
  await again.keyboard.press("Enter");
  const enteredTo = await shownOnce(again, onScreen("garage"), 3000);
  check(enteredTo && enteredTo.screen === "garage" && enteredTo.balance === startBalance,
        `Enter opens the garage, the balance as before (${JSON.stringify(enteredTo)})`);
  // The gamepad's B goes back to the main screen, its A presses Play again.
  await padButton(again, 1);
  const padBack = await shownOnce(again, onScreen("menu"), 3000);
  await padButton(again, 0);
  const padOn = await shownOnce(again, onScreen("garage"), 3000);
  check(padBack?.screen === "menu" && padOn?.screen === "garage",
        `a gamepad's B and A move between the main screen and the garage (${padBack?.screen}, then ${padOn?.screen})`);
  await again.close();

  // The autopilot plays mission 0 in the page and logs the delivery.
  const pilot = await context.newPage();
  await pilot.setViewportSize({ width: 640, height: 360 });  // less to draw in software
  const pilotLog = watch(pilot, "autopilot");
  const t0 = Date.now();
  await pilot.goto(`${base}?autopilot=0&quality=low`);
  const line = await pilotLog.waitFor(/^(delivered|failed) mission=/, 420000);
  check(line !== null && /^delivered mission=0 reward=[1-9][0-9]* time=[0-9]{2}:[0-9]{2}$/.test(line),
        `the autopilot delivers mission 0 (${line ?? "nothing logged"}, ${Math.round((Date.now() - t0) / 1000)} s)`);
  const reward = line ? Number(/reward=([0-9]+)/.exec(line)?.[1] ?? 0) : 0;
  await pilot.waitForTimeout(2000);  // the save's copy to IndexedDB
  await pilot.close();

  // Reloaded, the garage shows the balance with the reward in it, read from the save.
  const last = await context.newPage();
  const lastLog = watch(last, "after the delivery");
  await last.goto(base);
  if (await lastLog.waitFor(/^hitchhaul: first frame/, 60000)) await last.waitForTimeout(1000);
  await last.keyboard.press("Enter");
  const paid = await shownOnce(last, (s) => s.screen === "garage" && s.balance > startBalance, 3000);
  check(reward > 0 && paid && paid.screen === "garage" && paid.balance === startBalance + reward,
        `after a reload the garage shows the reward (${startBalance} + ${reward}: ${JSON.stringify(paid)})`);

  // On a phone-sized screen a level's first touch brings up the on-screen controls; a
  // finger held on the accelerator (bottom right) drives the truck away.
  const phone = { width: 844, height: 390 };
  await last.setViewportSize(phone);
  await last.goto(`${base}?mission=0&quality=low&timing`);
  const driving = await shownOnce(last, onScreen("driving"), 60000);
  await last.waitForTimeout(1000);
  await last.touchscreen.tap(phone.width / 2, phone.height / 4);
  await last.waitForTimeout(1000);
  const standing = await shownOnce(last, () => true, 0);
  const finger = await context.newCDPSession(last);
  await finger.send("Input.dispatchTouchEvent",
                    { type: "touchStart", touchPoints: [{ x: phone.width - 54, y: phone.height - 70 }] });
  const moving = await shownOnce(last, (s) => s.speed >= 15, 6000);
  await finger.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  check(driving && driving.screen === "driving" && standing.speed === 0 && moving.speed >= 15,
        `a finger on the accelerator drives the truck (speed read-out ${standing.speed}, then ` +
        `${moving.speed} km/h)`);
  await last.close();
} finally {
  await browser.close();
  server.close();
}
console.log(failures.length ? `${failures.length} web page checks failed` : "all web page checks held");
process.exit(failures.length ? 1 : 0);
