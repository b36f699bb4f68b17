// The page's side of the browser platform: the functions that the program's
// WebAssembly imports (page_imports.h), built into the program's JavaScript.
//
// Each run of the program is a fresh module instance. The page passes it:
//   showOnTerminal(bytes)       shows the terminal's bytes (UTF-8 and control sequences)
//   inputFiles                  a Map from a file name to the chosen file: the bytes
//                               themselves, a Blob, read block by block, or a handle whose
//                               getFile() gives the Blob when the program opens it; a name
//                               missing is a file not found
//   unreadableFile(name)        says that the file chosen under that name could not be read
//   writeStandardOutput(bytes)  takes the program's standard output: its error report
//   resultFileClosed()          says that the result file is complete
//   onKeyWait()                 says that the program waits for a key
//   onRunEnd(code)              says that the run has ended with that exit code
// and finds on it:
//   typeText(text)  takes text typed or pasted on the terminal; Ctrl-C in it is the break key
//   pressBreak()    presses the break key
//   resultFile()    the result file's bytes so far and whether it is closed; null before it
//                   is created
//   retire()        abandons the run where it waits: nothing of it runs any more

var pageImports = {
  // Everything of the run that the imports share.
  $pageRun: {
    typed: [],            // bytes typed and not yet read, oldest first
    breakPressed: false,  // the break key has been pressed
    wake: null,           // tells the current wait that something has happened
    files: [],            // the open files by handle; null once closed
    result: null,         // the result file: {chunks, closed}
    retired: false,       // the page has abandoned the run
    turnEnded: 0,         // when the page last had a turn while the program read a file
    reader: null,         // the reader of the blocks (pageBlockReader); null before the first
  },
  $pageRun__deps: ['$pageSetUpModule', '$pageRetire'],
  $pageRun__postset: 'pageSetUpModule();',

  $pageSetUpModule: function() {
    pageRun.turnEnded = performance.now();
    var notify = function() {
      if (pageRun.wake) pageRun.wake();
    };
    Module['typeText'] = function(text) {
      var bytes = new TextEncoder().encode(text);
      for (var i = 0; i < bytes.length; ++i) {
        // Ctrl-C is no character: as on a terminal, it is the break key.
        if (bytes[i] === 3) {
          pageRun.breakPressed = true;
        } else {
          pageRun.typed.push(bytes[i]);
        }
      }
      notify();
    };
    Module['pressBreak'] = function() {
      pageRun.breakPressed = true;
      notify();
    };
    Module['resultFile'] = function() {
      var result = pageRun.result;
      if (!result) return null;
      var length = 0;
      result.chunks.forEach(function(chunk) { length += chunk.length; });
      var bytes = new Uint8Array(length);
      var at = 0;
      result.chunks.forEach(function(chunk) {
        bytes.set(chunk, at);
        at += chunk.length;
      });
      return {bytes: bytes, closed: result.closed};
    };
    Module['retire'] = function() {
      pageRetire();
      notify();
    };
  },

  // Ends the run where it is: nothing of it runs any more, and its reader of blocks goes.
  $pageRetire: function() {
    pageRun.retired = true;
    if (pageRun.reader) pageRun.reader.end();
  },

  // Gives the value of a wait: `start(finish, setWake)` calls `finish(value)`
  // at once when the value is there, or later, when it has come, with the
  // program suspended in between; `setWake(wake)` makes `wake` what the
  // run's news call meanwhile. When the program resumes, the import that
  // waited is called once more, and this gives the value that ended the
  // wait without calling `start` again.
  $pageWait__deps: ['$pageRun'],
  $pageWait: function(start) {
    return Asyncify.handleSleep(function(wakeUp) {
      var finished = false;
      var finish = function(value) {
        if (finished || pageRun.retired) return;
        finished = true;
        pageRun.wake = null;
        try {
          wakeUp(value);
        } catch (e) {
          // The program's end throws out of the resumed program, on purpose.
          if (e !== 'unwind' && !(e && e.name === 'ExitStatus')) throw e;
        }
      };
      start(finish, function(wake) { pageRun.wake = wake; });
    });
  },

  // What a wait gives when the break key cuts it short (kBreakPressed).
  $pageBreakPressed: -1000,

  // The size of the blocks in which a chosen file is read, and how many of them are read
  // ahead, while the program works through the current one: large, since the browser takes
  // a while over each one whatever its size, and several at once, since each comes by a
  // reader's thread of its own; few enough that a file takes 48 MiB of the page's memory.
  $pageBlockSize: 16777216,
  $pageBlocksAhead: 2,

  // The longest that the program works through a file before the page has a turn, in
  // milliseconds: the page answers keys and draws its frames meanwhile.
  $pageTurnMilliseconds: 5,

  pageShowOnTerminal__sig: 'vii',
  pageShowOnTerminal: function(bytes, count) {
    Module['showOnTerminal'](HEAPU8.slice(bytes, bytes + count));
  },

  pageWaitForTypedByte__deps: ['$pageRun', '$pageWait', '$pageBreakPressed'],
  pageWaitForTypedByte__sig: 'ii',
  pageWaitForTypedByte: function(timeoutMilliseconds) {
    var next = function() {
      if (pageRun.breakPressed) return pageBreakPressed;
      return pageRun.typed.length > 0 ? pageRun.typed.shift() : null;
    };
    return pageWait(function(finish, setWake) {
      var ready = next();
      if (ready !== null) return finish(ready);
      // The page learns when the program waits for the next key, not for the
      // rest of one.
      if (timeoutMilliseconds < 0) Module['onKeyWait']();
      var timer = timeoutMilliseconds >= 0 ?
          setTimeout(function() { finish(-1); }, timeoutMilliseconds) : 0;
      setWake(function() {
        var value = next();
        if (value === null) return;
        clearTimeout(timer);
        finish(value);
      });
    });
  },

  pageBreakKeyPressed__deps: ['$pageRun'],
  pageBreakKeyPressed__sig: 'i',
  pageBreakKeyPressed: function() {
    return pageRun.breakPressed;
  },

  pageDiscardTypedBytes__deps: ['$pageRun'],
  pageDiscardTypedBytes__sig: 'v',
  pageDiscardTypedBytes: function() {
    pageRun.typed.length = 0;
  },

  // Reads `size` bytes of the Blob `source` from `start`, and calls `done` with them, or with
  // nothing when the browser cannot read them.
  $pageReadBytes: function(source, start, size, done) {
    source.slice(start, start + size).arrayBuffer().then(done, function() { done(); });
  },

  // How many workers read a file's blocks at once.
  $pageReaderCount: 2,

  // The run's reader of blocks, a function as pageReadBytes: workers, whose threads copy the
  // blocks out of the browser, which the page's own thread would otherwise do while the
  // program waits; each block then comes over whole, without a copy. Made with the first
  // block; where the browser gives no worker, or one cannot start, the page reads the blocks
  // itself. Its `end()` ends the workers.
  $pageBlockReader__deps: ['$pageRun', '$pageReadBytes', '$pageReaderCount'],
  $pageBlockReader: function() {
    if (pageRun.reader) return pageRun.reader;
    var url = URL.createObjectURL(new Blob([
      'onmessage=function(e){var d=e.data;(' + pageReadBytes + ')(d[1],d[2],d[3],' +
      'function(b){postMessage([d[0],b],b?[b]:[])})}']));
    var workers = [];
    var reads = [];
    var read = function(source, start, size, done) {
      if (!workers) return pageReadBytes(source, start, size, done);
      reads.push({source: source, start: start, size: size, done: done});
      workers[reads.length % workers.length].postMessage([reads.length - 1, source, start, size]);
    };
    read.end = function() {
      if (workers) workers.forEach(function(worker) { worker.terminate(); });
      workers = null;
      URL.revokeObjectURL(url);
    };
    var answer = function(e) {
      var pending = reads[e.data[0]];
      reads[e.data[0]] = null;
      if (pending) pending.done(e.data[1]);
    };
    // Each worker that cannot start says so: the first makes the page read, and takes over
    // the reads still awaited, each once, since a read answered twice would resume the
    // program twice.
    var fallBack = function() {
      if (!workers) return;
      read.end();
      var awaited = reads;
      reads = [];
      awaited.forEach(function(pending) {
        if (pending) pageReadBytes(pending.source, pending.start, pending.size, pending.done);
      });
    };
    try {
      while (workers.length < pageReaderCount) {
        var worker = new Worker(url);
        worker.onmessage = answer;
        worker.onerror = fallBack;
        workers.push(worker);
      }
    } catch (e) {
      fallBack();
    }
    return pageRun.reader = read;
  },

  // Starts reading the block of the Blob `source` that begins at `start`: gives the read,
  // whose `bytes` are there, or which has `failed`, once it has called its `settled()`.
  $pageStartBlockRead__deps: ['$pageBlockSize', '$pageBlockReader'],
  $pageStartBlockRead: function(source, start) {
    var read = {start: start, bytes: null, failed: false, settled: function() {}};
    pageBlockReader()(source, start, pageBlockSize, function(buffer) {
      if (buffer) {
        read.bytes = new Uint8Array(buffer);
      } else {
        read.failed = true;
      }
      read.settled();
    });
    return read;
  },

  // Starts reading the file's next blocks, up to pageBlocksAhead of them.
  $pageReadAhead__deps: ['$pageBlockSize', '$pageBlocksAhead', '$pageStartBlockRead'],
  $pageReadAhead: function(file) {
    while (file.ahead.length < pageBlocksAhead && file.nextStart < file.source.size) {
      file.ahead.push(pageStartBlockRead(file.source, file.nextStart));
      file.nextStart += pageBlockSize;
    }
  },

  // Makes the file's first block read ahead, which has settled, its current block.
  $pageTakeBlock__deps: ['$pageReadAhead'],
  $pageTakeBlock: function(file) {
    var read = file.ahead.shift();
    file.block = read.bytes;
    file.blockStart = read.start;
    pageReadAhead(file);
  },

  // Calls `then()` once the page has had a turn, if the program has worked through files
  // for long enough since the last; at once otherwise. A break meanwhile ends the wait with
  // `finish(pageBreakPressed)`.
  $pageAfterTurn__deps: ['$pageRun', '$pageBreakPressed', '$pageTurnMilliseconds'],
  $pageAfterTurn: function(finish, setWake, then) {
    if (performance.now() - pageRun.turnEnded < pageTurnMilliseconds) return then();
    setWake(function() {
      if (pageRun.breakPressed) finish(pageBreakPressed);
    });
    // A message comes after the events already waiting, without the delay of a timer.
    var channel = new MessageChannel();
    channel.port1.onmessage = function() {
      channel.port1.close();
      pageRun.turnEnded = performance.now();
      then();
    };
    channel.port2.postMessage(null);
  },

  // Calls `then()` once `read` has settled, and the page has had its turn if one is due.
  $pageAfterRead__deps: ['$pageRun', '$pageBreakPressed', '$pageAfterTurn'],
  $pageAfterRead: function(read, finish, setWake, then) {
    pageAfterTurn(finish, setWake, function() {
      if (read.bytes || read.failed) return then();
      setWake(function() {
        if (pageRun.breakPressed) finish(pageBreakPressed);
      });
      read.settled = function() {
        pageRun.turnEnded = performance.now();
        then();
      };
    });
  },

  pageOpenForReading__deps: ['$pageRun', '$pageWait', '$pageBlockSize', '$pageStartBlockRead',
                             '$pageReadAhead', '$pageTakeBlock', '$pageAfterRead'],
  pageOpenForReading__sig: 'ii',
  pageOpenForReading: function(name) {
    return pageWait(function(finish, setWake) {
      var fileName = UTF8ToString(name);
      var chosen = Module['inputFiles'].get(fileName);
      if (!chosen) return finish(-2);  // file not found
      // The page has turns while the program works through a file that it reads, or
      // through bytes of more than a block: a small file in the page's memory, as the
      // samples, takes less time than a turn.
      var file = {name: fileName, source: chosen, position: 0, block: null, blockStart: 0,
                  ahead: [], nextStart: pageBlockSize,
                  givesTurns: !(chosen instanceof Uint8Array) || chosen.length > pageBlockSize};
      if (chosen instanceof Uint8Array) {
        file.block = chosen;
        return finish(pageRun.files.push(file) - 1);
      }
      // A file that the browser cannot read is refused at its opening, as a file without
      // the right to read it: access denied.
      var refuse = function() {
        Module['unreadableFile'](fileName);
        finish(-5);
      };
      var open = function(source) {
        file.source = source;
        // The first block, even of an empty file, tells whether the browser can read it.
        var read = pageStartBlockRead(source, 0);
        file.ahead.push(read);
        pageReadAhead(file);
        pageAfterRead(read, finish, setWake, function() {
          if (read.failed) return refuse();
          pageTakeBlock(file);
          finish(pageRun.files.push(file) - 1);
        });
      };
      if (chosen instanceof Blob) return open(chosen);
      // A handle gives the file as it is now.
      setWake(function() {
        if (pageRun.breakPressed) finish(pageBreakPressed);
      });
      chosen.getFile().then(open, refuse);
    });
  },

  pageCreateForWriting__deps: ['$pageRun'],
  pageCreateForWriting__sig: 'ii',
  pageCreateForWriting: function(name) {
    var file = {chunks: [], closed: false};
    pageRun.result = file;
    return pageRun.files.push(file) - 1;
  },

  // Copies up to `capacity` bytes of the file's current block, from its position on, to
  // `buffer` in the program's memory; gives their count.
  $pageCopyBytes: function(file, buffer, capacity) {
    var from = file.position - file.blockStart;
    var count = Math.min(capacity, file.block.length - from);
    HEAPU8.set(file.block.subarray(from, from + count), buffer);
    file.position += count;
    return count;
  },

  pageRead__deps: ['$pageRun', '$pageWait', '$pageTakeBlock', '$pageAfterTurn', '$pageAfterRead',
                   '$pageCopyBytes', '$pageTurnMilliseconds'],
  pageRead__sig: 'iiii',
  pageRead: function(handle, buffer, capacity) {
    var file = pageRun.files[handle];
    if (!file || !file.source) return -6;  // invalid file handle
    var holdsBytes = file.position < file.blockStart + file.block.length;
    // Most reads find their bytes in the block, with no turn of the page due: they return at
    // once, without a wait, unless the program resumes from one.
    if (holdsBytes && Asyncify.state === Asyncify.State.Normal &&
        !(file.givesTurns && performance.now() - pageRun.turnEnded >= pageTurnMilliseconds)) {
      return pageCopyBytes(file, buffer, capacity);
    }
    return pageWait(function(finish, setWake) {
      var copy = function() { finish(pageCopyBytes(file, buffer, capacity)); };
      if (holdsBytes) return pageAfterTurn(finish, setWake, copy);
      var read = file.ahead[0];
      if (!read) return finish(0);
      pageAfterRead(read, finish, setWake, function() {
        if (read.failed) {
          // A file that can no longer be read: the disk's general failure.
          Module['unreadableFile'](file.name);
          return finish(-162);
        }
        pageTakeBlock(file);
        copy();
      });
    });
  },

  pageWrite__deps: ['$pageRun'],
  pageWrite__sig: 'iiii',
  pageWrite: function(handle, bytes, count) {
    var file = pageRun.files[handle];
    if (!file || !file.chunks) return -6;  // invalid file handle
    file.chunks.push(HEAPU8.slice(bytes, bytes + count));
    return 0;
  },

  pageClose__deps: ['$pageRun'],
  pageClose__sig: 'ii',
  pageClose: function(handle) {
    var file = pageRun.files[handle];
    if (!file) return -6;  // invalid file handle
    pageRun.files[handle] = null;
    if (file === pageRun.result) {
      file.closed = true;
      Module['resultFileClosed']();
    }
    return 0;
  },

  pageWriteStandardOutput__sig: 'vii',
  pageWriteStandardOutput: function(bytes, count) {
    Module['writeStandardOutput'](HEAPU8.slice(bytes, bytes + count));
  },

  pageEndRun__deps: ['$pageRun', '$pageRetire'],
  pageEndRun__sig: 'vi',
  pageEndRun: function(code) {
    pageRetire();
    Module['onRunEnd'](code);
    // Unwinds the program's stack: nothing of it runs after its end.
    throw 'unwind';
  },
};

mergeInto(LibraryManager.library, pageImports);
