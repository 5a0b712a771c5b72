// The page around the PC: it loads the program and the document, draws the
// picture the display hands over onto the canvas at the size of the page,
// hands the reader's keys, mouse and wheel to the PC, plays its speaker
// through Web Audio, offers its print jobs as downloads, and wakes the
// program's waits. Nothing here runs while nothing is due.
'use strict';

(function () {
  const SAMPLE_RATE = 48000;
  const DRIVE = '/drive';
  const params = new URLSearchParams(location.search);

  const body = document.body;
  const screenArea = document.getElementById('screen');
  const canvas = document.getElementById('picture');
  const context = canvas.getContext('2d', { alpha: false });
  // The picture dot for dot; the canvas holds it at whole multiples, and
  // the browser shrinks that smoothly to the box.
  const picture = document.createElement('canvas');
  const pictureContext = picture.getContext('2d', { alpha: false });
  const soundButton = document.getElementById('sound');
  const fileInput = document.getElementById('file');
  const message = document.getElementById('message');
  const farewell = document.getElementById('farewell');

  let module = null;
  let keyBuffer = 0;
  let box = { x: 0, y: 0, width: 0, height: 0 };
  let pending = null;
  let firstWaitAt = null;
  let waiter = null;
  let waitTimer = null;
  let breather = null;
  let downloadUrl = null;
  const breath = new MessageChannel();

  // The largest 4:3 rectangle in a width and height, centred.
  function letterbox(width, height) {
    let w = width;
    let h = height;
    if (width * 3 > height * 4) w = Math.floor((height * 4 + 1) / 3);
    else h = Math.floor((width * 3 + 2) / 4);
    return { x: Math.floor((width - w) / 2), y: Math.floor((height - h) / 2), width: w, height: h };
  }

  function drawLines(first, count) {
    if (!picture.width) return;
    const multiple = canvas.height / picture.height;
    context.imageSmoothingEnabled = false;
    context.drawImage(picture, 0, first, picture.width, count, 0, first * multiple, canvas.width, count * multiple);
  }

  function layout() {
    if (!picture.width) return;
    const ratio = window.devicePixelRatio || 1;
    const area = screenArea.getBoundingClientRect();
    box = letterbox(Math.round(area.width * ratio), Math.round(area.height * ratio));
    const width = Math.max(1, Math.ceil(box.width / picture.width)) * picture.width;
    const height = Math.max(1, Math.ceil(box.height / picture.height)) * picture.height;
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    canvas.style.left = box.x / ratio + 'px';
    canvas.style.top = box.y / ratio + 'px';
    canvas.style.width = box.width / ratio + 'px';
    canvas.style.height = box.height / ratio + 'px';
    drawLines(0, picture.height);
  }

  // Wakes the program's wait, once the event that woke it is handled.
  function wake() {
    if (!waiter) return;
    const resume = waiter;
    waiter = null;
    clearTimeout(waitTimer);
    waitTimer = null;
    queueMicrotask(resume);
  }

  breath.port1.onmessage = function () {
    const resume = breather;
    breather = null;
    resume();
  };

  // Sound: Web Audio at the PC's sample rate, allowed from the reader's
  // first key or click on; suspended while nothing plays.
  let soundWanted = true;
  let audio = null;
  let soundAllowed = false;
  const sounding = new Set();

  function showSound() {
    soundButton.setAttribute('aria-pressed', String(soundWanted));
    soundButton.textContent = !soundWanted ? 'Geluid: uit' : soundAllowed ? 'Geluid: aan' : 'Geluid: na een toets';
  }

  function allowSound() {
    if (!soundWanted || soundAllowed) return;
    if (!audio) {
      try {
        audio = new AudioContext({ sampleRate: SAMPLE_RATE });
      } catch (e) {
        return;
      }
    }
    audio.resume().then(function () {
      soundAllowed = true;
      showSound();
      if (sounding.size === 0) audio.suspend();
    });
  }

  function silence() {
    for (const node of sounding) node.stop();
    sounding.clear();
    if (audio && soundAllowed) audio.suspend();
  }

  soundButton.addEventListener('click', function () {
    soundWanted = !soundWanted;
    if (soundWanted) allowSound();
    else silence();
    showSound();
    canvas.focus();
  });

  // The calls of the program (page_library.js).
  const page = {
    showLines: function (rgba, width, height, first, count) {
      if (picture.width !== width || picture.height !== height) {
        picture.width = width;
        picture.height = height;
        layout();
      }
      const pixels = new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length);
      pictureContext.putImageData(new ImageData(pixels, width, count), 0, first);
      drawLines(first, count);
    },
    showBorder: function (argb) {
      screenArea.style.backgroundColor = '#' + (argb & 0xffffff).toString(16).padStart(6, '0');
    },
    wait: function (millis, resume) {
      if (firstWaitAt === null) firstWaitAt = performance.now();
      waiter = resume;
      if (millis >= 0) waitTimer = setTimeout(wake, millis);
    },
    breathe: function (resume) {
      breather = resume;
      breath.port2.postMessage(null);
    },
    soundOn: function () {
      return soundWanted && soundAllowed;
    },
    soundSample: function () {
      return Math.round(audio.currentTime * SAMPLE_RATE);
    },
    playSamples: function (samples, at) {
      const buffer = audio.createBuffer(1, samples.length, SAMPLE_RATE);
      const data = buffer.getChannelData(0);
      for (let i = 0; i < samples.length; ++i) data[i] = samples[i] / 32768;
      const node = audio.createBufferSource();
      node.buffer = buffer;
      node.connect(audio.destination);
      node.onended = function () {
        sounding.delete(node);
        if (sounding.size === 0 && soundAllowed) audio.suspend();
      };
      sounding.add(node);
      if (audio.state !== 'running') audio.resume();
      node.start(at / SAMPLE_RATE);
    },
    download: function (name, bytes) {
      // The address of a download stays until the next one.
      if (downloadUrl) URL.revokeObjectURL(downloadUrl);
      downloadUrl = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
      const link = document.createElement('a');
      link.href = downloadUrl;
      link.download = name;
      link.click();
    },
    adapter: function () {
      return params.get('adapter') || '';
    },
    takeDocument: function (FS) {
      if (!pending) return;
      try {
        FS.mkdir(DRIVE);
      } catch (e) {}
      for (const [name, bytes] of [['TAVO.DOC', pending.doc], ['TAVO.INH', pending.inh]]) {
        if (bytes === undefined) continue;
        try {
          FS.unlink(DRIVE + '/' + name);
        } catch (e) {}
        if (bytes) FS.writeFile(DRIVE + '/' + name, bytes);
      }
      pending = null;
    },
    programEnded: function (failed) {
      if (failed) message.textContent = 'Het programma is door een fout gestopt.';
      farewell.hidden = false;
      document.getElementById('again').focus();
    },
  };

  // Documents: the sample, ?doc=URL of this site, or the reader's own
  // file, with the contents file (INH) beside it.
  function contentsName(name) {
    const dot = name.lastIndexOf('.');
    const stem = dot > name.lastIndexOf('/') ? name.slice(0, dot) : name;
    const extension = dot > name.lastIndexOf('/') ? name.slice(dot + 1) : '';
    return stem + (extension && extension === extension.toLowerCase() ? '.inh' : '.INH');
  }

  async function fetchBytes(url) {
    try {
      const response = await fetch(url);
      return response.ok ? new Uint8Array(await response.arrayBuffer()) : null;
    } catch (e) {
      return null;
    }
  }

  async function fetchDocument() {
    const url = new URL(params.get('doc') || 'TAVO.DOC', location.href);
    if (url.origin !== location.origin) {
      message.textContent = 'Alleen documenten van deze site: ' + url.href;
      return { doc: null, inh: null };
    }
    url.search = '';
    url.hash = '';
    if (params.get('doc')) document.title = decodeURIComponent(url.pathname.split('/').pop()) + ' - tavodoc';
    const inh = new URL(url.href);
    inh.pathname = contentsName(url.pathname);
    const [doc, contents] = await Promise.all([fetchBytes(url.href), fetchBytes(inh.href)]);
    return { doc: doc, inh: contents };
  }

  function startAgain() {
    farewell.hidden = true;
    message.textContent = '';
    module._tavodoc_start_again();
    wake();
    canvas.focus();
  }

  async function openFiles(files) {
    const list = Array.from(files);
    const inh = list.find(function (file) {
      return /\.inh$/i.test(file.name);
    });
    const doc = list.find(function (file) {
      return file !== inh;
    });
    if (!doc && !inh) return;
    pending = {
      doc: doc ? new Uint8Array(await doc.arrayBuffer()) : undefined,
      inh: inh ? new Uint8Array(await inh.arrayBuffer()) : doc ? null : undefined,
    };
    if (doc) document.title = doc.name + ' - tavodoc';
    if (module) startAgain();
  }

  document.getElementById('again').addEventListener('click', startAgain);
  fileInput.addEventListener('change', function () {
    openFiles(fileInput.files);
    fileInput.value = '';
  });
  document.addEventListener('dragover', function (event) {
    event.preventDefault();
    body.classList.add('dragging');
  });
  document.addEventListener('dragleave', function () {
    body.classList.remove('dragging');
  });
  document.addEventListener('drop', function (event) {
    event.preventDefault();
    body.classList.remove('dragging');
    openFiles(event.dataTransfer.files);
  });

  // Input.
  function modifiers(event) {
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) | (event.metaKey ? 8 : 0) |
      (event.getModifierState && event.getModifierState('AltGraph') ? 16 : 0);
  }

  canvas.addEventListener('keydown', function (event) {
    allowSound();
    if (!module) return;
    module.stringToUTF8(event.code, keyBuffer, 64);
    module.stringToUTF8(event.key, keyBuffer + 64, 64);
    const outcome = module._tavodoc_key_down(keyBuffer, keyBuffer + 64, modifiers(event));
    if (outcome !== 0) event.preventDefault();
    if (outcome === 2) {
      if (document.fullscreenElement) document.exitFullscreen();
      else screenArea.requestFullscreen();
    }
    wake();
  });

  // The buttons the PC has down. The click that gives the page focus is
  // the page's, not the PC's.
  let pressed = 0;
  function buttons(mask) {
    if (!module || mask === pressed) return;
    pressed = mask;
    module._tavodoc_mouse_buttons(mask);
    wake();
  }
  screenArea.addEventListener('mousedown', function (event) {
    allowSound();
    const focusing = document.activeElement !== canvas;
    canvas.focus();
    event.preventDefault();
    if (!focusing) buttons(event.buttons & 7);
  });
  document.addEventListener('mouseup', function (event) {
    buttons(pressed & event.buttons);
  });
  screenArea.addEventListener('contextmenu', function (event) {
    event.preventDefault();
  });
  screenArea.addEventListener('mousemove', function (event) {
    if (!module || !box.width) return;
    const ratio = window.devicePixelRatio || 1;
    module._tavodoc_mouse_moved(event.movementX, event.movementY, box.width / ratio, box.height / ratio);
    wake();
  });
  // A wheel's notch is 100 pixels or 3 lines.
  let wheelRest = 0;
  screenArea.addEventListener('wheel', function (event) {
    event.preventDefault();
    if (!module) return;
    const perStep = event.deltaMode === 0 ? 100 : event.deltaMode === 1 ? 3 : 1;
    wheelRest -= event.deltaY / perStep;
    const steps = Math.trunc(wheelRest);
    if (steps === 0) return;
    wheelRest -= steps;
    module._tavodoc_wheel(steps);
    wake();
  }, { passive: false });

  function showFocus() {
    body.classList.toggle('unfocused', document.activeElement !== canvas);
  }
  canvas.addEventListener('focus', showFocus);
  canvas.addEventListener('blur', showFocus);
  new ResizeObserver(layout).observe(screenArea);

  // What the tests and benchmarks look at.
  window.tavodoc = {
    screen: function () {
      return module ? JSON.parse(module.UTF8ToString(module._tavodoc_screen())) : null;
    },
    firstWaitAt: function () {
      return firstWaitAt;
    },
    waiting: function () {
      return waiter !== null;
    },
  };

  showSound();
  canvas.focus();
  showFocus();
  Promise.all([fetchDocument(), createTavodoc({ page: page })]).then(function ([documentFiles, loaded]) {
    module = loaded;
    keyBuffer = module._malloc(128);
    pending = documentFiles;
    module.callMain([]);
  });
})();
