// The page around the program: the two input files, the runs in the terminal, the result
// file to download, the status line, the Enter button and copying.
'use strict';

(function () {
  const inputNames = ['aminosav.txt', 'bsa.txt'];

  function bytesOfBase64(text) {
    // The browser's own decoder where it has one: several times quicker than the loop.
    if (Uint8Array.fromBase64) return Uint8Array.fromBase64(text.trim());
    const binary = atob(text.trim());
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  // The program's WebAssembly, compiled once; each run is a fresh instance of it. Both are
  // made at once, small as the program is, so that a run goes as far as it can before the
  // page gives the browser back its turn: on opening, before the page has even loaded.
  const program = new WebAssembly.Module(
      bytesOfBase64(document.getElementById('program-wasm').textContent));

  // The PC's screen: its columns and rows never change; the font fits them to the window.
  const terminal = terminalView.open();
  window.proteinReport = {terminal: terminal};

  // The samples, chosen until the user chooses otherwise.
  const samples = new Map();
  const sampleTexts = JSON.parse(document.getElementById('sample-files').textContent);
  for (const name of inputNames) samples.set(name, bytesOfBase64(sampleTexts[name]));

  // What is chosen for each input file: {source, description}; a name left
  // out is no file at all.
  const chosen = new Map();
  const rows = new Map();
  for (const row of document.querySelectorAll('.file-row')) rows.set(row.dataset.name, row);

  function choose(name, source, description) {
    const row = rows.get(name);
    if (source) {
      chosen.set(name, {source: source, description: description});
    } else {
      chosen.delete(name);
    }
    row.querySelector('.chosen').textContent =
        source ? description : 'nincs fájl: a program nem fogja megtalálni';
  }
  function chooseSample(name) {
    choose(name, samples.get(name), 'a minta (examples/' + name + ')');
  }
  function chooseFile(name, file) {
    choose(name, file, file.name + ' (' + file.size + ' bájt)');
  }

  for (const [name, row] of rows) {
    const input = row.querySelector('input[type=file]');
    input.addEventListener('change', function () {
      if (input.files.length > 0) {
        chooseFile(name, input.files[0]);
      } else {
        choose(name, null);
      }
    });
    row.querySelector('.sample').addEventListener('click', function () {
      input.value = '';
      chooseSample(name);
    });
    row.querySelector('.none').addEventListener('click', function () {
      input.value = '';
      choose(name, null);
    });
    chooseSample(name);
  }

  // Files dropped on the page, taken by their names.
  const dropMessage = document.getElementById('drop-message');
  document.addEventListener('dragover', function (event) {
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
    document.body.classList.add('dragging');
  });
  document.addEventListener('dragleave', function (event) {
    if (event.relatedTarget === null) document.body.classList.remove('dragging');
  });
  document.addEventListener('drop', function (event) {
    event.preventDefault();
    document.body.classList.remove('dragging');
    const refused = [];
    for (const file of event.dataTransfer.files) {
      if (inputNames.includes(file.name)) {
        rows.get(file.name).querySelector('input[type=file]').value = '';
        chooseFile(file.name, file);
      } else {
        refused.push('„' + file.name + '”');
      }
    }
    const one = refused.length === 1;
    dropMessage.textContent = refused.length === 0 ? '' :
        (one ? 'Nem használható: ' : 'Nem használhatók: ') + refused.join(', ') +
        '. Csak aminosav.txt és bsa.txt nevű fájl húzható ide; ' +
        (one ? 'ez nem változtatott' : 'ezek nem változtattak') + ' semmit.';
  });

  const status = document.getElementById('status');
  const download = document.getElementById('download');
  const enterButton = document.getElementById('enter');
  const copyMessage = document.getElementById('copy-message');

  // While the program waits for Enter, a button sends it, for a screen without a keyboard.
  function showWaiting(waiting) {
    enterButton.hidden = !waiting;
    document.body.classList.toggle('waiting', waiting);
  }

  // Copies `text` and says so beside the copy button.
  function copyAndTell(text) {
    terminalView.copyText(text).then(
        function () { copyMessage.textContent = 'A szöveg a vágólapon.'; },
        function () { copyMessage.textContent = 'A böngésző nem engedte a másolást.'; });
  }

  // Offers the result file's bytes for download.
  function offerResultFile(file) {
    if (download.href) URL.revokeObjectURL(download.href);
    download.href = URL.createObjectURL(new Blob([file.bytes], {type: 'text/plain'}));
    download.hidden = false;
  }

  function withdrawResultFile() {
    download.hidden = true;
    if (download.href) URL.revokeObjectURL(download.href);
    download.removeAttribute('href');
  }

  let current = null;  // the run under way or ended last

  // Whether the page has yet to draw its first frame.
  let beforeFirstFrame = true;

  // Writes to the terminal; `then` is called once the terminal holds `data`. xterm.js parses
  // a write in a task of its own, and on the page's opening the browser may draw a frame
  // before that task: a frame without the report, which then waits for the next one. It
  // parses the write that follows input on the terminal at once, so that a typed key is
  // echoed without delay: until the first frame, input of no characters before each write
  // makes each one such a write, and the first frame shows the report.
  function writeToTerminal(data, then) {
    if (beforeFirstFrame) terminal.input('', true);
    terminal.write(data, then);
  }

  // What the program shows, gathered into one write to the terminal for each stretch of
  // the program's work: the terminal takes few large writes more cheaply than many small ones.
  let gathered = [];
  function showOnTerminal(bytes) {
    if (gathered.length === 0) queueMicrotask(writeGathered);
    gathered.push(bytes);
  }
  function writeGathered() {
    if (gathered.length === 0) return;
    let length = 0;
    for (const bytes of gathered) length += bytes.length;
    const all = new Uint8Array(length);
    let at = 0;
    for (const bytes of gathered) {
      all.set(bytes, at);
      at += bytes.length;
    }
    gathered = [];
    writeToTerminal(all);
  }

  // Calls `then` once the terminal has drawn all that `run` has written, if `run` is still the
  // page's run: the status line never runs ahead of the screen, and what the screen does not
  // need waits until it has been drawn.
  function afterScreen(run, then) {
    writeGathered();
    writeToTerminal('', function () {
      // The terminal draws in the next frame; a task queued from that frame runs after it.
      requestAnimationFrame(function () {
        setTimeout(function () {
          if (current === run) then();
        });
      });
    });
  }

  // Starts a run of the program on the files chosen now; one still under way is abandoned.
  function startRun() {
    const opening = current === null;
    if (current && !current.ended) current.module.retire();
    withdrawResultFile();
    showWaiting(false);
    copyMessage.textContent = '';
    // Clears the screen and its scrollback, after whatever the terminal still has to show;
    // the first run has a fresh one.
    if (current) {
      writeGathered();
      writeToTerminal('\x1bc');
    }
    status.textContent = 'A program fut.';
    const run = {ended: false, standardOutput: ''};
    const decoder = new TextDecoder();
    const inputFiles = new Map();
    for (const [name, file] of chosen) inputFiles.set(name, file.source);
    run.module = {
      instantiateWasm: function (imports, receiveInstance) {
        const instance = new WebAssembly.Instance(program, imports);
        receiveInstance(instance);
        return instance.exports;
      },
      inputFiles: inputFiles,
      showOnTerminal: showOnTerminal,
      writeStandardOutput: function (bytes) {
        run.standardOutput += decoder.decode(bytes, {stream: true});
      },
      resultFileClosed: function () {
        afterScreen(run, function () { offerResultFile(run.module.resultFile()); });
      },
      onKeyWait: function () {
        afterScreen(run, function () {
          if (run.ended) return;
          status.textContent = 'A program az Enter billentyűre vár.';
          showWaiting(true);
        });
      },
      onRunEnd: function (code) {
        run.ended = true;
        showWaiting(false);
        const result = run.module.resultFile();
        const report = run.standardOutput.trim();
        afterScreen(run, function () {
          if (result) offerResultFile(result);
          status.textContent = 'Kilépési kód: ' + code + (report ? '. ' + report : '');
        });
        terminal.focus();
      },
    };
    current = run;
    // The terminal takes the keyboard for the run; on the page's opening once the page has
    // been drawn (before the status line speaks), so that its first frame does not wait for it.
    if (opening) afterScreen(run, function () { terminal.focus(); });
    // The run goes on to its first wait at once, and reports its own end; the promise that
    // this gives is of no more use.
    createProteinReport(run.module);
    if (!opening) terminal.focus();
  }

  // The terminal's keys, and what is pasted on it, go to the run while it lasts; the page's
  // own input of no characters is none of them.
  terminal.onData(function (text) {
    if (text !== '' && current && !current.ended) current.module.typeText(text);
  });
  terminal.attachCustomKeyEventHandler(function (event) {
    // Tab, which the program ignores, leaves the terminal for the page's controls, as in the
    // rest of the page: the keyboard alone reaches them.
    if (event.key === 'Tab') return false;
    // Ctrl-C and Ctrl-Insert copy the text selected on the terminal, as in today's terminal
    // windows; without a selection Ctrl-C is the break key.
    const copyKey = event.key === 'Insert' || event.key.toLowerCase() === 'c';
    if (event.ctrlKey && !event.altKey && !event.metaKey && copyKey && terminal.hasSelection()) {
      if (event.type === 'keydown') {
        event.preventDefault();
        copyAndTell(terminal.getSelection());
      }
      return false;
    }
    // Ctrl-Break, which xterm.js gives no character for, is the break key too.
    if (event.key === 'Cancel' || (event.ctrlKey && event.code === 'Pause')) {
      if (event.type === 'keydown' && current && !current.ended) current.module.pressBreak();
      return false;
    }
    return true;
  });

  document.getElementById('run').addEventListener('click', startRun);
  enterButton.addEventListener('click', function () {
    if (current && !current.ended) current.module.typeText('\r');
  });
  document.getElementById('copy-all').addEventListener('click', function () {
    copyAndTell(terminalView.wholeText());
  });
  document.getElementById('screen-reader').addEventListener('change', function (event) {
    terminal.options.screenReaderMode = event.target.checked;
  });

  startRun();
  requestAnimationFrame(function () {
    beforeFirstFrame = false;
    // A screen that the font's measures misjudged runs past the window: it is fitted again,
    // once it has been drawn.
    setTimeout(function () {
      if (terminalView.overflows()) terminalView.fitFont();
    });
  });
})();
