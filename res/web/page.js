// The page around the module: a canvas over the whole browser window at its
// real pixels, the keys the program hears, full screen on a double-click, F
// or a tap, a pointer that hides when still, and one line of text where the
// program ended or could not start. The module (emscripten's) reaches it as
// Module.page (src/platform/browser/browser_driver.cpp).
'use strict';

// The virtual-key codes of Windows, which the program's window procedure
// takes: letters and digits are their capitals' codes.
const kVirtualKeys = {
  Escape: 0x1B, Enter: 0x0D, ' ': 0x20, Tab: 0x09, Backspace: 0x08,
  ArrowLeft: 0x25, ArrowUp: 0x26, ArrowRight: 0x27, ArrowDown: 0x28,
};

function virtualKeyOf(event) {
  const key = event.key;
  if (key in kVirtualKeys) {
    return kVirtualKeys[key];
  }
  if (/^[a-z0-9]$/i.test(key)) {
    return key.toUpperCase().charCodeAt(0);
  }
  const f = /^F([1-9]|1[0-2])$/.exec(key);
  if (f) {
    return 0x70 + Number(f[1]) - 1;
  }
  return 0xFF;  // a key with no virtual-key code here
}

function startQuorandel(startModule) {
  const root = document.documentElement;
  const body = document.body;
  for (const element of [root, body]) {
    Object.assign(element.style,
      {margin: '0', padding: '0', height: '100%', overflow: 'hidden', background: '#000'});
  }
  const canvas = document.createElement('canvas');
  Object.assign(canvas.style,
    {position: 'fixed', left: '0', top: '0', width: '100%', height: '100%', display: 'block'});
  const line = document.createElement('p');
  Object.assign(line.style, {
    position: 'fixed', left: '0', right: '0', top: '45%', margin: '0', textAlign: 'center',
    font: '16px sans-serif', color: '#c0c0c0', display: 'none',
  });
  line.id = 'message';
  body.append(canvas, line);

  let running = false;
  let lastComplaint = '';

  // The one line, in place of the picture.
  function say(text) {
    running = false;
    canvas.style.display = 'none';
    root.style.cursor = '';
    line.textContent = text;
    line.style.display = 'block';
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    say('Quorandel cannot run here: this browser has no WebAssembly.');
    return;
  }
  // Transparent until the program puts its pixels there, all opaque: what
  // it has not drawn shows the page's black, and a test tells the two apart.
  const context = canvas.getContext('2d');
  if (!context) {
    say('Quorandel cannot run here: this browser gives the page no canvas to draw on.');
    return;
  }

  // The pointer hides while it is still, once the program asked for that.
  let cursorHides = false;
  let stillTimer = 0;
  const kStillMilliseconds = 1500;
  function pointerMoved() {
    clearTimeout(stillTimer);
    root.style.cursor = '';
    if (running && cursorHides) {
      stillTimer = setTimeout(() => { root.style.cursor = 'none'; }, kStillMilliseconds);
    }
  }

  function askFullScreen() {
    if (!document.fullscreenElement && root.requestFullscreen) {
      root.requestFullscreen().catch(() => {});
    }
  }

  const page = {
    width: 0,
    height: 0,
    keys: [],
    image: null,
    // The canvas at the page's size in real pixels.
    followSize() {
      const ratio = window.devicePixelRatio || 1;
      const width = Math.max(1, Math.round(window.innerWidth * ratio));
      const height = Math.max(1, Math.round(window.innerHeight * ratio));
      if (width === this.width && height === this.height) {
        return 0;
      }
      this.width = width;
      this.height = height;
      canvas.width = width;
      canvas.height = height;
      return 1;
    },
    // The module's RGBA pixels seen as an image, made again only when they
    // moved or the module's memory grew.
    put(heap, pointer, width, height, x, y, w, h) {
      const image = this.image;
      if (!image || image.data.buffer !== heap.buffer || image.data.byteOffset !== pointer ||
          image.width !== width || image.height !== height) {
        this.image = new ImageData(
          new Uint8ClampedArray(heap.buffer, pointer, width * height * 4), width, height);
      }
      context.putImageData(this.image, 0, 0, x, y, w, h);
    },
    showCursor(shown) {
      cursorHides = !shown;
      if (cursorHides) {
        root.style.cursor = 'none';
      } else {
        pointerMoved();
      }
    },
    // The pause between frames; a hidden page waits until it shows again,
    // and costs nothing meanwhile.
    pause(milliseconds) {
      return new Promise(resolve => {
        const wake = () => {
          if (document.hidden) {
            document.addEventListener('visibilitychange', wake, {once: true});
          } else {
            resolve();
          }
        };
        setTimeout(wake, milliseconds);
      });
    },
  };
  page.followSize();

  function keyEvent(event, down) {
    if (!running) {
      return;
    }
    if (down && (event.key === 'f' || event.key === 'F')) {
      askFullScreen();
    }
    page.keys.push({
      down: down ? 1 : 0,
      repeat: event.repeat ? 1 : 0,
      virtualKey: virtualKeyOf(event),
      scanCode: 0,
      time: Math.floor(event.timeStamp) | 0,
    });
  }
  window.addEventListener('keydown', event => keyEvent(event, true));
  window.addEventListener('keyup', event => keyEvent(event, false));
  window.addEventListener('pointermove', pointerMoved);
  window.addEventListener('dblclick', () => {
    if (running) {
      askFullScreen();
    }
  });
  window.addEventListener('pointerup', event => {
    if (running && event.pointerType === 'touch') {
      askFullScreen();
    }
  });

  // Once the program ended, a click or a tap starts a fresh system: the page
  // again, with a new module.
  function ended() {
    say('Quorandel has ended. Click or tap to start a fresh system.');
    setTimeout(() => window.addEventListener('click', () => location.reload(), {once: true}));
  }

  // The module's end comes back from its last pause as a rejection that
  // holds its status: not a fault.
  window.addEventListener('unhandledrejection', event => {
    if (event.reason && event.reason.name === 'ExitStatus') {
      event.preventDefault();
    }
  });

  running = true;
  startModule({
    page,
    print() {},
    printErr(text) {
      lastComplaint = text;
    },
    onExit(status) {
      if (status === 0) {
        ended();
      } else {
        say('Quorandel could not start' + (lastComplaint ? ': ' + lastComplaint : '.'));
      }
    },
    onAbort(what) {
      say('Quorandel could not start: ' + (lastComplaint || what || 'the module stopped'));
    },
  });
}
