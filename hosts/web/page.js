// The page around the demo: the canvas fitted by whole factors, fullscreen, keys and pointer
// for the back end, the sound through WebAudio, and the end of the demo. window.zelt is what
// the back end (hosts/web/webhost.cpp) calls; its counters are there for the page's tests.
'use strict';

window.zelt = (() => {
  const stage = document.getElementById('stage');
  const canvas = document.getElementById('screen');
  const context2d = canvas.getContext('2d', { alpha: false });
  const hint = document.getElementById('hint');
  const message = document.getElementById('message');
  const page = {
    frames: 0,    // frames shown
    keyLog: [],   // {code, frame}: each key as the back end took it, after that many frames
    plays: 0,     // sounds played
    finished: false,  // the demo has ended
  };

  // Display: the picture at the largest whole factor of device pixels that fits the stage.
  let image = null;

  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const factor = Math.max(1, Math.floor(Math.min(stage.clientWidth * ratio / canvas.width,
                                                   stage.clientHeight * ratio / canvas.height)));
    canvas.style.width = `${canvas.width * factor / ratio}px`;
    canvas.style.height = `${canvas.height * factor / ratio}px`;
    page.factor = factor;
  }

  function present(rgba, width, height) {
    if (!image || image.width !== width || image.height !== height) image = context2d.createImageData(width, height);
    image.data.set(rgba);
    context2d.putImageData(image, 0, 0);
    page.frames++;
  }

  function window_(width, height, visible) {
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      image = null;
      fit();
    }
    canvas.hidden = !visible;
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else stage.requestFullscreen().catch(() => {});
  }

  new ResizeObserver(fit).observe(stage);
  canvas.addEventListener('dblclick', toggleFullscreen);
  document.getElementById('fullscreen').addEventListener('click', toggleFullscreen);

  // Input: the demo's keys (their key codes are the virtual-key codes), the pointer in canvas pixels.
  const keys = [];  // codes waiting for the back end; bit 8: Alt held
  const pointer = { over: false, x: 0, y: 0, buttons: 0 };

  function demoKey(code) {
    return code === 27 || code === 32 || (code >= 48 && code <= 57) || (code >= 65 && code <= 90) ||
           (code >= 96 && code <= 105);
  }

  function nextKey() {
    const key = keys.shift();
    if (key === undefined) return 0;
    page.keyLog.push({ code: key & 0xFF, frame: page.frames });
    return key;
  }

  function keyWaiting() { return keys.length > 0; }

  function pointerAt(e) {
    const r = canvas.getBoundingClientRect();
    pointer.over = true;
    pointer.x = Math.floor((e.clientX - r.left) * canvas.width / r.width);
    pointer.y = Math.floor((e.clientY - r.top) * canvas.height / r.height);
    pointer.buttons = e.buttons & 7;
  }

  window.addEventListener('keydown', (e) => {
    startSound();
    if (page.finished || e.ctrlKey || e.metaKey || !demoKey(e.keyCode)) return;
    e.preventDefault();
    keys.push(e.keyCode | (e.altKey ? 0x100 : 0));
  });
  window.addEventListener('pointerdown', startSound);
  canvas.addEventListener('pointermove', pointerAt);
  canvas.addEventListener('pointerdown', pointerAt);
  canvas.addEventListener('pointerup', pointerAt);
  canvas.addEventListener('pointerleave', () => { pointer.over = false; pointer.buttons = 0; });
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());

  function cursor(shown) { canvas.style.cursor = shown ? '' : 'none'; }

  // Sound: the current one-second loop as an AudioBuffer. Browsers let a page sound only
  // after a gesture; until then the loop is kept and a hint shown, and at the gesture it
  // starts where it would be by now, in phase with the picture.
  const sound = { context: null, source: null, buffer: null, loop: false, since: 0, offset: 0, startTime: 0 };

  function startSource() {
    if (sound.source) {
      sound.source.onended = null;
      sound.source.stop();
      sound.source = null;
    }
    if (!sound.context || sound.context.state !== 'running' || !sound.buffer || page.finished) return;
    const elapsed = (performance.now() - sound.since) / 1000;
    if (!sound.loop && elapsed >= sound.buffer.duration) return;
    const source = sound.context.createBufferSource();
    source.buffer = sound.buffer;
    source.loop = sound.loop;
    source.connect(sound.context.destination);
    sound.offset = sound.loop ? elapsed % sound.buffer.duration : elapsed;
    sound.startTime = sound.context.currentTime;
    source.start(0, sound.offset);
    source.onended = () => { if (sound.source === source) sound.source = null; };
    sound.source = source;
  }

  // A sound taken over from a fast-forward begins at sample frame `start`.
  function play(bytes, bits, channels, rate, loop, start) {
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
    sound.buffer = buffer;
    sound.loop = Boolean(loop);
    sound.since = performance.now() - start * 1000 / rate;
    page.plays++;
    startSource();
  }

  function stop() {
    sound.buffer = null;
    startSource();
  }

  function startSound() {
    if (page.finished) return;
    if (!sound.context) {
      sound.context = new AudioContext();
      sound.context.onstatechange = () => {
        hint.hidden = sound.context.state === 'running';
        startSource();
      };
    }
    if (sound.context.state !== 'running') sound.context.resume().catch(() => {});
  }

  // What the page's tests read of the sound.
  function soundState() {
    return {
      context: sound.context ? sound.context.state : 'none',
      playing: sound.source !== null,
      play: page.plays,
      loop: sound.loop,
      offset: sound.offset,
      // Where the playing loop is now, in seconds into its buffer; and where the picture's clock says it should be.
      heard: sound.source ? (sound.context.currentTime - sound.startTime + sound.offset) % sound.buffer.duration : null,
      due: sound.buffer ? ((performance.now() - sound.since) / 1000) % sound.buffer.duration : null,
      samples: sound.buffer ? Array.from(sound.buffer.getChannelData(0)) : null,
    };
  }

  // The end, and failures.
  function say(text, again) {
    document.getElementById('message-text').textContent = text;
    document.getElementById('again').hidden = !again;
    message.hidden = false;
  }

  function ended() {
    page.finished = true;
    hint.hidden = true;
    stop();
    say('The demo has ended.', true);
  }

  document.getElementById('again').addEventListener('click', () => location.reload());
  hint.hidden = false;
  fit();

  return Object.assign(page, {
    present, window: window_, nextKey, keyWaiting, pointer, cursor, play, stop, ended, soundState, say,
  });
})();

var Module = {
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  onAbort: (what) => zelt.say(`The demo stopped: ${what}`, true),
};
