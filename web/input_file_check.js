// The page's look at a chosen input file before a run: line ends of LF alone, and UTF-8 text
// with letters beyond ASCII, as today's editors write them, where the program reads CR LF and
// code page 852. It says what it found, in Hungarian, and converts the file for a run.
'use strict';

var inputFileCheck = (function () {
  const lineFeed = 0x0a;
  const carriageReturn = 0x0d;

  // The characters of code page 852's bytes 0x80 to 0xFF, from the program's own table; the
  // bytes below are ASCII.
  const upperHalf = JSON.parse(document.getElementById('code-page-852').textContent);
  const byteOf = new Map();
  upperHalf.forEach(function (codePoint, index) { byteOf.set(codePoint, 0x80 + index); });

  // How much of a file is looked at: enough for any table or sequence the program reads,
  // and little time for a file of hundreds of megabytes.
  const examinedBytes = 1048576;

  // The characters beyond ASCII of `bytes`, each once, in their order, when all of those
  // bytes form UTF-8 sequences and at least one does; null otherwise. A sequence cut by the
  // end of what is looked at counts as whole.
  function utf8Characters(bytes, whole) {
    let beyondAscii = false;
    for (let i = 0; i < bytes.length; ++i) {
      if (bytes[i] >= 0x80) {
        beyondAscii = true;
        break;
      }
    }
    if (!beyondAscii) return null;
    let text;
    try {
      text = new TextDecoder('utf-8', {fatal: true, ignoreBOM: true})
                 .decode(bytes, {stream: !whole});
    } catch (error) {
      return null;
    }
    const characters = new Set();
    for (const character of text) {
      if (character.codePointAt(0) >= 0x80) characters.add(character);
    }
    return Array.from(characters);
  }

  // What is to be said of the file's first bytes, `bytes`; `whole` when they are all of it:
  //   lineFeedsOnly    it has line feeds and no carriage return
  //   utf8             its characters beyond ASCII, when it is UTF-8 text; null otherwise
  //   withoutByte      those of them that code page 852 has no byte for
  // Null when there is nothing to say.
  function examine(bytes, whole) {
    const lineFeedsOnly = bytes.indexOf(lineFeed) >= 0 && bytes.indexOf(carriageReturn) < 0;
    const utf8 = utf8Characters(bytes, whole);
    if (!lineFeedsOnly && !utf8) return null;
    // A byte order mark is no text: the conversion drops it.
    const withoutByte = (utf8 || []).filter(function (character) {
      return character !== '\ufeff' && !byteOf.has(character.codePointAt(0));
    });
    return {lineFeedsOnly: lineFeedsOnly, utf8: utf8, withoutByte: withoutByte};
  }

  // Whether `findings` leave anything to convert: line ends, or UTF-8 text that code page
  // 852 has a byte for each character of.
  function convertible(findings) {
    return findings.lineFeedsOnly || (findings.utf8 !== null && findings.withoutByte.length === 0);
  }

  // The whole file's `bytes` converted as far as they allow: each LF alone to CR LF, and UTF-8
  // text to code page 852 (without a byte order mark at its start). Gives the bytes and what
  // was found in the whole file (null for nothing, and then the bytes as they are).
  function convert(bytes) {
    const findings = examine(bytes, true);
    if (findings === null || !convertible(findings)) return {bytes: bytes, findings: findings};
    let text = null;
    if (findings.utf8 !== null && findings.withoutByte.length === 0) {
      text = new TextDecoder('utf-8', {ignoreBOM: false}).decode(bytes);
    }
    const out = new Uint8Array(2 * (text === null ? bytes.length : text.length));
    let at = 0;
    const put = function (byte) {
      if (findings.lineFeedsOnly && byte === lineFeed) out[at++] = carriageReturn;
      out[at++] = byte;
    };
    if (text === null) {
      for (let i = 0; i < bytes.length; ++i) put(bytes[i]);
    } else {
      for (const character of text) {
        const codePoint = character.codePointAt(0);
        put(codePoint < 0x80 ? codePoint : byteOf.get(codePoint));
      }
    }
    return {bytes: out.slice(0, at), findings: findings};
  }

  // The Hungarian article before a file's name; `capital` at the start of a sentence.
  function the(name, capital) {
    const article = /^[aeiouáéíóöőúüű]/i.test(name) ? 'az' : 'a';
    return capital ? article[0].toUpperCase() + article.slice(1) : article;
  }

  // A list of characters for a sentence: each in quotes, the invisible ones by their code.
  function characterList(characters) {
    const shown = characters.slice(0, 12).map(function (character) {
      const codePoint = character.codePointAt(0);
      const visible = !/[\p{C}\p{Z}\p{M}]/u.test(character);
      const code = 'U+' + codePoint.toString(16).toUpperCase().padStart(4, '0');
      return visible ? '„' + character + '”' : code;
    });
    const more = characters.length - shown.length;
    return shown.join(', ') + (more > 0 ? ' és még ' + more + ' másik' : '');
  }

  // The sentences that tell what was found in the file chosen as `name`.
  function describe(name, findings) {
    const sentences = [];
    if (findings.lineFeedsOnly) {
      sentences.push(the(name, true) + ' ' + name + ' sorai csak soremeléssel (LF) végződnek, ' +
                     'kocsivissza (CR) nélkül. A program CR LF sorvégeket vár, ahogy a DOS ' +
                     'szövegfájljaiban; így az egész fájlt egyetlen sornak olvassa.');
    }
    if (findings.utf8 !== null) {
      const letters = findings.utf8.filter(function (character) { return character !== '\ufeff'; });
      sentences.push(the(name, true) + ' ' + name + ' UTF-8 kódolású szöveg' +
                     (letters.length > 0 ? ', ezekkel a nem ASCII karakterekkel: ' +
                                               characterList(letters) : '') +
                     '. A program a 852-es (közép-európai DOS) kódlap bájtjait várja, ' +
                     'így minden ilyen karaktert két vagy több jelnek lát.');
      if (findings.withoutByte.length > 0) {
        sentences.push((findings.withoutByte.length === 1 ?
                            'Ennek a karakternek nincs bájtja a 852-es kódlapon, ezért ' :
                            'Ezeknek a karaktereknek nincs bájtja a 852-es kódlapon, ezért ') +
                       'a kódolás nem alakítható át: ' + characterList(findings.withoutByte) +
                       '.');
      }
    }
    sentences.push('Átalakítás nélkül a program a fájl bájtjait változatlanul olvassa.');
    return sentences.join(' ');
  }

  // What the conversion did to the file chosen as `name`.
  function describeConversion(name, findings) {
    const done = [];
    if (findings.lineFeedsOnly) done.push('CR LF sorvégekkel');
    if (findings.utf8 !== null && findings.withoutByte.length === 0) {
      done.push('852-es kódlapra átírva');
    }
    return 'Ebben a futtatásban ' + the(name, false) + ' ' + name + ' átalakítva: ' +
           done.join(', ') + '. A fájl maga nem változott.';
  }

  return {
    examinedBytes: examinedBytes,
    examine: examine,
    convertible: convertible,
    convert: convert,
    describe: describe,
    describeConversion: describeConversion,
    the: the,
  };
})();
