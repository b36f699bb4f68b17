// The terminal on the page: the PC's 80 by 25 screen drawn as large as the window lets it,
// with the page's controls beside it or below it; the columns of characters as the program
// counts them; copying; and the run's whole text for screen readers.
'use strict';

var terminalView = (function () {
  const fontFamily = '"DejaVu Sans Mono", Consolas, "Liberation Mono", Menlo, monospace';
  // The accents of capital letters need more than the default line height.
  const lineHeight = 1.15;
  // Below this size, in CSS pixels, the report is no longer read without pinching: the
  // terminal keeps it, and its frame scrolls sideways instead.
  const smallestFont = 11;
  const largestFont = 64;
  // How much of a zoom the text keeps: at 200 % it is 2 ** 0.6, about 1.5 times as large
  // on the screen as at 100 %, though the window, counted in CSS pixels, is half as large.
  const zoomKept = 0.6;

  const screenBox = document.getElementById('terminal');
  const body = document.body;

  // The room that the window leaves the terminal's screen, in CSS pixels, in the layout that
  // the page has now, when the screen is `screenWidth` by `screenHeight` now.
  function screenRoom(screenWidth, screenHeight) {
    const bodyStyle = getComputedStyle(body);
    const boxStyle = getComputedStyle(screenBox);
    let width = body.clientWidth - parseFloat(bodyStyle.paddingLeft) -
        parseFloat(bodyStyle.paddingRight) - parseFloat(boxStyle.paddingLeft) -
        parseFloat(boxStyle.paddingRight);
    if (body.classList.contains('beside')) {
      // The controls' column, at its narrowest, and the gap before it.
      width -= parseFloat(bodyStyle.columnGap) +
          parseFloat(getComputedStyle(document.getElementById('files')).minWidth);
    } else if (body.classList.contains('run-beside')) {
      // The run's own controls' column, at its narrowest, and the gap before it.
      width -= parseFloat(getComputedStyle(document.querySelector('main')).columnGap) +
          parseFloat(getComputedStyle(document.querySelector('.run-controls')).minWidth);
    }
    return {
      width: width,
      // Down to the end of the run's own controls below the screen; the rest may scroll.
      height: window.innerHeight - parseFloat(bodyStyle.paddingBottom) -
          (document.querySelector('main').getBoundingClientRect().bottom + window.scrollY -
           screenHeight),
    };
  }

  // A font size in quarter points.
  function quarterPoints(size) {
    return Math.max(1, Math.min(largestFont, Math.floor(size * 4) / 4));
  }

  // The size of the screen at the font size `size`, from the font's own measures, as the
  // terminal sizes its cells: the character's height in whole device pixels, the row's after
  // the line height, rounded down.
  let measures = null;  // the font's, at 100 px, measured once
  function screenAt(size) {
    if (measures === null) {
      const probe = document.createElement('canvas').getContext('2d');
      probe.font = '100px ' + fontFamily;
      measures = probe.measureText('W');
    }
    const pixels = window.devicePixelRatio || 1;
    const characterHeight = Math.ceil(
        (measures.fontBoundingBoxAscent + measures.fontBoundingBoxDescent) / 100 * size * pixels);
    return {
      width: 80 * measures.width / 100 * size,
      height: 25 * Math.floor(characterHeight * lineHeight) / pixels,
    };
  }

  // The font size at which the 80 columns and the 25 rows fit in `room`, so that the
  // terminal is drawn at that size at once.
  function fittingFontSize(room) {
    const estimate = screenAt(100);
    let size = quarterPoints(100 * Math.min(room.width / estimate.width,
                                            room.height / estimate.height));
    for (;;) {
      const screen = screenAt(size);
      if (size <= 1 || (screen.width <= room.width && screen.height <= room.height)) return size;
      size -= 0.25;
    }
  }

  // The browser's zoom, as far as the page can tell it: in Chromium the window's outer width
  // stays in the screen's pixels while the inner one is in CSS pixels, and the pixel ratio
  // grows with the zoom, but also on a screen of fine pixels; and a zoom while the page is
  // open changes the pixel ratio that the page was opened with.
  const openingPixelRatio = window.devicePixelRatio || 1;
  function zoom() {
    const pixelRatio = window.devicePixelRatio || 1;
    const outer = window.outerWidth > 0 && window.innerWidth > 0 ?
        window.outerWidth / window.innerWidth : 1;
    const level = Math.max(Math.min(outer, pixelRatio), pixelRatio / openingPixelRatio);
    return level < 1.1 ? 1 : level;
  }

  // The font fitted to the window when the page was last shown at 100 %.
  let unzoomedSize = null;

  // The smallest font for the window as it is: a zoom makes the text larger, never smaller,
  // though the terminal then runs past the window.
  function smallestFontNow(room) {
    const level = zoom();
    if (level === 1) return smallestFont;
    const unzoomed = unzoomedSize !== null ?
        unzoomedSize :
        fittingFontSize({width: room.width * level, height: room.height * level});
    return Math.max(smallestFont, Math.ceil(unzoomed * Math.pow(level, zoomKept - 1) * 4) / 4);
  }

  let terminal = null;

  // Whether the screen, as the terminal has drawn it, runs past the window.
  function overflows() {
    const shown = screenBox.querySelector('.xterm-screen').getBoundingClientRect();
    const room = screenRoom(shown.width, shown.height);
    return shown.width > room.width || shown.height > room.height;
  }

  // The font size for the window, and the layout for it: the controls beside the terminal
  // where that leaves the font as large as below it and the screen within the window's
  // width, else below it. The screen is `screenWidth` by `screenHeight` now. One layout of
  // the page tells which: below the terminal the controls leave it the width of their column
  // and lose it the header's height above it, which is no higher than in their column; a
  // layout with them below tells how high exactly. Where the screen at its smallest font
  // then leaves the run's own controls below the window, as on a phone on its side, those
  // go beside the screen if it still fits the width there, and the other controls below
  // both: the Enter button that the waiting program needs is then in sight.
  function fitLayout(screenWidth, screenHeight) {
    body.classList.remove('run-beside');
    body.classList.add('beside');
    const besideRoom = screenRoom(screenWidth, screenHeight);
    const bodyStyle = getComputedStyle(body);
    const belowRoom = {
      width: besideRoom.width + parseFloat(bodyStyle.columnGap) +
          parseFloat(getComputedStyle(document.getElementById('files')).minWidth),
      height: besideRoom.height - document.querySelector('header').getBoundingClientRect().height,
    };
    const fitted = new Map();
    for (const [beside, room] of [[true, besideRoom], [false, belowRoom]]) {
      const size = fittingFontSize(room);
      const smallest = smallestFontNow(room);
      fitted.set(beside, {room, size, smallest, shown: quarterPoints(Math.max(size, smallest))});
    }
    const side = fitted.get(true);
    const beside = side.size >= fitted.get(false).size && screenAt(side.shown).width <= side.room.width;
    let {size, smallest} = fitted.get(beside);
    if (!beside) {
      body.classList.remove('beside');
      const room = screenRoom(screenWidth, screenHeight);
      size = fittingFontSize(room);
      smallest = smallestFontNow(room);
    }
    if (size < smallest) {
      body.classList.remove('beside');
      body.classList.add('run-beside');
      const runBesideRoom = screenRoom(screenWidth, screenHeight);
      const runBesideSize = fittingFontSize(runBesideRoom);
      const runBesideSmallest = smallestFontNow(runBesideRoom);
      const shown = quarterPoints(Math.max(runBesideSize, runBesideSmallest));
      if (screenAt(shown).width <= runBesideRoom.width) {
        size = runBesideSize;
        smallest = runBesideSmallest;
      } else {
        body.classList.remove('run-beside');
        body.classList.toggle('beside', beside);
      }
    }
    if (zoom() === 1) unzoomedSize = size;
    return {size: quarterPoints(Math.max(size, smallest)), smallest: smallest};
  }

  // Fits the font to the window again; then makes it smaller while the screen, as the
  // terminal draws it, still runs past the window, down to the smallest font.
  function fitFont() {
    const shown = screenBox.querySelector('.xterm-screen').getBoundingClientRect();
    const {size, smallest} = fitLayout(shown.width, shown.height);
    if (size !== terminal.options.fontSize) terminal.options.fontSize = size;
    while (terminal.options.fontSize - 0.25 >= smallest && overflows()) {
      terminal.options.fontSize -= 0.25;
    }
  }

  // The terminal counts the columns of characters as the program does: two for the wide
  // characters of the East Asian scripts and for emoji, none for the combining marks, the
  // zero-width joiners and the other characters of no width, which join the character before
  // them; one for every other. Otherwise the program's echo and its erasing would lose their
  // place.
  const widths = JSON.parse(document.getElementById('character-widths').textContent);
  function isIn(table, codePoint) {
    let low = 0;
    let high = table.length;
    while (low < high) {
      const middle = (low + high) >> 1;
      if (table[middle][1] < codePoint) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    return low < table.length && table[low][0] <= codePoint;
  }
  function columnsOf(codePoint) {
    return isIn(widths.wide, codePoint) ? 2 : 1;
  }
  // xterm.js keeps a character's columns in bits 1 and 2 of its properties, and in bit 0
  // whether it joins the character before it, whose columns it then takes.
  function characterProperties(codePoint, preceding) {
    const precedingColumns = (preceding >> 1) & 3;
    if (precedingColumns !== 0 && isIn(widths.zeroWidth, codePoint)) {
      return (precedingColumns << 1) | 1;
    }
    return columnsOf(codePoint) << 1;
  }

  // The run's whole text, scrolled-off rows first, one line a row, without the spaces at
  // their ends and the empty rows after the last one written.
  function wholeText() {
    const buffer = terminal.buffer.active;
    const rows = [];
    for (let i = 0; i < buffer.length; ++i) {
      rows.push(buffer.getLine(i).translateToString(true).replace(/ +$/, ''));
    }
    while (rows.length > 0 && rows[rows.length - 1] === '') rows.pop();
    return rows.join('\n');
  }

  // Puts `text` on the clipboard: from the user's key or click, as the browser's own copying
  // does, else with the clipboard's interface. Gives a promise of its success.
  function copyText(text) {
    let copied = false;
    const put = function (event) {
      event.clipboardData.setData('text/plain', text);
      event.preventDefault();
      event.stopPropagation();
      copied = true;
    };
    document.addEventListener('copy', put, true);
    try {
      document.execCommand('copy');
    } finally {
      document.removeEventListener('copy', put, true);
    }
    if (copied) return Promise.resolve();
    if (!navigator.clipboard) return Promise.reject(new Error('no clipboard'));
    return navigator.clipboard.writeText(text);
  }

  // The run's text for screen readers, in the page's own text, after the terminal has taken
  // what was written, a moment later, so that a run's writes do not each wait for it.
  const transcript = document.querySelector('#transcript pre');
  let transcriptDue = false;
  function updateTranscriptSoon() {
    if (transcriptDue) return;
    transcriptDue = true;
    setTimeout(function () {
      transcriptDue = false;
      const text = wholeText();
      if (transcript.textContent !== text) transcript.textContent = text;
    }, 100);
  }

  // A finger's swipe on the terminal: sideways it scrolls the terminal's frame, where the 80
  // columns are wider than the screen; up and down the terminal's scrolled-off rows. Where
  // there is nothing to scroll that way, the swipe is the browser's, for the page.
  function followSwipes() {
    let swipe = null;  // the one finger's swipe under way: where it was, and which way it goes
    screenBox.addEventListener('touchstart', function (event) {
      const touch = event.touches[0];
      swipe = event.touches.length === 1 ? {x: touch.clientX, y: touch.clientY, way: null} : null;
    }, {capture: true, passive: true});
    screenBox.addEventListener('touchmove', function (event) {
      if (!swipe || event.touches.length !== 1) return;
      const touch = event.touches[0];
      const dx = touch.clientX - swipe.x;
      const dy = touch.clientY - swipe.y;
      const buffer = terminal.buffer.active;
      if (swipe.way === null) {
        if (Math.abs(dx) < 4 && Math.abs(dy) < 4) return;  // a tap, so far
        if (Math.abs(dx) > Math.abs(dy)) {
          swipe.way = screenBox.scrollWidth > screenBox.clientWidth ? 'sideways' : 'page';
        } else {
          swipe.way = (dy > 0 ? buffer.viewportY > 0 : buffer.viewportY < buffer.baseY) ?
              'rows' : 'page';
        }
      }
      if (swipe.way === 'page') return;
      if (swipe.way === 'sideways') {
        screenBox.scrollLeft -= dx;
        swipe.x = touch.clientX;
      } else {
        const rowHeight = screenBox.querySelector('.xterm-screen').clientHeight / terminal.rows;
        const rows = Math.trunc(dy / rowHeight);
        if (rows !== 0) {
          terminal.scrollLines(-rows);
          swipe.y += rows * rowHeight;
        }
      }
      event.stopPropagation();
      if (event.cancelable) event.preventDefault();
    }, {capture: true, passive: false});
  }

  // Makes the terminal, in the page's language, and draws it in the page.
  function open() {
    Terminal.strings.promptLabel = 'A program bemenete';
    Terminal.strings.tooMuchOutput =
        'Túl sok a felolvasandó szöveg: olvassa végig a sorokat egyenként.';
    terminal = new Terminal({
      cols: 80,
      rows: 25,
      scrollback: 1000,
      fontFamily: fontFamily,
      fontSize: fitLayout(0, 0).size,
      lineHeight: lineHeight,
      cursorBlink: false,
      // For the columns of characters, above.
      allowProposedApi: true,
    });
    terminal.unicode.register({
      version: 'protein-report',
      wcwidth: function (codePoint) {
        return isIn(widths.zeroWidth, codePoint) ? 0 : columnsOf(codePoint);
      },
      charProperties: characterProperties,
    });
    terminal.unicode.activeVersion = 'protein-report';
    terminal.open(screenBox);
    terminal.onWriteParsed(updateTranscriptSoon);
    followSwipes();
    window.addEventListener('resize', fitFont);
    return terminal;
  }

  return {
    open: open,
    fitFont: fitFont,
    overflows: overflows,
    wholeText: wholeText,
    copyText: copyText,
  };
})();
