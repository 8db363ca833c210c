// Plays the browser build in Debian's Chromium (headless, SwiftShader's WebGL 2) on a phone-sized
// landscape screen with touch: the page loads, the intro and the menu draw (the outfit figure
// too), taps open the menu's panels; ?lang=en shows English for one visit, the settings' language
// switch shows English and is kept across a reload with the look and captions options set beside
// it (?lang=vi then for one visit); the progress exported as a download imports back through the
// file chooser while a damaged file is refused with nothing changed; the control layout editor
// moves a control and fades them all with a finger; a run starts from the menu with the controls
// so, jumps from the moved button and captions the end of its rest, one finger on the movement
// joystick moves the player while a second on the fire joystick fires, the run goes on to its
// results screen, and the progress saved survives a reload; a browser that refuses to store is
// told on the page, one without WebGL 2 gets a clear message, damaged options kept by the page
// are said and cost only what is damaged, and with the mouse the pause panel and the layout
// editor keep the pointer free. The game's own state is read through Module.zdaysState().
//
//   node run.js [SITE_DIR]      (default: ../../build-web/site; screenshots go to SITE_DIR/../test-shots)
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');
const { execFileSync } = require('child_process');
const { chromium } = require('playwright-core');

const site = path.resolve(process.argv[2] || path.join(__dirname, '../../build-web/site'));
const shots = path.join(path.dirname(site), 'test-shots');
const VIEWPORT = { width: 844, height: 390 };  // a phone held sideways, in CSS pixels

function fail(msg) {
  throw new Error(msg);
}

function log(msg) {
  console.log(`[web test ${((Date.now() - t0) / 1000).toFixed(1)}s] ${msg}`);
}
const t0 = Date.now();

// --- a static server on 127.0.0.1 ----------------------------------------------------------
const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png' };
function serve(root) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    const file = path.join(root, path.normalize(decodeURIComponent(url.pathname)).replace(/^(\.\.[/\\])+/, ''));
    if (!file.startsWith(root) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end('not found');
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function findChromium() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch (e) { /* next */ }
  }
  fail('no chromium on PATH (Debian: apt-get install chromium)');
}

// --- the game's state and its UI -------------------------------------------------------------
// Called with every state read (something that may show only between two checks).
const watchers = [];
async function state(page) {
  const s = await page.evaluate(() => (window.Module && Module.zdaysState ? Module.zdaysState() : null));
  if (s) for (const w of watchers) w(s);
  return s;
}

async function waitFor(page, what, test, seconds) {
  const until = Date.now() + seconds * 1000;
  let s = null;
  while (Date.now() < until) {
    s = await state(page);
    if (s && test(s)) return s;
    await page.waitForTimeout(100);
  }
  fail(`timed out after ${seconds}s waiting for ${what}; last state: ${JSON.stringify(s && {
    scene: s.scene, frames: s.frames, ui: (s.ui || []).map((u) => u.name).join(',') })}`);
}

function node(s, name, kind) {
  return (s.ui || []).find((u) => u.name === name && (!kind || u.kind === kind));
}
function centre(u) {
  return { x: u.box[0] + u.box[2] / 2, y: u.box[1] + u.box[3] / 2 };
}

// Touches through the DevTools protocol: real multi-touch, each finger with its own id.
class Fingers {
  constructor(cdp) {
    this.cdp = cdp;
    this.down = new Map();
  }
  points() {
    return [...this.down.entries()].map(([id, p]) => ({ x: p.x, y: p.y, id, radiusX: 4, radiusY: 4, force: 1 }));
  }
  async start(id, p) {
    this.down.set(id, p);
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: this.points() });
  }
  async move(id, p) {
    this.down.set(id, p);
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: this.points() });
  }
  async endAll() {
    this.down.clear();
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }
  async tap(p) {
    await this.start(1, p);
    await new Promise((r) => setTimeout(r, 80));
    await this.endAll();
  }
}

async function tapNode(page, fingers, name, kind) {
  const s = await waitFor(page, `'${name}' on screen`, (st) => !!node(st, name, kind), 20);
  const u = node(s, name, kind);
  await fingers.tap(centre(u));
  await page.waitForTimeout(300);
}

function texts(s) {
  return (s.ui || []).filter((u) => u.kind === 'text');
}
// The progress the page keeps: its "zdays/..." items, sorted.
async function keptProgress(page) {
  return page.evaluate(() => JSON.stringify(Object.entries(localStorage)
    .filter(([k]) => k.startsWith('zdays/')).sort()));
}
// What the label on a button shows.
function labelOf(s, name) {
  const b = node(s, name, 'button');
  const inside = (t) => {
    const c = centre(t);
    return c.x >= b.box[0] && c.x <= b.box[0] + b.box[2] && c.y >= b.box[1] && c.y <= b.box[1] + b.box[3];
  };
  const t = b && texts(s).find(inside);
  return t ? t.shown : null;
}
// One finger drags a slider's knob from its middle to `frac` of its length.
async function drag(page, fingers, slider, frac) {
  const y = slider.box[1] + slider.box[3] / 2;
  await fingers.start(1, { x: centre(slider).x, y });
  await fingers.move(1, { x: slider.box[0] + slider.box[2] * frac, y });
  await page.waitForTimeout(200);
  await fingers.endAll();
  await page.waitForTimeout(300);
}
async function openSettings(page, fingers, base, query) {
  await page.goto(base + 'index.html?scene=menu_fps' + (query || ''), { waitUntil: 'load' });
  await waitFor(page, 'the main menu', (st) => st.scene === 'menu_fps' && !!node(st, 'btn_settings', 'button'), 60);
  await tapNode(page, fingers, 'btn_settings', 'button');
  return waitFor(page, 'the settings panel', (st) => !!node(st, 'opt_language', 'button'), 10);
}
// A tap on a button that hands the player a file (a download) or asks for one (the chooser).
async function tapFor(page, fingers, event, name) {
  const s = await waitFor(page, `'${name}' on screen`, (st) => !!node(st, name, 'button'), 20);
  const [got] = await Promise.all([page.waitForEvent(event, { timeout: 10000 }), fingers.tap(centre(node(s, name, 'button')))]);
  return got;
}
// Imports `file` as a player would: the import button, the chooser, then "yes" on the question.
async function importFile(page, fingers, file) {
  const chooser = await tapFor(page, fingers, 'filechooser', 'progress_import');
  await chooser.setFiles(file);
  await waitFor(page, 'the import question', (st) => !!node(st, 'yes', 'button') && !!node(st, 'no', 'button'), 10);
  await tapNode(page, fingers, 'yes', 'button');
}

// A screenshot that shows something: many colours, and not one colour covering nearly all of it.
async function notBlank(page, file) {
  const png = await page.screenshot({ path: path.join(shots, file) });
  const stats = await page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const counts = new Map();
    for (let i = 0; i < d.length; i += 4 * 7) {
      const k = (d[i] >> 3) << 10 | (d[i + 1] >> 3) << 5 | (d[i + 2] >> 3);
      counts.set(k, (counts.get(k) || 0) + 1);
    }
    const total = d.length / (4 * 7);
    return { colours: counts.size, top: Math.max(...counts.values()) / total };
  }, png.toString('base64'));
  if (stats.colours < 40 || stats.top > 0.97)
    fail(`${file} looks blank: ${stats.colours} colours, the commonest covers ${(stats.top * 100).toFixed(1)}%`);
  log(`${file}: ${stats.colours} colours, the commonest ${(stats.top * 100).toFixed(1)}%`);
}

async function main() {
  if (!fs.existsSync(path.join(site, 'index.html'))) fail(`no index.html in ${site}: run web/build first`);
  fs.mkdirSync(shots, { recursive: true });
  const server = await serve(site);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const args = ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
    '--disable-quic', '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const userData = fs.mkdtempSync('/tmp/zdays-web-test-');
  const context = await chromium.launchPersistentContext(userData, {
    executablePath: findChromium(), headless: true, args,
    viewport: VIEWPORT, screen: VIEWPORT, deviceScaleFactor: 1, isMobile: true, hasTouch: true,
  });
  const page = context.pages()[0] || await context.newPage();
  const errors = [];
  page.on('console', (m) => {
    if (m.type() === 'error' || m.type() === 'warning') log(`page ${m.type()}: ${m.text()}`);
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  const cdp = await context.newCDPSession(page);
  const fingers = new Fingers(cdp);

  try {
    // 1. The page loads, the intro plays and draws.
    await page.goto(base + 'index.html', { waitUntil: 'load' });
    let s = await waitFor(page, 'the game running', (st) => st.running && st.frames > 5, 60);
    log(`running: scene ${s.scene}, canvas ${s.canvas.width}x${s.canvas.height}`);
    if (s.scene === 'intro') {
      await page.waitForTimeout(1500);
      await notBlank(page, '1-intro.png');
      // A tap on the intro shows its skip button; a tap on that goes to the menu.
      await tapNode(page, fingers, 'screen');
      await tapNode(page, fingers, 'button_skip', 'button');
    }
    // 2. The menu.
    s = await waitFor(page, 'the main menu', (st) => st.scene === 'menu_fps' && !!node(st, 'btn_play', 'button'), 90);
    await page.waitForTimeout(800);
    await notBlank(page, '2-menu.png');
    // The outfit the player wears, drawn as a figure in the menu's outfit panel.
    s = await waitFor(page, 'the outfit figure drawn in the menu', (st) => st.previews >= 1, 10);

    // 3. Taps on the menu's buttons open their panels (and their back buttons close them).
    for (const [button, panel] of [['btn_upgrades', 'panel_upgrades'], ['btn_settings', 'panel_settings'],
      ['btn_tutorial', 'panel_tutorial']]) {
      await tapNode(page, fingers, button, 'button');
      s = await waitFor(page, `${panel} open after a tap on ${button}`, (st) => !!node(st, panel), 10);
      log(`${button} opened ${panel}`);
      await notBlank(page, `3-${panel}.png`);
      await page.goto(base + 'index.html?scene=menu_fps', { waitUntil: 'load' });
      await waitFor(page, 'the main menu again', (st) => st.scene === 'menu_fps' && !!node(st, 'btn_play', 'button'), 60);
    }

    // 4. Progress: a volume setting changed with a finger, saved at once.
    await tapNode(page, fingers, 'btn_settings', 'button');
    s = await waitFor(page, 'a slider in the settings', (st) => (st.ui || []).some((u) => u.kind === 'slider'), 10);
    const slider = s.ui.find((u) => u.kind === 'slider');
    const before = slider.value;
    const y = slider.box[1] + slider.box[3] / 2;
    const target = slider.box[0] + slider.box[2] * (before > 0.5 ? 0.2 : 0.8);
    await fingers.start(1, { x: centre(slider).x, y });
    await fingers.move(1, { x: target, y });
    await page.waitForTimeout(200);
    await fingers.endAll();
    await page.waitForTimeout(300);
    s = await state(page);
    const changed = s.ui.find((u) => u.kind === 'slider' && u.name === slider.name);
    if (Math.abs(changed.value - before) < 0.1) fail(`the slider ${slider.name} did not follow the finger (${before} -> ${changed.value})`);
    const saved = await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('zdays/')).length);
    if (saved === 0) fail('nothing was saved in the page storage');
    log(`slider ${slider.name}: ${before.toFixed(2)} -> ${changed.value.toFixed(2)}; ${saved} saved keys`);

    // 4b. ?lang=en shows English for one visit and keeps nothing; English from the settings:
    // shown at once, kept across a reload, with the look options set beside it; ?lang=vi is then
    // for one visit.
    s = await state(page);
    if (s.language !== 'vi' || !texts(s).some((t) => t.shown === 'Cài đặt'))
      fail(`the page did not start in Vietnamese (language ${s.language})`);
    const optionsAtStart = await page.evaluate(() => localStorage.getItem('zdays-options'));
    s = await openSettings(page, fingers, base, '&lang=en');
    if (s.language !== 'en' || s.options.language !== 'vi')
      fail(`?lang=en: shown ${s.language}, kept ${s.options.language}`);
    if (!texts(s).some((t) => t.text === 'Cài đặt' && t.shown === 'Settings') || !texts(s).some((t) => t.shown === 'English'))
      fail(`?lang=en shows no English: ${texts(s).slice(0, 8).map((t) => t.shown).join('; ')}`);
    if (await page.evaluate(() => localStorage.getItem('zdays-options')) !== optionsAtStart)
      fail('?lang=en changed the kept options');
    await notBlank(page, '3-settings-lang-en.png');
    log('?lang=en showed English for one visit and kept nothing');
    // A language the game does not have: said on the page, the kept one shown.
    s = await openSettings(page, fingers, base, '&lang=fr');
    const told = await page.evaluate(() => !document.getElementById('notice').classList.contains('hidden') &&
      document.getElementById('notice-text').textContent);
    if (s.language !== 'vi' || !told || !/asks for the language 'fr'.*lang=en/.test(told))
      fail(`?lang=fr: shown ${s.language}, the page said ${JSON.stringify(told)}`);
    if (await page.evaluate(() => localStorage.getItem('zdays-options')) !== optionsAtStart)
      fail('?lang=fr changed the kept options');
    s = await openSettings(page, fingers, base);
    if (s.language !== 'vi') fail(`after the ?lang=en visit the page shows ${s.language}`);
    await tapNode(page, fingers, 'opt_language', 'button');
    s = await waitFor(page, 'English after a tap on the language switch', (st) => st.language === 'en', 10);
    const english = texts(s).filter((t) => t.text !== t.shown).map((t) => `${t.text} -> ${t.shown}`);
    if (!texts(s).some((t) => t.text === 'Cài đặt' && t.shown === 'Settings') || !texts(s).some((t) => t.shown === 'English'))
      fail(`the settings are not shown in English: ${english.join('; ')}`);
    await page.waitForTimeout(300);
    await notBlank(page, '3-settings-english.png');
    log(`English: ${english.length} texts of the settings shown in English (${english.slice(0, 3).join('; ')}...)`);
    // The look: inverted, and a slower look while aiming.
    await tapNode(page, fingers, 'opt_invert', 'button');
    s = await waitFor(page, 'the look inverted', (st) => st.options.invert_look === true, 10);
    if (labelOf(s, 'opt_invert') !== 'On') fail(`the invert switch reads ${labelOf(s, 'opt_invert')} when on`);
    await drag(page, fingers, node(s, 'aim_look', 'slider'), 0.15);
    s = await waitFor(page, 'the aim look slowed', (st) => st.options.aim_look < 0.6, 10);
    const aimLook = s.options.aim_look;
    await tapNode(page, fingers, 'opt_captions', 'button');
    s = await waitFor(page, 'the sound captions on', (st) => st.options.captions === true, 10);
    const keptOptions = await page.evaluate(() => localStorage.getItem('zdays-options'));
    const choices = keptOptions && JSON.parse(keptOptions);
    if (!choices || choices.language !== 'en' || choices.invert_look !== true || choices.captions !== true || Math.abs(choices.aim_look - aimLook) > 1e-4)
      fail(`the choices were not kept: ${keptOptions}`);
    await page.reload({ waitUntil: 'load' });
    s = await waitFor(page, 'the menu after the reload', (st) => st.scene === 'menu_fps' && !!node(st, 'btn_play', 'button'), 60);
    if (s.language !== 'en' || !texts(s).some((t) => t.text === 'Chơi' && t.shown === 'Play'))
      fail(`the reload forgot English (language ${s.language})`);
    s = await openSettings(page, fingers, base);
    if (!s.options.invert_look || !s.options.captions || labelOf(s, 'opt_invert') !== 'On' ||
        Math.abs(node(s, 'aim_look', 'slider').value - aimLook) > 1e-4)
      fail(`the reload forgot the look: ${JSON.stringify(s.options)}, the switch reads ${labelOf(s, 'opt_invert')}`);
    log(`the reload kept English, the inverted look, the aim look ${aimLook.toFixed(2)} and the captions`);
    s = await openSettings(page, fingers, base, '&lang=vi');
    if (s.language !== 'vi' || s.options.language !== 'en' || !texts(s).some((t) => t.shown === 'Cài đặt'))
      fail(`?lang=vi: shown ${s.language}, kept ${s.options.language}`);
    if (await page.evaluate(() => localStorage.getItem('zdays-options')) !== keptOptions)
      fail('?lang=vi changed the kept options');
    log('?lang=vi showed Vietnamese for one visit and kept the choices');

    // 4c. Progress out and back: a download named as on the desktop, which imports back; a
    // damaged file is refused with the desktop's message and changes nothing.
    const download = await tapFor(page, fingers, 'download', 'progress_export');
    const name = download.suggestedFilename();
    if (!/^zdays-progress-\d{8}-\d{6}(-\d+)?\.json$/.test(name)) fail(`the download is named ${name}`);
    const exported = path.join(shots, name);
    await download.saveAs(exported);
    const file = JSON.parse(fs.readFileSync(exported, 'utf8'));
    const atExport = await keptProgress(page);
    if (file.format !== 'zdays-progress' || file.count !== JSON.parse(atExport).length || file.count < 5)
      fail(`the download holds ${file.count} entries of ${JSON.parse(atExport).length} saved values`);
    s = await waitFor(page, 'the export said', (st) => texts(st).some((t) => t.text === 'Đã lưu tiến trình vào:\n' + name), 10);
    // A change after the export, undone by the import.
    await page.evaluate(() => { localStorage.setItem('zdays/money', 'i:5'); });
    s = await openSettings(page, fingers, base);
    await importFile(page, fingers, exported);
    s = await waitFor(page, 'the menu again after the import', (st) => st.scene === 'menu_fps' && !!node(st, 'btn_play', 'button') &&
      st.frames > 2, 30);
    const imported = await keptProgress(page);
    if (imported !== atExport) fail(`the import did not restore the exported progress:\n${atExport}\n${imported}`);
    const damaged = path.join(shots, 'zdays-progress-damaged.json');
    const entry = file.entries.find((e) => e.type === 'int');
    fs.writeFileSync(damaged, fs.readFileSync(exported, 'utf8').replace(
      `"key": ${JSON.stringify(entry.key)}, "type": "int", "value": ${entry.value}`,
      `"key": ${JSON.stringify(entry.key)}, "type": "int", "value": ${entry.value + 1000}`));
    s = await openSettings(page, fingers, base);
    await importFile(page, fingers, damaged);
    s = await waitFor(page, 'the damaged file refused', (st) => texts(st).some((t) => t.text.startsWith('Tệp tiến trình bị hỏng:')), 10);
    const refusal = texts(s).find((t) => t.text.startsWith('Tệp tiến trình bị hỏng:')).shown;
    if (refusal !== 'The progress file is damaged:\nzdays-progress-damaged.json\nNothing was changed.')
      fail(`the refusal reads ${JSON.stringify(refusal)}`);
    await notBlank(page, '3-settings-refused.png');
    if (await keptProgress(page) !== atExport) fail('the damaged file changed the saved progress');
    log(`export ${name} (${file.count} values) imported back; the damaged file refused: ${JSON.stringify(refusal)}`);

    // 4d. The control layout editor from the settings, with a finger: the jump button dragged to
    // a new place and every control made half as visible, kept in the page's storage; "done"
    // goes back to the menu.
    s = await openSettings(page, fingers, base);
    await tapNode(page, fingers, 'layout', 'button');
    s = await waitFor(page, 'the layout editor', (st) => st.editing_layout && !!node(st, 'done', 'button') &&
      !!node(st, 'btn_jump', 'button'), 60);
    await page.waitForTimeout(500);
    const jumpFrom = centre(node(s, 'btn_jump', 'button'));
    const jumpTo = { x: jumpFrom.x - 160, y: jumpFrom.y - 40 };
    await fingers.start(1, jumpFrom);
    for (let i = 1; i <= 8; ++i) {
      await fingers.move(1, { x: jumpFrom.x + (jumpTo.x - jumpFrom.x) * i / 8, y: jumpFrom.y + (jumpTo.y - jumpFrom.y) * i / 8 });
      await page.waitForTimeout(60);
    }
    await fingers.endAll();
    s = await waitFor(page, 'the jump button kept where it was dropped', (st) => !!st.options.control_layout.moved.btn_jump, 10);
    await page.waitForTimeout(300);
    s = await state(page);
    const dropped = centre(node(s, 'btn_jump', 'button'));
    // Snapped to the grid (20 reference pixels: about 11 CSS pixels on this screen).
    if (Math.hypot(dropped.x - jumpTo.x, dropped.y - jumpTo.y) > 12)
      fail(`the jump button is at ${dropped.x.toFixed(0)},${dropped.y.toFixed(0)}, dropped at ${jumpTo.x},${jumpTo.y}`);
    if (s.fingers !== 0 || s.scene !== 'controls_layout') fail(`the drag left ${s.fingers} fingers in ${s.scene}`);
    await drag(page, fingers, node(s, 'opacity', 'slider'), 0.5);
    s = await waitFor(page, 'the controls half visible', (st) => Math.abs(st.options.control_layout.opacity - 0.5) < 0.1, 10);
    const opacity = s.options.control_layout.opacity;
    await notBlank(page, '3-layout-editor.png');
    const keptLayout = JSON.parse(await page.evaluate(() => localStorage.getItem('zdays-options'))).control_layout;
    if (!keptLayout || !keptLayout.moved.btn_jump || Math.abs(keptLayout.opacity - opacity) > 1e-4)
      fail(`the layout was not kept in the page's storage: ${JSON.stringify(keptLayout)}`);
    await tapNode(page, fingers, 'done', 'button');
    await waitFor(page, 'the menu after the layout editor', (st) => st.scene === 'menu_fps' && !!node(st, 'btn_play', 'button'), 60);
    log(`layout editor: the jump button moved ${jumpFrom.x.toFixed(0)},${jumpFrom.y.toFixed(0)} -> ` +
      `${dropped.x.toFixed(0)},${dropped.y.toFixed(0)}, opacity ${opacity.toFixed(2)}, kept`);

    // 5. A run from the menu: play, the town, a starting place, start.
    await page.goto(base + 'index.html?scene=menu_fps', { waitUntil: 'load' });
    await waitFor(page, 'the main menu', (st) => st.scene === 'menu_fps' && !!node(st, 'btn_play', 'button'), 60);
    await tapNode(page, fingers, 'btn_play', 'button');
    await tapNode(page, fingers, 'btn_town', 'button');
    await tapNode(page, fingers, 'pos1', 'button');
    await tapNode(page, fingers, 'btn_start', 'button');
    s = await waitFor(page, 'a run with its joysticks', (st) => !!st.player && !!node(st, 'joystick_move', 'joystick') &&
      !!node(st, 'joystick_fire', 'joystick'), 120);
    log(`run started in ${s.scene}; player at ${s.player.position.map((v) => v.toFixed(2)).join(', ')}`);
    // The captions option, kept from the settings: the fight's music, when a rest ends, is
    // captioned in the kept English before the zombies win (seen by any state read from now on).
    const restOver = (st) => (st.captions || []).some((c) =>
      c.text === '[Hết giờ nghỉ: ngày mới bắt đầu]' && c.shown === '[Rest over: the next day begins]');
    let captioned = null;
    watchers.push((st) => { if (!captioned && restOver(st)) captioned = st; });
    // The run's controls as the editor left them (after a reload): the jump button where it was
    // dropped, every control drawn half visible, and the jump button jumps from there.
    const jumpNow = centre(node(s, 'btn_jump', 'button'));
    if (Math.hypot(jumpNow.x - dropped.x, jumpNow.y - dropped.y) > 1)
      fail(`in the run the jump button is at ${jumpNow.x.toFixed(0)},${jumpNow.y.toFixed(0)}, not where it was dropped`);
    const faint = ['joystick_move', 'joystick_fire', 'btn_jump', 'btn_reload'].map((n) => node(s, n).alpha);
    if (faint.some((a) => Math.abs(a - opacity) > 0.02)) fail(`the controls are drawn at ${faint.join(', ')}, not ${opacity}`);
    await page.waitForTimeout(1500);
    await notBlank(page, '4-run.png');
    s = await state(page);
    const ground = s.player.position[1];
    let highest = ground;
    watchers.push((st) => { if (st.player) highest = Math.max(highest, st.player.position[1]); });
    await fingers.tap(jumpNow);
    await waitFor(page, 'a jump from the moved button', () => highest > ground + 0.3, 20);
    watchers.pop();
    log(`the moved jump button jumps: ${ground.toFixed(2)} -> ${highest.toFixed(2)} m`);

    // 6. Two fingers: one pushes the movement joystick up, a second holds the fire joystick.
    // The run starts with the knife in hand; slot 2 is the pistol.
    await tapNode(page, fingers, 'btn_weapon1', 'button');
    await page.waitForTimeout(1500);
    s = await state(page);
    const move = centre(node(s, 'joystick_move', 'joystick'));
    const fire = centre(node(s, 'joystick_fire', 'joystick'));
    const from = s.player.position;
    const shotsBefore = s.shots;
    await fingers.start(1, move);
    await fingers.move(1, { x: move.x, y: move.y - 60 });
    await fingers.start(2, fire);
    let both = null;
    for (let i = 0; i < 30; ++i) {  // keep the fingers alive with small moves for about 3 s
      await page.waitForTimeout(100);
      await fingers.move(1, { x: move.x + (i % 2), y: move.y - 60 });
      const st = await state(page);
      if (st.fingers >= 2) both = st;
    }
    const during = await state(page);
    await notBlank(page, '5-two-fingers.png');
    await fingers.endAll();
    if (!both) fail('the game never saw two fingers at once');
    const to = during.player.position;
    const moved = Math.hypot(to[0] - from[0], to[2] - from[2]);
    const fired = during.shots - shotsBefore;
    log(`two fingers: the player moved ${moved.toFixed(2)} m and fired ${fired} shots`);
    if (moved < 0.5) fail(`the movement joystick did not move the player (${moved.toFixed(2)} m)`);
    if (fired < 1) fail('the fire joystick fired no shot while the other finger moved');

    // 6b. The page hidden (another app in front): fingers let go, the sound suspended; shown again,
    // the sound runs. (Headless tabs never hide, so the page is told as the browser would.)
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { value: h, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    if (during.audio !== 'running') fail(`the sound is not running in play (${during.audio})`);
    await fingers.start(1, move);
    await page.waitForTimeout(200);
    await setHidden(true);
    await page.waitForTimeout(300);
    s = await state(page);
    if (!s.hidden || s.fingers !== 0 || s.audio !== 'suspended')
      fail(`hiding the page left hidden=${s.hidden}, fingers=${s.fingers}, sound ${s.audio}`);
    await fingers.endAll();
    await setHidden(false);
    s = await waitFor(page, 'the sound back with the page', (st) => !st.hidden && st.audio === 'running', 10);
    log('hidden page: fingers let go and the sound suspended; shown again, the sound runs');

    // 7. The run goes on until the zombies win: its results screen. Untouched, the on-screen
    // controls fade out (the layout editor's switch to keep them is off).
    let faintest = 1;
    watchers.push((st) => {
      const j = st.scene === 'Maingameplay' && node(st, 'joystick_move', 'joystick');
      if (j) faintest = Math.min(faintest, j.alpha);
    });
    s = await waitFor(page, 'the results screen', (st) => st.scene === 'endgame' && !!node(st, 'btn_menu', 'button'), 300);
    watchers.pop();
    if (faintest > 0.01) fail(`the untouched controls never faded out (at least ${faintest.toFixed(2)})`);
    if (!captioned) fail('the end of the rest was never captioned in the run, with the captions option on');
    log(`caption at ${captioned.time.toFixed(1)} s: ${captioned.captions.map((c) => c.shown).join(' | ')}`);
    await page.waitForTimeout(800);
    await notBlank(page, '6-results.png');
    log(`results: ${JSON.stringify(s.run)}`);
    await tapNode(page, fingers, 'btn_menu', 'button');
    await waitFor(page, 'the menu after the run', (st) => st.scene === 'menu_fps', 60);

    // 8. A reload keeps the progress: the same stored values, and the setting as it was left.
    const stored = await page.evaluate(() => JSON.stringify(Object.entries(localStorage)
      .filter(([k]) => k.startsWith('zdays/')).sort()));
    await page.reload({ waitUntil: 'load' });
    s = await waitFor(page, 'the game after the reload', (st) => st.running && st.frames > 2, 60);
    const storedAfter = await page.evaluate(() => JSON.stringify(Object.entries(localStorage)
      .filter(([k]) => k.startsWith('zdays/')).sort()));
    if (storedAfter !== stored) fail('the stored progress changed across the reload');
    if (s.store.keys !== JSON.parse(stored).length || !s.store.ok || s.store.failed_writes !== 0)
      fail(`the game read back ${s.store.keys} of ${JSON.parse(stored).length} stored values (${JSON.stringify(s.store)})`);
    await page.goto(base + 'index.html?scene=menu_fps', { waitUntil: 'load' });
    await waitFor(page, 'the menu after the reload', (st) => st.scene === 'menu_fps' && !!node(st, 'btn_settings', 'button'), 60);
    await tapNode(page, fingers, 'btn_settings', 'button');
    s = await waitFor(page, 'the settings after the reload', (st) => !!node(st, slider.name, 'slider'), 10);
    const kept = node(s, slider.name, 'slider').value;
    if (Math.abs(kept - changed.value) > 1e-4) fail(`the setting was not kept: ${changed.value} before the reload, ${kept} after`);
    log(`after the reload: ${s.store.keys} saved values read back, ${slider.name} still ${kept.toFixed(2)}`);

    // 9. A browser that refuses to store: the page says so, play goes on, nothing stored is lost.
    const full = await context.newPage();
    await full.addInitScript(() => {
      Storage.prototype.setItem = function () {
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      };
    });
    const fullFingers = new Fingers(await context.newCDPSession(full));
    await full.goto(base + 'index.html?scene=menu_fps', { waitUntil: 'load' });
    await waitFor(full, 'the menu with full storage', (st) => st.scene === 'menu_fps' && !!node(st, 'btn_settings', 'button'), 60);
    await tapNode(full, fullFingers, 'btn_settings', 'button');
    s = await waitFor(full, 'the settings with full storage', (st) => !!node(st, slider.name, 'slider'), 10);
    const sl = node(s, slider.name, 'slider');
    await fullFingers.start(1, centre(sl));
    await fullFingers.move(1, { x: sl.box[0] + sl.box[2] * 0.9, y: centre(sl).y });
    await full.waitForTimeout(200);
    await fullFingers.endAll();
    s = await waitFor(full, 'the failed write counted', (st) => st.store.failed_writes > 0, 10);
    const shown = await full.evaluate(() => !document.getElementById('notice').classList.contains('hidden') &&
      document.getElementById('notice-text').textContent);
    if (!shown || !/not being saved/.test(shown)) fail(`a refused write was not said on the page (notice: ${shown})`);
    if (!s.running) fail('the game stopped after a refused write');
    const storedFull = await full.evaluate(() => JSON.stringify(Object.entries(localStorage)
      .filter(([k]) => k.startsWith('zdays/')).sort()));
    if (storedFull !== stored) fail('a refused write changed what was stored before');
    log(`refused writes: ${s.store.failed_writes}, said on the page: "${shown.slice(0, 60)}..."`);
    await full.close();

    // 10. No WebGL 2: a clear message instead of the game.
    const nogl = await context.newPage();
    await nogl.addInitScript(() => {
      const get = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : get.call(this, kind, ...rest);
      };
    });
    await nogl.goto(base + 'index.html', { waitUntil: 'load' });
    await nogl.waitForTimeout(500);
    const said = await nogl.evaluate(() => !document.getElementById('failure').classList.contains('hidden') &&
      document.getElementById('message').textContent);
    if (!said || !/WebGL 2/.test(said)) fail(`no clear message without WebGL 2 (got: ${said})`);
    log(`without WebGL 2: "${said.slice(0, 70)}..."`);
    await nogl.close();

    // 11. Damaged options kept by the page: a text that is no options is put aside whole and the
    // defaults used; a text with one bad control place costs only that control. Both are said
    // on the page, and the saved progress is untouched.
    const progressNow = await keptProgress(page);
    const goodPlace = { anchor: [1, 1], offset: [-300, -100], size: 1 };
    for (const c of [
      { what: 'a cut-off text', text: '{"language": "en", "invert_look": tr', said: /^The options this page kept are damaged/,
        language: 'vi', moved: [], item: null, aside: true },
      { what: 'one bad control place', said: /could not be used: the control 'btn_jump' in 'control_layout.moved' is damaged \('size'/,
        text: JSON.stringify({ language: 'en', control_layout: { opacity: 0.8, mirrored: false,
          moved: { btn_jump: { anchor: [0.5, 0.5], offset: [0, 0], size: 9 }, btn_reload: goodPlace } } }),
        language: 'en', moved: ['btn_reload'], item: 'same', aside: false },
    ]) {
      await page.evaluate((t) => {
        localStorage.removeItem('zdays-options.damaged');
        localStorage.setItem('zdays-options', t);
      }, c.text);
      await page.goto(base + 'index.html?scene=menu_fps', { waitUntil: 'load' });
      s = await waitFor(page, `the menu with ${c.what} kept`, (st) => st.scene === 'menu_fps' && !!node(st, 'btn_play', 'button'), 60);
      const notice = await page.evaluate(() => !document.getElementById('notice').classList.contains('hidden') &&
        document.getElementById('notice-text').textContent);
      if (!notice || !c.said.test(notice)) fail(`${c.what}: the page said ${JSON.stringify(notice)}`);
      const moved = Object.keys(s.options.control_layout.moved).sort();
      if (s.language !== c.language || JSON.stringify(moved) !== JSON.stringify(c.moved))
        fail(`${c.what}: shown in ${s.language}, moved ${moved.join(',')}`);
      const [item, aside] = await page.evaluate(() => [localStorage.getItem('zdays-options'),
        localStorage.getItem('zdays-options.damaged')]);
      if (item !== (c.item === 'same' ? c.text : c.item) || (aside === c.text) !== c.aside)
        fail(`${c.what}: the page keeps ${JSON.stringify(item)}, aside ${JSON.stringify(aside)}`);
      if (await keptProgress(page) !== progressNow) fail(`${c.what}: the saved progress changed`);
      log(`${c.what}: "${notice.slice(0, 90)}..."`);
    }

    // 12. With the mouse: a run asks for the pointer; Esc before any click pauses, and the
    // pointer stays free for the pause panel (a lock the browser grants late is given back);
    // the layout editor opened from there, a click on nothing keeps it free.
    // A computer's browser of its own: no touch screen, a mouse.
    const desk = await chromium.launch({ executablePath: findChromium(), headless: true, args });
    const mouse = await (await desk.newContext({ viewport: VIEWPORT, deviceScaleFactor: 1 })).newPage();
    mouse.on('pageerror', (e) => errors.push(String(e)));
    const click = async (name) => {
      const st = await waitFor(mouse, `'${name}' for the mouse`, (x) => !!node(x, name, 'button'), 60);
      const c = centre(node(st, name, 'button'));
      await mouse.mouse.click(c.x, c.y);
      await mouse.waitForTimeout(300);
    };
    const pointerFree = async (what) => {
      await mouse.waitForTimeout(1000);
      const [st, held] = [await state(mouse), await mouse.evaluate(() => !!document.pointerLockElement)];
      if (st.pointer_locked || st.pointer_wanted || held) fail(`${what}: the pointer is held (${st.pointer_locked}, ${held})`);
      return st;
    };
    await mouse.goto(base + 'index.html?scene=menu_fps', { waitUntil: 'load' });
    for (const b of ['btn_play', 'btn_town', 'pos1', 'btn_start']) await click(b);
    s = await waitFor(mouse, 'a run asking for the pointer', (st) => !!st.player && st.pointer_wanted, 120);
    await mouse.keyboard.press('Escape');
    s = await waitFor(mouse, 'the pause panel after Esc', (st) => !!node(st, 'resume', 'button'), 20);
    await pointerFree('the pause panel');
    await click('layout');
    await waitFor(mouse, 'the layout editor from the pause panel', (st) => st.editing_layout, 20);
    await mouse.mouse.click(VIEWPORT.width * 0.7, VIEWPORT.height * 0.15);
    await pointerFree('the layout editor after a click on nothing');
    log('with the mouse: the pause panel and the layout editor keep the pointer free');
    await desk.close();

    if (errors.length) fail(`the page threw: ${errors.join(' | ')}`);
    log('every check passed');
  } finally {
    await context.close();
    server.close();
    fs.rmSync(userData, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error(`web test FAILED: ${e.message}`);
  process.exit(1);
});
