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

  // What is chosen for each input file: {source, description}, where the source is the
  // bytes themselves, a File, or a handle that gives the file as it is at each run; a name
  // left out is no file at all.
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
  // `source` is the file itself, or the handle that `file` came from.
  function chooseFile(name, file, source) {
    choose(name, source || file, file.name + ' (' + file.size + ' bájt)');
  }
  // Chooses the file of `handle`, as it is now.
  function chooseHandle(name, handle) {
    return handle.getFile().then(function (file) { chooseFile(name, file, handle); });
  }

  // Where the browser gives handles to files (the File System Access API), the file control
  // opens its picker: the handle then gives the file as it is at each run.
  const picksHandles = typeof window.showOpenFilePicker === 'function' && window.isSecureContext;
  for (const [name, row] of rows) {
    const input = row.querySelector('input[type=file]');
    input.addEventListener('click', function (event) {
      if (picksHandles) {
        event.preventDefault();
        window.showOpenFilePicker().then(function (handles) {
          return chooseHandle(name, handles[0]);
        }).catch(function () {
          // A picker closed without a choice changes nothing.
        });
        return;
      }
      // The same file chosen again is a new choice too: it changes the control's value.
      input.value = '';
    });
    input.addEventListener('change', function () {
      // A dialog closed without a choice changes nothing.
      if (input.files.length > 0) chooseFile(name, input.files[0]);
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

  // Files dropped on the page, taken by their names; by their handles where the browser gives
  // them.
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
    // The dropped items can be asked for their handles only during the event.
    for (const item of event.dataTransfer.items) {
      const file = item.kind === 'file' ? item.getAsFile() : null;
      if (!file) continue;
      if (!inputNames.includes(file.name)) {
        refused.push('„' + file.name + '”');
        continue;
      }
      rows.get(file.name).querySelector('input[type=file]').value = '';
      chooseFile(file.name, file);
      if (item.getAsFileSystemHandle) {
        item.getAsFileSystemHandle().then(function (handle) {
          const current = chosen.get(file.name);
          if (handle && handle.kind === 'file' && current && current.source === file) {
            chooseFile(file.name, file, handle);
          }
        }, function () {
          // Without a handle, the file as it was dropped.
        });
      }
    }
    const one = refused.length === 1;
    dropMessage.textContent = refused.length === 0 ? '' :
        (one ? 'Nem használható: ' : 'Nem használhatók: ') + refused.join(', ') +
        '. Csak aminosav.txt és bsa.txt nevű fájl húzható ide; ' +
        (one ? 'ez nem változtatott' : 'ezek nem változtattak') + ' semmit.';
  });

  // The warnings about the chosen files, above the terminal.
  const fileWarnings = document.getElementById('file-warnings');
  // The converted files offered for download, to be released with the warnings.
  let convertedLinks = [];

  function clearFileWarnings() {
    for (const url of convertedLinks) URL.revokeObjectURL(url);
    convertedLinks = [];
    fileWarnings.replaceChildren();
    fileWarnings.hidden = true;
  }

  // Says above the terminal what `taken` (the run's files, below) has found, and offers the
  // conversions; `converted` names the files converted for this run.
  function showFileWarnings(taken, converted) {
    clearFileWarnings();
    for (const [name, file] of taken) {
      if (!file.findings) continue;
      const warning = document.createElement('p');
      if (converted.has(name)) {
        warning.textContent = inputFileCheck.describeConversion(name, file.findings) + ' ';
        const link = document.createElement('a');
        link.href = URL.createObjectURL(new Blob([file.source], {type: 'text/plain'}));
        link.download = name;
        link.textContent = name + ' letöltése átalakítva';
        convertedLinks.push(link.href);
        warning.append(link);
      } else {
        warning.textContent = inputFileCheck.describe(name, file.findings) + ' ';
        if (inputFileCheck.convertible(file.findings)) {
          const button = document.createElement('button');
          button.type = 'button';
          button.textContent = name + ' átalakítása erre a futtatásra';
          button.addEventListener('click', function () {
            startRun(new Set(converted).add(name));
          });
          warning.append(button);
        }
      }
      fileWarnings.append(warning);
      fileWarnings.hidden = false;
    }
  }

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

  // A file that cannot be read: its opening fails as that of a file the browser refuses.
  const unreadable = {getFile: function () { return Promise.reject(new Error('unreadable')); }};

  // Takes the file chosen as `choice` as it is now, for a run: gives {source, findings}, the
  // file or its bytes for the program and what the page found in it (inputFileCheck.examine);
  // converted when `convert` says so and the file allows it.
  function takeFile(choice, convert) {
    const source = choice.source;
    const file = source instanceof Blob ? Promise.resolve(source) : source.getFile();
    return file.then(function (file) {
      return file.slice(0, inputFileCheck.examinedBytes).arrayBuffer().then(function (buffer) {
        const findings = inputFileCheck.examine(new Uint8Array(buffer),
                                                file.size <= inputFileCheck.examinedBytes);
        if (!convert || !findings || !inputFileCheck.convertible(findings)) {
          return {source: file, findings: findings};
        }
        return file.arrayBuffer().then(function (whole) {
          const conversion = inputFileCheck.convert(new Uint8Array(whole));
          return {source: conversion.bytes, findings: conversion.findings, converted: true};
        });
      });
    }).catch(function () {
      // Changed or gone since it was chosen: the program finds it unreadable.
      return {source: unreadable, findings: null};
    });
  }

  // The runs started: a run whose files come after another run has started is dropped.
  let runsStarted = 0;

  // Starts a run of the program on the files chosen now, as they are now; one still under
  // way is abandoned. `conversions` names the files to convert for this run.
  function startRun(conversions) {
    const opening = current === null;
    if (current && !current.ended) {
      current.module.retire();
      current.ended = true;
    }
    withdrawResultFile();
    showWaiting(false);
    copyMessage.textContent = '';
    const started = ++runsStarted;
    // The bytes in the page's memory are there at once, and so the sample's report on
    // opening; the files on the disk are taken as they are now.
    const taken = new Map();
    const waits = [];
    for (const [name, choice] of chosen) {
      if (choice.source instanceof Uint8Array) {
        taken.set(name, {source: choice.source, findings: null});
      } else {
        waits.push(takeFile(choice, conversions.has(name)).then(function (file) {
          taken.set(name, file);
        }));
      }
    }
    if (waits.length === 0) return runProgram(opening, taken);
    status.textContent = 'A program a fájlokra vár.';
    Promise.all(waits).then(function () {
      if (started === runsStarted) runProgram(opening, taken);
    });
  }

  // Runs the program on `taken`: name → {source, findings, converted}.
  function runProgram(opening, taken) {
    const converted = new Set();
    for (const [name, file] of taken) {
      if (file.converted) converted.add(name);
    }
    const warned = !fileWarnings.hidden;
    showFileWarnings(taken, converted);
    if (warned || !fileWarnings.hidden) terminalView.fitFont();
    // Clears the screen and its scrollback, after whatever the terminal still has to show;
    // the first run has a fresh one.
    if (current) {
      writeGathered();
      writeToTerminal('\x1bc');
    }
    status.textContent = 'A program fut.';
    const run = {ended: false, standardOutput: '', unreadable: []};
    const decoder = new TextDecoder();
    const inputFiles = new Map();
    for (const [name, file] of taken) inputFiles.set(name, file.source);
    run.module = {
      instantiateWasm: function (imports, receiveInstance) {
        const instance = new WebAssembly.Instance(program, imports);
        receiveInstance(instance);
        return instance.exports;
      },
      inputFiles: inputFiles,
      unreadableFile: function (name) {
        if (!run.unreadable.includes(name)) run.unreadable.push(name);
      },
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
          status.textContent = 'Kilépési kód: ' + code + (report ? '. ' + report : '') +
              run.unreadable.map(function (name) {
                return ' ' + inputFileCheck.the(name, true) + ' ' + name + ' nem olvasható: ' +
                    'megváltozott vagy eltűnt, amióta kiválasztotta. Válassza ki újra.';
              }).join('');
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

  document.getElementById('run').addEventListener('click', function () { startRun(new Set()); });
  enterButton.addEventListener('click', function () {
    if (current && !current.ended) current.module.typeText('\r');
  });
  document.getElementById('copy-all').addEventListener('click', function () {
    copyAndTell(terminalView.wholeText());
  });
  document.getElementById('screen-reader').addEventListener('change', function (event) {
    terminal.options.screenReaderMode = event.target.checked;
  });

  startRun(new Set());
  requestAnimationFrame(function () {
    beforeFirstFrame = false;
    // A screen that the font's measures misjudged runs past the window: it is fitted again,
    // once it has been drawn.
    setTimeout(function () {
      if (terminalView.overflows()) terminalView.fitFont();
    });
  });
})();
