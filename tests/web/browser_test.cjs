#!/usr/bin/env node
// The web build played in a real browser: Debian's Chromium, headless, driven with playwright-core
// against the page served from the build tree. Checks, in order:
//   1. the page loads and draws the first level (the heroes show where the game says they stand);
//   2. a touch drag lifts a hero and drops it where the hand aimed;
//   3. the pause menu opens with Back and with Escape, stops the game, and a touch on its Resume
//      button (Escape the second time) goes on;
//   4. level 1 is won by its pointer script inside the page;
//   5. after a reload the progress (the next level) is still there.
// With --measure it also plays level 20 by its script and writes the page's figures (first draw,
// frames a second, the game's work per frame) as JSON to the given file.
//
//   node tests/web/browser_test.cjs [--root build/web] [--measure FILE]
// Chromium is `chromium` on PATH, or SKYHAND_CHROMIUM.
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const {execFileSync} = require('child_process');
const {chromium} = require('playwright-core');
const {serve} = require('../../tools/web/serve.cjs');

const STATE = {Tutorial: 3, Game: 4, Win: 6, Lose: 7};
const root = option('--root', 'build/web');
const measureFile = option('--measure', '');

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i > 0 && process.argv[i + 1] ? process.argv[i + 1] : fallback;
}

function findChromium() {
  if (process.env.SKYHAND_CHROMIUM)
    return process.env.SKYHAND_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], {encoding: 'utf8'}).trim();
    } catch (e) {
      // not this one
    }
  }
  throw new Error('no chromium on PATH (install Debian\'s chromium, or set SKYHAND_CHROMIUM)');
}

function step(text) {
  console.log(`[browser] ${text}`);
}

async function probe(page) {
  return page.evaluate(() => Module.skyhandProbe());
}

// Waits until the probe satisfies `test`, polling; fails naming what was awaited.
async function until(page, what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  let last;
  while (Date.now() < end) {
    last = await probe(page);
    if (test(last))
      return last;
    await page.waitForTimeout(100);
  }
  throw new Error(`waited ${seconds} s for ${what}; the game shows: ${JSON.stringify(last).slice(0, 400)}`);
}

async function load(page, url) {
  const started = Date.now();
  await page.goto(url);
  await page.waitForSelector('body[data-ready], body[data-fault]', {timeout: 60000});
  const fault = await page.evaluate(() => document.body.dataset.fault);
  assert(!fault, `the page shows a fault: ${fault}`);
  return {wallMs: Date.now() - started, firstDrawMs: Number(await page.evaluate(() => document.body.dataset.firstDrawMs))};
}

// The colour drawn at a canvas point (CSS pixels from the top-left), from the game's finished
// picture.
async function pixel(page, x, y) {
  const packed = await page.evaluate(([x, y]) => Module._skyhand_pixel(Math.round(x), Math.round(y)) >>> 0, [x, y]);
  return [packed >>> 24, (packed >>> 16) & 255, (packed >>> 8) & 255, packed & 255];
}

async function touch(cdp, type, x, y) {
  await cdp.send('Input.dispatchTouchEvent', {type, touchPoints: type === 'touchEnd' ? [] : [{x, y, id: 1}]});
}

async function frames(page, count) {
  const start = (await probe(page)).frame;
  await until(page, `${count} frames`, (p) => p.frame >= start + count, 30);
}

// Waits for `count` more pictures drawn (the game may stand still meanwhile).
async function drawn(page, count) {
  const start = (await probe(page)).framesDrawn;
  await until(page, `${count} pictures drawn`, (p) => p.framesDrawn >= start + count, 30);
}

function brightness([r, g, b]) {
  return r + g + b;
}

// The rows of the canvas's middle column in the colour of the menus' blue buttons, top to bottom,
// as [first, last] runs.
async function blueButtonRows(page) {
  const runs = [];
  for (let y = 0; y < 960; y += 2) {
    const [r, g, b] = await pixel(page, 270, y);
    const blue = b > 200 && g > 110 && g < 170 && r < 100;
    if (blue && runs.length && runs[runs.length - 1][1] === y - 2)
      runs[runs.length - 1][1] = y;
    else if (blue)
      runs.push([y, y]);
  }
  return runs.filter(([first, last]) => last - first >= 20);
}

async function checkFirstLevelDrawn(page) {
  const shown = await until(page, 'the heroes on the canvas', (p) => p.units.some((u) => !u.enemy && u.canvas), 20);
  const hero = shown.units.find((u) => !u.enemy && u.canvas);
  // A hero is a blue body above its feet (its belt and shield are not); the ground is green.
  const column = [];
  for (let up = 10; up <= 120; up += 10)
    column.push(await pixel(page, hero.canvas[0], hero.canvas[1] - up));
  const blue = column.some(([r, g, b]) => b > r + 60 && b > g + 30);
  assert(blue, `no hero drawn above ${hero.name}'s feet at ${hero.canvas}: ${JSON.stringify(column)}`);
  const [gr, gg, gb] = await pixel(page, 270, 900);
  assert(gg > gr && gg > gb, `no ground drawn at the bottom of the screen: rgb ${gr} ${gg} ${gb}`);
}

async function checkTouchDrag(page, cdp) {
  // Level 1 opens with its start overlay: a touch on empty ground starts it.
  await until(page, 'the start overlay', (p) => p.state === STATE.Tutorial || p.state === STATE.Game, 20);
  await touch(cdp, 'touchStart', 270, 900);
  await frames(page, 10);
  await touch(cdp, 'touchEnd', 270, 900);
  const started = await until(page, 'the battle to start', (p) => p.state === STATE.Game, 20);
  const hero = started.units.find((u) => !u.enemy && u.canvas);
  const [x, y] = [hero.canvas[0], hero.canvas[1] - 40];  // on its body
  await touch(cdp, 'touchStart', x, y);
  await until(page, `${hero.name} in the hand`, (p) => p.carried === hero.name, 10);
  // Carried back towards the bottom of the screen, away from the enemies.
  const to = [x > 270 ? x - 90 : x + 90, Math.min(800, y + 160)];
  for (let i = 1; i <= 10; ++i) {
    await touch(cdp, 'touchMove', x + (to[0] - x) * i / 10, y + (to[1] - y) * i / 10);
    await frames(page, 2);
  }
  const aimed = await until(page, 'a drop point under the hand', (p) => p.dropPoint !== null, 10);
  await touch(cdp, 'touchEnd', to[0], to[1]);
  // Read as soon as the hand is empty: the hero walks on into the fight right after.
  const landed = await until(page, `${hero.name} put down`, (p) => p.carried === null, 10);
  const after = landed.units.find((u) => u.name === hero.name);
  const [dx, dz] = [after.position[0] - aimed.dropPoint[0], after.position[2] - aimed.dropPoint[2]];
  assert(Math.hypot(dx, dz) < 0.75, `${hero.name} landed at ${after.position}, aimed at ${aimed.dropPoint}`);
  const moved = Math.hypot(after.position[0] - hero.position[0], after.position[2] - hero.position[2]);
  assert(moved > 1, `${hero.name} was not carried anywhere (${moved.toFixed(2)} units)`);
}

async function checkPauseMenu(page, cdp) {
  const ground = [[40, 940], [500, 940]];
  const before = await Promise.all(ground.map(([x, y]) => pixel(page, x, y)));
  await page.goBack();  // the phone's Back button
  const paused = await until(page, 'the pause menu open after Back', (p) => p.paused, 10);
  await drawn(page, 20);
  const still = await probe(page);
  assert.strictEqual(still.frame, paused.frame, 'the game went on behind the pause menu');
  const dimmed = await Promise.all(ground.map(([x, y]) => pixel(page, x, y)));
  dimmed.forEach((colour, i) => assert(brightness(colour) < 0.7 * brightness(before[i]),
                                       `the game behind the menu is not dimmed: ${colour} was ${before[i]}`));
  const buttons = await blueButtonRows(page);
  assert(buttons.length >= 2, `no Resume and Sound buttons drawn in the menu: rows ${JSON.stringify(buttons)}`);
  const resume = [270, (buttons[0][0] + buttons[0][1]) / 2];
  await touch(cdp, 'touchStart', ...resume);
  await drawn(page, 3);
  await touch(cdp, 'touchEnd', ...resume);
  await until(page, 'the pause menu closed by a touch on Resume', (p) => !p.paused, 10);
  await frames(page, 10);

  await page.keyboard.press('Escape');
  await until(page, 'the pause menu open after Escape', (p) => p.paused, 10);
  await page.keyboard.press('Escape');
  await until(page, 'the pause menu closed by Escape', (p) => !p.paused, 10);
  await frames(page, 10);
}

async function main() {
  const server = await serve({root, host: '127.0.0.1', port: 0});
  const base = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({
    executablePath: findChromium(),
    headless: true,
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
           '--disable-sync', '--disable-quic'],
  });
  const figures = {};
  try {
    const context = await browser.newContext(
        {viewport: {width: 540, height: 960}, deviceScaleFactor: 1, hasTouch: true, isMobile: true});
    const page = await context.newPage();
    page.on('pageerror', (e) => console.error(`[page] ${e.message}`));
    const cdp = await context.newCDPSession(page);

    const first = await load(page, base);
    figures.firstDrawMs = first.firstDrawMs;
    step(`page loaded, first level drawn ${first.firstDrawMs} ms after the page started`);
    await checkFirstLevelDrawn(page);
    step('the first level is drawn: ground and heroes where the game puts them');
    await checkTouchDrag(page, cdp);
    step('a touch drag lifted a hero and put it down where the hand aimed');
    await checkPauseMenu(page, cdp);
    step('Back and Escape open the pause menu over a standing game; a touch on Resume goes on');

    await load(page, `${base}?script=Level_1`);
    const won = await until(page, 'level 1 won by its script', (p) => p.state === STATE.Win || p.state === STATE.Lose, 120);
    assert.strictEqual(won.state, STATE.Win, 'level 1 was lost by its script');
    const stored = await until(page, 'the win stored', (p) => p.storedLevel === 2, 20);
    await page.waitForFunction(() => !Module.skyhandSavesPending(), null, {timeout: 20000});
    step(`level 1 won by its script in the page (frame ${won.frame}); stored level ${stored.storedLevel}`);

    await load(page, base);
    const again = await probe(page);
    assert.strictEqual(again.storedLevel, 2, `after a reload the progress is level ${again.storedLevel}`);
    step('after a reload the progress is still there (level 2)');

    if (measureFile) {
      // Level 20 played through by its script: frames drawn each second while its fights go on,
      // and the game's own work per 60 Hz step over the whole level.
      await load(page, `${base}?level=20&script=Level_20`);
      const begin = await until(page, 'level 20 under way', (p) => p.state === STATE.Game, 30);
      const seconds = [];
      let before = begin;
      for (let t = 0; t < 240; ++t) {
        await page.waitForTimeout(1000);
        const now = await probe(page);
        const alive = now.units.filter((u) => u.state !== 6).length;
        seconds.push({fps: now.framesDrawn - before.framesDrawn, alive, state: now.state});
        before = now;
        if (now.state === STATE.Win || now.state === STATE.Lose)
          break;
      }
      const fights = seconds.filter((s) => s.state === STATE.Game).map((s) => s.fps).sort((a, b) => a - b);
      figures.level20 = {
        result: before.state === STATE.Win ? 'won' : before.state === STATE.Lose ? 'lost' : 'unfinished',
        fpsMedian: fights[Math.floor(fights.length / 2)],
        fpsMin: fights[0],
        workMsPerStep: (before.workMsTotal - begin.workMsTotal) / Math.max(1, before.frame - begin.frame),
        steps: before.frame - begin.frame,
        seconds,
      };
      fs.writeFileSync(measureFile, JSON.stringify(figures, null, 1));
      step(`level 20 ${figures.level20.result}: ${figures.level20.fpsMedian} frames a second (median), ` +
           `${figures.level20.workMsPerStep.toFixed(2)} ms of game work a step; figures in ${measureFile}`);
    }
  } finally {
    await browser.close();
    server.close();
  }
  console.log('browser test: 5 passed, 0 failed');
}

main().catch((error) => {
  console.error(`[browser] FAILED: ${error.message}`);
  process.exit(1);
});
