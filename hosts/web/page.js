// The page around the demo: the canvas on whole device pixels, fullscreen, keys, buttons and
// pointer for the back end, the sound through WebAudio in step with the host's ticks, volume
// and mute, the timeline and its readout, jumps (a fresh run of the demo in the same page),
// holds (a hidden tab, a start without motion), loading, going offline and the end of the
// demo. window.zelt is what the back end (hosts/web/webhost.cpp) calls; its counters are there
// for the page's tests.
'use strict';

window.zelt = (() => {
  const $ = (id) => document.getElementById(id);
  const stage = $('stage');
  // The demo draws its frames at their own size into `picture`; the page enlarges them onto the
  // canvas, one canvas pixel a device pixel: an engine's own scaling of a canvas is not exact in
  // every engine (WebKitGTK's without 2D acceleration is not).
  const canvas = $('screen');
  const context2d = canvas.getContext('2d', { alpha: false });
  const picture = document.createElement('canvas');
  [picture.width, picture.height] = [canvas.width, canvas.height];
  const pictureContext = picture.getContext('2d', { alpha: false });
  const hint = $('hint');
  const message = $('message');
  const announcer = $('announce');
  const page = {
    frames: 0,    // the number of the frame on the canvas, as in a run from the start (0: none yet)
    picture,      // that frame's picture at its own size
    keyLog: [],   // {code, frame}: each key as the back end took it, after that many frames
    plays: 0,     // sounds played
    run: 0,       // the runs of the demo begun in this page: 1 at the start, one more for each jump
    finished: false,  // the demo has ended
    failure: false,   // the demo could not be loaded
  };

  // A jump ends the run on screen and begins another: until the old run has stopped, in its next
  // wait for the page, whatever it calls is ignored.
  let ending = null;  // while the old run ends: what resolves once it has stopped

  // Messages over the picture, and the polite live region that reads them and part changes out.
  function announce(text) { announcer.textContent = text; }

  function say(text, { again = false, play = false, progress = false } = {}) {
    $('message-text').textContent = text;
    $('again').hidden = !again;
    $('play').hidden = !play;
    $('cancel').hidden = $('progress').hidden = $('left').hidden = !progress;
    message.hidden = false;
    announce(text);
  }

  function failed(reason) {
    if (location.protocol === 'file:') say('Open this page through a web server (for example: python3 -m http.server in its folder).');
    else say(`The demo could not be loaded (${reason}).`);
    page.failure = true;
    hint.hidden = true;
  }

  // The clock of picture and sound: the page's time without the time it held the demo. While a
  // hold lasts (the tab hidden, a start without motion) the clock stands still, the back end
  // waits in released() and the sound is suspended: both go on in phase afterwards.
  const holds = new Set();
  let heldSince = 0, heldFor = 0, waiting = [];

  function clock() { return (holds.size ? heldSince : performance.now()) - heldFor; }

  function hold(reason) {
    if (!holds.size) {
      heldSince = performance.now();
      if (sound.context?.state === 'running') {
        sound.resume = true;
        sound.context.suspend();
      }
    }
    holds.add(reason);
  }

  function unhold(reason) {
    if (!holds.delete(reason) || holds.size) return;
    heldFor += performance.now() - heldSince;
    if (sound.resume) sound.context.resume().catch(() => {});
    sound.resume = false;
    waiting.forEach((resolve) => resolve());
    waiting = [];
  }

  // A run that is ending waits here for good: nothing keeps its promise, so the run is let go.
  const held = () => holds.size > 0 || ending !== null;
  function released() {
    if (ending) {
      ending();
      return new Promise(() => {});
    }
    return new Promise((resolve) => (holds.size ? waiting.push(resolve) : resolve()));
  }

  document.addEventListener('visibilitychange', () => {
    if (document.hidden) hold('hidden');
    else unhold('hidden');
  });

  // Display: the picture at the largest whole factor of device pixels that fits the stage, its
  // corners on whole device pixels. Layout rounds sizes and offsets to its own units, which are
  // not whole device pixels at every ratio, and snaps a transformed box's offset: the canvas
  // keeps its CSS size at the viewport's origin, and a transform (not rounded) places it over
  // the stage and takes its CSS pixels to device pixels.
  let image = null;

  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const box = stage.getBoundingClientRect();
    const width = box.width * ratio, height = box.height * ratio;
    const factor = Math.max(1, Math.floor(Math.min(width / picture.width, height / picture.height)));
    const x = Math.round(box.left * ratio + (width - picture.width * factor) / 2) / ratio;
    const y = Math.round(box.top * ratio + Math.max(0, height - picture.height * factor) / 2) / ratio;
    canvas.style.transform = `translate(${x}px, ${y}px) scale(${1 / ratio})`;
    if (canvas.width !== picture.width * factor || canvas.height !== picture.height * factor) {
      [canvas.width, canvas.height] = [picture.width * factor, picture.height * factor];
      enlarge();
    }
    page.factor = factor;
  }

  function enlarge() {
    context2d.imageSmoothingEnabled = false;
    context2d.drawImage(picture, 0, 0, canvas.width, canvas.height);
  }

  // A zoom changes the ratio and the stage's size in CSS pixels; a move to a screen of another
  // scale only the ratio, which no resize tells: a query for the ratio in force says when it
  // changes, and the frames shown (or, while none are, a look four times a second) check it
  // too, for engines that do not tell.
  new ResizeObserver(fit).observe(stage);
  window.addEventListener('resize', fit);
  let ratio = 0, ratioQuery = null;
  function followRatio() {
    ratioQuery?.removeEventListener('change', followRatio);
    ratio = window.devicePixelRatio;
    ratioQuery = matchMedia(`(resolution: ${ratio}dppx)`);
    ratioQuery.addEventListener('change', followRatio);
    fit();
  }
  setInterval(() => { if (window.devicePixelRatio !== ratio) followRatio(); }, 250);

  function paint(rgba, width, height) {
    if (!image || image.width !== width || image.height !== height) image = pictureContext.createImageData(width, height);
    image.data.set(rgba);
    pictureContext.putImageData(image, 0, 0);
    enlarge();
  }

  // A frame of the demo; without pixels, one the back end draws unseen as its clock catches up.
  function present(rgba, width, height, tick) {
    if (ending) return;
    if (window.devicePixelRatio !== ratio) followRatio();
    if (rgba) paint(rgba, width, height);
    ticked(tick);
    readClock();
    keepInStep();
    page.frames++;
    if (page.frames === 1 || page.jump?.ms === null) shown();
    follow();
  }

  // The picture of a frame counted unseen, drawn when the demo pauses on it.
  function draw(rgba, width, height) {
    if (!ending) paint(rgba, width, height);
  }

  // The first frame of the page, or the frame jumped to: the loading or jumping note goes.
  let untilShown = true;
  function shown() {
    if (page.jump) {
      page.jump.ms = performance.now() - page.jump.since;
      page.jump.loaded = performance.now();
    }
    if (untilShown) message.hidden = true;
    untilShown = false;
    // Once the demo shows, the page keeps this version for loads without a network (sw.js).
    if (page.run === 1 && 'serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
    if (holds.has('motion')) say('The demo flashes and moves fast: it waits until you start it.', { play: true });
  }

  function window_(width, height, visible) {
    if (ending) return;
    if (picture.width !== width || picture.height !== height) {
      [picture.width, picture.height] = [width, height];
      image = null;
      fit();
    }
    canvas.hidden = !visible;
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else stage.requestFullscreen().catch(() => {});
  }

  canvas.addEventListener('dblclick', toggleFullscreen);
  $('fullscreen').addEventListener('click', toggleFullscreen);

  // Input: the demo's keys (their key codes are the virtual-key codes) from the keyboard and the
  // buttons, the pointer in canvas pixels.
  const keys = [];  // codes waiting for the back end; bit 8: Alt held
  const pointer = { over: false, x: 0, y: 0, buttons: 0 };

  function demoKey(code) {
    return code === 27 || code === 32 || (code >= 48 && code <= 57) || (code >= 65 && code <= 90) ||
           (code >= 96 && code <= 105);
  }

  // No key reaches the demo while a jump runs: the run that takes it has not begun.
  const jumpRunning = () => ending !== null || page.jump?.ms === null;
  function press(code) {
    if (!page.finished && !jumpRunning()) keys.push(code);
  }

  function nextKey() {
    if (ending) return 0;
    const key = keys.shift();
    if (key === undefined) return 0;
    page.keyLog.push({ code: key & 0xFF, frame: page.frames });
    return key;
  }

  function keyWaiting() { return keys.length > 0 || ending !== null; }

  function pointerAt(e) {
    const r = canvas.getBoundingClientRect();
    pointer.over = true;
    pointer.x = Math.floor((e.clientX - r.left) * picture.width / r.width);
    pointer.y = Math.floor((e.clientY - r.top) * picture.height / r.height);
    pointer.buttons = e.buttons & 7;
  }

  window.addEventListener('keydown', (e) => {
    startSound();
    if (e.key === 'Escape' && page.jump?.ms === null) {
      e.preventDefault();
      cancelJump();
      return;
    }
    const target = e.target instanceof Element ? e.target : null;
    if (target?.closest('dialog')) return;
    // A focused control takes SPACE and Enter itself.
    if ((e.key === ' ' || e.key === 'Enter') && target?.closest('button, summary, a, input')) return;
    if (e.ctrlKey || e.metaKey || !demoKey(e.keyCode)) return;
    e.preventDefault();
    press(e.keyCode | (e.altKey ? 0x100 : 0));
  });
  window.addEventListener('pointerdown', startSound);
  canvas.addEventListener('pointermove', pointerAt);
  canvas.addEventListener('pointerdown', pointerAt);
  canvas.addEventListener('pointerup', pointerAt);
  canvas.addEventListener('pointerleave', () => { pointer.over = false; pointer.buttons = 0; });
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());

  function cursor(shown) { canvas.style.cursor = shown ? '' : 'none'; }

  // The buttons under the picture press the demo's keys; quit asks first. Each toggle shows the
  // switch as the demo has it.
  const controls = [...$('controls').querySelectorAll('button[data-key]')];
  const quitDialog = $('quit-dialog');
  controls.forEach((button) => button.addEventListener('click', () => press(Number(button.dataset.key))));
  $('quit').addEventListener('click', () => quitDialog.showModal());
  quitDialog.addEventListener('close', () => {
    if (quitDialog.returnValue === 'quit') press(27);
  });

  function showSwitches(switches) {
    if (ending) return;
    for (const button of controls) {
      if (button.dataset.switch) button.setAttribute('aria-pressed', String(Boolean(switches >> button.dataset.switch & 1)));
    }
  }

  // Sound: the current one-second loop as an AudioBuffer. Browsers let a page sound only
  // after a gesture; until then the loop is kept and a hint shown, and at the gesture it
  // starts where it would be by now, in phase with the picture.
  //
  // In step: the host hands over each picture and sound with its tick count. A sound's sample
  // is due when the host's clock has moved on from the sound's start by its time; the host's
  // clock at a moment of the page is the last tick handed over plus the page's clock since.
  // A source is started a little ahead, at a context time whose moment at the speaker the
  // context reports (its output latency taken into account), with the sample due then; the
  // frames shown check that it stays so and start it again where it drifted.
  const sound = { context: null, gain: null, source: null, buffer: null, loop: false, start: 0, since: 0, offset: 0,
                  startTime: 0, resume: false, checked: 0, retry: 0 };
  const host = { tick: 0, clock: 0 };  // the host's last tick, and the page's clock then
  const lead = 0.03;      // seconds from the start of a source to its first sample at the context
  const drift = 0.01;     // seconds the loop may stray from the picture before it is started again
  const look = 250;       // milliseconds between looks at how far it strayed
  const steps = [];       // [performance time, context time less it, in ms]: a clock that moves in steps

  function ticked(tick) {
    host.tick = tick;
    host.clock = clock();
  }

  // The host's tick at performance time `at` (the page's clock stands still while held).
  const tickAt = (at) => host.tick + (holds.size ? heldSince : at) - heldFor - host.clock;

  // The context's clock against the page's, read at each frame: where it moves in steps, the
  // upper edge of the last seconds' readings is its time.
  function readClock() {
    if (sound.context?.state !== 'running') return;
    takeStamp();
    const now = performance.now();
    steps.push([now, sound.context.currentTime * 1000 - now]);
    while (steps[0][0] < now - 3000) steps.shift();
  }

  // The context's output clock against the page's: each output timestamp gives the performance
  // time of context time 0 (its offset). A stream starting up reports none, an old one, or a
  // first few off the mark, and engines quantize them and let them wander (Firefox's rise
  // steadily and fall back by about 17 ms, every second or two): the clock is known once three
  // in a row agree within 20 ms, and is then the middle of the last 1.5 s of them, which passes
  // over such swings and brief slips and follows a lasting change. Undefined until known; null
  // where the engine has none, or one not in the past (WebKitGTK adds the context's time).
  const offsets = [];  // [performance time read, offset]
  const offsetSpan = 1500;
  let lastContextTime = 0, clockKnown = false;
  // Takes in the context's latest output timestamp; false where the engine has none to give.
  function takeStamp() {
    const stamp = sound.context.getOutputTimestamp?.();
    const now = performance.now();
    if (!stamp || stamp.performanceTime > now) return false;
    if (stamp.contextTime > 0 && stamp.contextTime !== lastContextTime && now - stamp.performanceTime < 200) {
      lastContextTime = stamp.contextTime;
      offsets.push([now, stamp.performanceTime - stamp.contextTime * 1000]);
      while (offsets[0][0] < now - offsetSpan) offsets.shift();
    }
    if (!clockKnown) {
      const last = offsets.slice(-3).map((o) => o[1]);
      clockKnown = last.length === 3 && Math.max(...last) - Math.min(...last) <= 20;
    }
    return true;
  }
  function outputClock() {
    if (!takeStamp()) return null;
    if (!clockKnown) return undefined;
    return offsets.map((o) => o[1]).sort((x, y) => x - y)[offsets.length >> 1];
  }

  // When the context's sample at time `time` is heard, in performance time: from the context's
  // own output timestamp, or where it has none to give, from its clock and latencies.
  function heardAt(time) {
    const context = sound.context;
    const now = performance.now();
    const offset = outputClock();
    if (offset) return offset + time * 1000;
    readClock();
    const current = (now + Math.max(...steps.map((s) => s[1]))) / 1000;
    return now + (time - current + (context.outputLatency || 0) + (context.baseLatency || 0)) * 1000;
  }

  // Seconds into the current sound that are due at performance time `at`.
  const dueAt = (at) => (tickAt(at) - sound.since) / 1000;
  const into = (seconds) => (sound.loop ? ((seconds % sound.buffer.duration) + sound.buffer.duration) % sound.buffer.duration
                                         : seconds);

  function startSource() {
    if (sound.source) {
      sound.source.onended = null;
      sound.source.stop();
      sound.source = null;
    }
    clearTimeout(sound.retry);
    if (!sound.context || sound.context.state !== 'running' || !sound.buffer || page.finished) return;
    // Until the output runs nobody can tell when a sample will be heard.
    if (outputClock() === undefined) {
      sound.retry = setTimeout(startSource, 20);
      return;
    }
    const at = sound.context.currentTime + lead;
    const due = into(dueAt(heardAt(at)));
    if (due >= sound.buffer.duration) return;
    const source = sound.context.createBufferSource();
    source.buffer = sound.buffer;
    source.loop = sound.loop;
    source.connect(sound.gain);
    // A sound that begins later than now (due before its start) waits for it.
    sound.offset = Math.max(0, due);
    sound.startTime = at - Math.min(0, due);
    source.start(sound.startTime, sound.offset);
    source.onended = () => { if (sound.source === source) sound.source = null; };
    sound.source = source;
    // The first look soon after the start: an engine's first output timestamps may be off.
    sound.checked = performance.now() - look + 100;
  }

  // The moment the context last reported at the speaker: its context time and performance time.
  function speaker() {
    const stamp = sound.context.getOutputTimestamp?.();
    const time = outputClock() && stamp.contextTime > 0 ? stamp.contextTime : sound.context.currentTime;
    return { time, at: heardAt(time) };
  }

  // Whether the context's clock has stood still for 100 ms while the page's ran: its output
  // plays nothing then (WebKitGTK's, for about a second soon after it starts or resumes).
  let contextTime = 0, contextMoved = 0;
  function standing() {
    const now = performance.now(), time = sound.context.currentTime;
    if (time !== contextTime) [contextTime, contextMoved] = [time, now];
    return now - contextMoved > 100;
  }

  // The playing loop at the speaker and the picture then: seconds into the sound of each, and
  // how far the sound is ahead (null while none plays, its first sample is not out yet, or the
  // output stands still).
  function heard() {
    if (!sound.source || standing()) return null;
    const { time, at } = speaker();
    if (time < sound.startTime) return null;
    const playing = into(time - sound.startTime + sound.offset), due = into(dueAt(at));
    const off = playing - due;
    return { at, playing, due, ahead: sound.loop ? off - Math.round(off / sound.buffer.duration) * sound.buffer.duration : off };
  }

  function keepInStep() {
    if (!sound.source || performance.now() - sound.checked < look) return;
    sound.checked = performance.now();
    const now = heard();
    if (now && Math.abs(now.ahead) > drift) startSource();
  }

  // A sound taken over from a fast-forward begins at sample frame `start`.
  function play(bytes, bits, channels, rate, loop, start, tick) {
    if (ending) return;
    const size = bits / 8;
    const length = Math.floor(bytes.length / (size * channels));
    const buffer = new AudioBuffer({ length: Math.max(1, length), numberOfChannels: channels, sampleRate: rate });
    for (let c = 0; c < channels; c++) {
      const out = buffer.getChannelData(c);
      for (let i = 0; i < length; i++) {
        const at = (i * channels + c) * size;
        out[i] = size === 2 ? ((bytes[at] | bytes[at + 1] << 8) << 16 >> 16) / 32768 : (bytes[at] - 128) / 128;
      }
    }
    ticked(tick);
    sound.buffer = buffer;
    sound.loop = Boolean(loop);
    sound.start = start;
    sound.since = tick - start * 1000 / rate;
    page.plays++;
    startSource();
  }

  function stop() {
    if (ending) return;
    sound.buffer = null;
    startSource();
  }

  // Volume and mute act on the output alone, at once, and are remembered.
  const volume = $('volume');
  const mute = $('mute');
  volume.value = localStorage.getItem('zelt.volume') ?? volume.value;
  mute.setAttribute('aria-pressed', String(localStorage.getItem('zelt.muted') === 'true'));
  function level() { return mute.getAttribute('aria-pressed') === 'true' ? 0 : volume.value / 100; }
  function setLevel() {
    localStorage.setItem('zelt.volume', volume.value);
    localStorage.setItem('zelt.muted', mute.getAttribute('aria-pressed'));
    if (sound.gain) sound.gain.gain.value = level();
  }
  volume.addEventListener('input', setLevel);
  mute.addEventListener('click', () => {
    mute.setAttribute('aria-pressed', String(mute.getAttribute('aria-pressed') !== 'true'));
    setLevel();
  });

  function startSound() {
    if (page.finished || page.failure) return;
    if (!sound.context) {
      sound.context = new AudioContext();
      sound.gain = new GainNode(sound.context, { gain: level() });
      sound.gain.connect(sound.context.destination);
      sound.context.onstatechange = () => {
        const on = sound.context.state === 'running';
        steps.length = 0;
        offsets.length = 0;
        clockKnown = false;
        hint.hidden = on || sound.resume || page.finished || page.failure;
        if (on) sessionStorage.setItem('zelt.sound', 'on');
        startSource();
      };
    }
    if (sound.context.state !== 'running' && !held()) sound.context.resume().catch(() => {});
  }

  // What the page's tests read of the sound.
  function soundState() {
    const out = heard();
    return {
      context: sound.context ? sound.context.state : 'none',
      playing: sound.source !== null,
      play: page.plays,
      loop: sound.loop,
      start: sound.start,  // the sample frame the last sound began with
      offset: sound.offset,
      // At the speaker's last reported moment `at` (performance time): where the playing loop is, in seconds into
      // its buffer, where the picture's clock says it should be, and how far it is ahead (null: nothing heard yet).
      at: out?.at ?? null,
      heard: out?.playing ?? null,
      due: out?.due ?? (sound.buffer ? into(dueAt(performance.now())) : null),
      ahead: out?.ahead ?? null,
      gain: sound.gain ? sound.gain.gain.value : null,
      samples: sound.buffer ? Array.from(sound.buffer.getChannelData(0)) : null,
    };
  }

  // The timeline: the start-up and the parts of the first cycle as the back end lists them (each
  // run lists them again), a marker in the part on screen, and a click that starts the demo
  // again at the frame under the pointer (on a part's letter: at the part). Later cycles repeat
  // the parts: the marker goes round again.
  const timeline = $('timeline');
  const bar = $('bar');
  const marker = $('marker');
  const where = $('where');
  const parts = [];  // {name, first, frames, stretch: its element}

  function part(letter, first, frames) {
    if (ending || parts.some((p) => p.first === first)) return;
    const name = letter ? String.fromCharCode(letter) : 'start-up';
    const stretch = document.createElement('div');
    stretch.className = letter ? 'part' : 'part startup';
    stretch.style.flexGrow = frames;
    stretch.title = `${name}: frames ${first}–${first + frames - 1}`;
    const label = stretch.appendChild(document.createElement('a'));
    label.textContent = name;
    label.href = `#${letter ? name : 'frame=1'}`;
    bar.insertBefore(stretch, marker);
    parts.push({ name, first, frames, stretch });
    timeline.hidden = false;
  }

  const cycleFrames = () => parts.reduce((sum, p) => sum + p.frames, 0) - parts[0].frames;

  // Where frame `frame` of a run without skips lies: its stretch and its name, with the
  // cycle's number after the first cycle.
  function locate(frame) {
    const startup = parts[0].frames;
    const round = frame > startup ? Math.floor((frame - startup - 1) / cycleFrames()) : 0;
    const at = parts.findLast((p) => p.first <= frame - round * cycleFrames()) || parts[0];
    return { at, name: round ? `${at.name}${round + 1}` : at.name };
  }

  // The part on screen, as the demo's part loop counts its runs (0: start-up), and the frame it
  // began with. A run without skips begins each part at its frame on the timeline; one that
  // begins elsewhere has left that course.
  const course = { runs: -1, reported: 0, first: 1, name: '', at: null, skipped: false };

  function state(runs, switches) {
    if (ending) return;
    course.reported = runs;
    showSwitches(switches);
  }

  function follow() {
    if (!parts.length) return;
    if (course.reported !== course.runs) {
      const firstShown = course.runs < 0;
      const runs = course.runs = course.reported;
      const round = runs ? Math.floor((runs - 1) / (parts.length - 1)) : 0;
      course.at = parts[runs ? (runs - 1) % (parts.length - 1) + 1 : 0];
      course.name = round ? `${course.at.name}${round + 1}` : course.at.name;
      const planned = course.at.first + round * cycleFrames();
      course.first = firstShown ? planned : page.frames;
      if (course.first !== planned && !course.skipped) {
        course.skipped = true;
        $('course').hidden = false;
      }
      announce(runs ? `part ${course.name}` : 'start-up');
    }
    mark();
    where.textContent = `${course.name} · frame ${page.frames}`;
  }

  function mark() {
    const { at } = course;
    marker.style.left = `${at.stretch.offsetLeft + (page.frames - course.first + 0.5) / at.frames * at.stretch.offsetWidth}px`;
  }

  function jumpTo(fragment) {
    if (location.hash === `#${fragment}`) restart();
    else location.hash = fragment;
  }

  bar.addEventListener('click', (e) => {
    e.preventDefault();
    const label = e.target.closest('a');
    if (label) return jumpTo(label.hash.slice(1));
    const at = parts.find((p) => p.stretch === e.target.closest('.part'));
    if (!at) return;
    const r = at.stretch.getBoundingClientRect();
    jumpTo(`frame=${at.first + Math.min(at.frames - 1, Math.max(0, Math.floor((e.clientX - r.left) / r.width * at.frames)))}`);
  });
  new ResizeObserver(() => { if (course.at) mark(); }).observe(bar);
  // A new fragment, from the timeline or the address bar, starts the demo again there.
  window.addEventListener('hashchange', restart);

  // The back end is about to fast-forward to `frame` (0: the fragment names none).
  function jumping(frame) {
    if (ending) return;
    if (!frame) {
      untilShown = false;
      say(`${location.hash} names no frame or part of the demo: it runs from the start.`);
      setTimeout(() => { if (!page.finished) message.hidden = true; }, 3000);
      return;
    }
    page.frames = frame - 1;
    // since: when the fast-forward began; ms: how long it took; loaded: when the frame was shown,
    // from the page's start.
    page.jump = { frame, since: performance.now(), ms: null, loaded: null, cancelled: false };
    say(`jumping to ${locate(frame).name}, frame ${frame} …`, { progress: true });
    $('progress').max = frame - 1;
    $('progress').value = 0;
    $('left').textContent = '';
  }

  // The fast-forward has skipped `done` frames of the jump; true: it ends there, and the next
  // frame is shown.
  function progress(done) {
    if (ending) return true;
    const { jump } = page;
    $('progress').value = done;
    const rate = done / (performance.now() - jump.since);
    if (rate > 0) $('left').textContent = `about ${duration((jump.frame - 1 - done) / rate)} left`;
    if (jump.cancelled) page.frames = done;
    return jump.cancelled;
  }

  function duration(ms) {
    const s = Math.round(ms / 1000);
    if (s < 60) return `${s} s`;
    if (s < 3600) return `${Math.round(s / 60)} min`;
    if (s < 48 * 3600) return `${Math.round(s / 3600)} h`;
    return `${Math.round(s / 86400)} days`;
  }

  function cancelJump() {
    page.jump.cancelled = true;
    $('message-text').textContent = 'cancelling …';
  }

  $('cancel').addEventListener('click', cancelJump);

  // Resolves once the page has painted what it shows now (at the latest after 100 ms: a hidden
  // tab paints nothing).
  function painted() {
    return new Promise((resolve) => {
      requestAnimationFrame(() => setTimeout(resolve, 0));
      setTimeout(resolve, 100);
    });
  }

  function ended() {
    running = false;
    page.finished = true;
    hint.hidden = true;
    stop();
    [...controls, $('quit')].forEach((button) => { button.disabled = true; });
    say('The demo has ended.', { again: true });
  }

  $('again').addEventListener('click', restart);

  // Runs of the demo: each is a fresh instance of the wasm module, compiled once, that reads the
  // page's fragment when it begins. A new run waits until the one before has stopped; until its
  // frame is shown no key reaches it.
  // The wasm of this page's version: named as page.js is.
  const wasmFile = `zelt4027.wasm${new URL(document.currentScript.src).search}`;
  let compiling = null, running = false, restarting = false;

  function compiled() {
    compiling ??= fetch(wasmFile)
      .then((response) => {
        if (!response.ok) throw new Error(`zelt4027.wasm: HTTP ${response.status}`);
        return response.arrayBuffer();
      }, () => { throw new Error('the network failed'); })
      .then((bytes) => WebAssembly.compile(bytes).catch(() => { throw new Error('zelt4027.wasm is damaged'); }));
    return compiling;
  }

  function begin() {
    if (page.failure) return;
    running = true;
    page.run++;
    page.frames = 0;
    page.finished = false;
    keys.length = 0;
    Object.assign(course, { runs: -1, reported: 0, first: 1, skipped: false });
    $('course').hidden = true;
    untilShown = true;
    [...controls, $('quit')].forEach((button) => { button.disabled = false; });
    ZeltDemo({
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      onAbort: (what) => say(`The demo stopped (${String(what).replace(/\. Build with .*/s, '')}).`, { again: true }),
      instantiateWasm(imports, receive) {
        compiled()
          .then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
          .catch((e) => failed(e.message));
        return {};
      },
    });
  }

  // Ends the run on screen: resolves once it waits for the page, where it stays.
  function end() {
    if (!running) return Promise.resolve();
    stop();
    // A run held by the page already waits for good once nothing releases it.
    if (waiting.length) {
      waiting = [];
      running = false;
      return Promise.resolve();
    }
    return new Promise((resolve) => {
      ending = () => {
        ending = null;
        running = false;
        resolve();
      };
    });
  }

  async function restart() {
    if (page.failure || restarting) return;
    restarting = true;
    // Until the new run's frame is shown the page is jumping.
    page.jump = { frame: null, since: performance.now(), ms: null, loaded: null, cancelled: false };
    say('starting again …');
    await end();
    restarting = false;
    begin();
  }
  $('play').addEventListener('click', () => {
    message.hidden = true;
    unhold('motion');
    startSound();
  });

  // The demo flashes: where motion is to be reduced it waits for the play button.
  if (matchMedia('(prefers-reduced-motion: reduce)').matches) hold('motion');
  if (document.hidden) hold('hidden');
  hint.textContent = matchMedia('(pointer: coarse)').matches ? 'tap for sound' : 'click or press a key for sound';
  hint.hidden = false;
  // A jump starts the page again: sound that a gesture had turned on comes back where the browser allows it.
  if (sessionStorage.getItem('zelt.sound')) startSound();
  if (location.protocol === 'file:') failed();
  followRatio();

  return Object.assign(page, {
    present, draw, window: window_, nextKey, keyWaiting, pointer, cursor, play, stop, ended, soundState, say, failed, part,
    jumping, progress, painted, state, clock, held, released, begin,
  });
})();
