#include "key_checks.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "frame/driver.h"
#include "frame/frame.h"
#include "platform/control_bytes.h"
#include "platform/pc_console/character_set.h"
#include "platform/pc_console/character_width.h"
#include "platform/pc_console/terminal_key_decoder.h"
#include "platform/pc_console/terminal_screen_renderer.h"
#include "support/key_description.h"
#include "support/terminal_emulator.h"
#include "support/utf8.h"

namespace {

/// The rows of the tests' terminal: more than the longest typed line takes, 126 characters of two
/// columns in a window of two, so that none of it leaves the top. What has left it, no terminal
/// lets a program reach again.
constexpr int kRows = 130;
constexpr std::size_t kMostKept = 126;

/// What the keyboard does next.
enum class Event : std::uint8_t {
  byte,    ///< a byte comes
  pause,   ///< nothing comes for longer than any sequence waits
  wake,    ///< the wait wakes with no byte
  resize,  ///< the window is resized
};

struct Step {
  Event event;
  unsigned char byte;  ///< the byte, for `Event::byte`
  int width;           ///< the new width, for `Event::resize`
};

/// The input's bytes, taken one at a time; 0 once they are used up.
class Reader {
 public:
  explicit Reader(std::string_view data) : data_(data) {}
  bool done() const { return position_ >= data_.size(); }
  unsigned char next() { return done() ? 0 : static_cast<unsigned char>(data_[position_++]); }

 private:
  std::string_view data_;
  std::size_t position_ = 0;
};

/// A run set up: the terminal, and what is typed.
struct Script {
  CharacterSet set = CharacterSet::utf8;
  bool rewrap = false;
  int width = 80;
  bool sequences = false;   ///< made of sequences, whose keys are known
  std::vector<Step> steps;  ///< what the keyboard does
  /// For sequences: the keys they give, ignored ones left out, as `describe` gives them, a
  /// character with "c" before it.
  std::vector<std::string> keys;
};

/// Builds the sequences of a script and the keys they stand for.
class SequenceWriter {
 public:
  SequenceWriter(Script& script, Reader& reader) : script_(script), in_(reader) {}

  void writeOne() {
    unsigned char choice = in_.next();
    if ((choice & 0x40) != 0) {
      script_.steps.push_back({Event::wake, 0, 0});
    }
    bytes_.clear();
    pauseAfterEscape_ = false;
    switch ((choice & 0x3F) % 14) {
      case 0:
        character(std::string(1, static_cast<char>(0x21 + in_.next() % 94)));
        break;
      case 1:
        bytes_ = (in_.next() & 1) != 0 ? "\r" : "\n";
        script_.keys.emplace_back("E");
        break;
      case 2:
        bytes_ = (in_.next() & 1) != 0 ? "\x7F" : "\b";
        script_.keys.emplace_back("B");
        break;
      case 3:
        controlSequence();
        break;
      case 4:
        controlString();
        break;
      case 5:
        mouseReport(false);
        break;
      case 6:
        mouseReport(true);
        break;
      case 7:
        kittyKey();
        break;
      case 8:
        singleShift();
        break;
      case 9:
        bytes_ = "\x1B";  // a lone ESC: the pause after it tells it
        pauseAfterEscape_ = true;
        break;
      case 10:
        typedCharacter();
        break;
      case 11:
        xtermKey();
        break;
      case 12:
        c1OpeningNothing();
        break;
      default:
        bytes_ =
            std::string("\x1B") + static_cast<char>('a' + in_.next() % 26);  // Alt with a letter
        break;
    }
    std::size_t pauseAt = bytes_.size() + 1;
    if ((choice & 0x80) != 0) {
      pauseAt = in_.next() % (bytes_.size() + 1);
      if (pauseAt == 1 && bytes_[0] == '\x1B') {
        pauseAt = 0;  // a pause right after the ESC would make it a lone one
      }
    }
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
      if (i == pauseAt) {
        script_.steps.push_back({Event::pause, 0, 0});
      }
      script_.steps.push_back({Event::byte, static_cast<unsigned char>(bytes_[i]), 0});
    }
    if (pauseAfterEscape_ || pauseAt == bytes_.size()) {
      script_.steps.push_back({Event::pause, 0, 0});
    }
  }

 private:
  bool sendsUtf8() const { return script_.set == CharacterSet::utf8; }
  /// Whether the set has the C1 controls: UTF-8 and the ISO sets; code page 852 has letters there.
  bool hasC1() const { return script_.set != CharacterSet::codePage852; }

  /// A C1 control as this terminal sends it.
  void c1(unsigned char control) {
    if (sendsUtf8()) {
      bytes_ += ::utf8(control);
    } else {
      bytes_ += static_cast<char>(control);
    }
  }

  /// An introducer: ESC and `letter`, or the C1 control when chosen and there is one.
  void introducer(char letter, unsigned char control) {
    if ((in_.next() & 1) != 0 && hasC1()) {
      c1(control);
    } else {
      bytes_ += '\x1B';
      bytes_ += letter;
    }
  }

  void character(const std::string& bytes) {
    bytes_ = bytes;
    script_.keys.push_back("c" + bytes);
  }

  void controlSequence() {
    introducer('[', kC1ControlSequenceIntroducer);
    int count = in_.next() % 6;
    for (int i = 0; i < count; ++i) {
      bytes_ += static_cast<char>(0x30 + in_.next() % 16);
    }
    char final = static_cast<char>(0x40 + in_.next() % 63);
    if (final == 'u' || final == '~' || (count == 0 && (final == 'M' || final == '['))) {
      final = 'A';  // a key's, a mouse report's or the Linux console's form: made otherwise
    }
    bytes_ += final;
  }

  void controlString() {
    static constexpr char kLetters[] = {']', 'P', '_', '^', 'X'};
    static constexpr unsigned char kControls[] = {kC1OperatingSystemCommand, kC1DeviceControlString,
                                                  kC1ApplicationProgramCommand, kC1PrivacyMessage,
                                                  kC1StartOfString};
    int kind = in_.next() % 5;
    introducer(kLetters[kind], kControls[kind]);
    int length = in_.next() % 12;
    for (int i = 0; i < length; ++i) {
      unsigned char byte = in_.next();
      // Not the bytes that end a string, nor the lead of a C1 control's UTF-8 form.
      bool ends =
          byte == 0x1B || byte == '\r' || byte == '\n' || byte == 0x07 || byte == 0x18 ||
          byte == 0x1A || (sendsUtf8() && byte == 0xC2) ||
          (script_.set != CharacterSet::codePage852 && !sendsUtf8() && byte == kC1StringTerminator);
      bytes_ += ends ? 'x' : static_cast<char>(byte);
    }
    switch (in_.next() % 6) {
      case 1:
        bytes_ += kind == 0 ? "\x07" : "\x1B\\";
        break;
      case 2:
        if (hasC1()) {
          c1(kC1StringTerminator);
        } else {
          bytes_ += "\x1B\\";
        }
        break;
      case 3:
        bytes_ += '\x18';
        break;
      case 4:
        bytes_ += '\x1A';
        break;
      case 5:
        bytes_ += '\r';  // Enter ends it, and is Enter
        script_.keys.emplace_back("E");
        break;
      default:
        bytes_ += "\x1B\\";
        break;
    }
  }

  void mouseReport(bool utf8Fields) {
    introducer('[', kC1ControlSequenceIntroducer);
    bytes_ += 'M';
    for (int i = 0; i < 3; ++i) {
      if (utf8Fields) {
        int value = 32 + ((in_.next() << 8) | in_.next()) % (2048 - 32);
        bytes_ += ::utf8(static_cast<char32_t>(value));
      } else {
        auto byte = static_cast<unsigned char>(0x20 + in_.next() % 224);
        if (byte >= 0xC2 && byte <= 0xDF) {
          byte = static_cast<unsigned char>(byte - 0x80);  // not a field of the UTF-8 form's lead
        }
        bytes_ += static_cast<char>(byte);
      }
    }
  }

  void kittyKey() {
    introducer('[', kC1ControlSequenceIntroducer);
    static constexpr int kCodes[] = {13, 57414, 127};
    int code = kCodes[in_.next() % 3];
    bytes_ += std::to_string(code);
    int modifiers = in_.next() % 3;
    if (modifiers > 0) {
      bytes_ += ";" + std::to_string(1 + in_.next() % 16);
    }
    if (modifiers > 1) {
      bytes_ += ":" + std::to_string(1 + in_.next() % 2);
    }
    bytes_ += 'u';
    script_.keys.emplace_back(code == 127 ? "B" : "E");
  }

  void xtermKey() {
    introducer('[', kC1ControlSequenceIntroducer);
    static constexpr int kCodes[] = {13, 127, 97};
    int code = kCodes[in_.next() % 3];
    bytes_ += "27;" + std::to_string(1 + in_.next() % 16) + ";" + std::to_string(code) + "~";
    if (code != 97) {
      script_.keys.emplace_back(code == 127 ? "B" : "E");
    }
  }

  void singleShift() {
    introducer('O', kC1SingleShift3);
    char final = static_cast<char>(0x20 + in_.next() % 95);
    bytes_ += final;
    if (final == 'M') {
      script_.keys.emplace_back("E");
    }
  }

  void typedCharacter() {
    if (!sendsUtf8()) {
      auto byte = static_cast<unsigned char>(0x80 + in_.next() % 128);
      if (!typedCharactersOf(script_.set)->contains(byte)) {
        byte = 0xE9;
      }
      character(std::string(1, static_cast<char>(byte)));
      return;
    }
    char32_t point = 0;
    int high = in_.next();
    int low = in_.next();
    switch (in_.next() % 4) {
      case 0:
        point = 0xA0 + ((high << 8) | low) % (0x800 - 0xA0);
        break;
      case 1:
        point = 0x800 + ((high << 8) | low) % (0x10000 - 0x800);
        if (point >= 0xD800 && point <= 0xDFFF) {
          point = 0x65E5;
        }
        break;
      case 2:
        point = 0x1F300 + ((high << 8) | low) % 0x300;
        break;
      default: {
        static constexpr char32_t kJoining[] = {0x301, 0x200D, 0xFE0F, 0x200B};
        point = kJoining[low % 4];
        break;
      }
    }
    character(::utf8(point));
  }

  void c1OpeningNothing() {
    if (!hasC1()) {
      return;
    }
    auto control = static_cast<unsigned char>(0x80 + in_.next() % 32);
    if (control == kC1SingleShift3 || control == kC1DeviceControlString ||
        control == kC1StartOfString || control == kC1ControlSequenceIntroducer ||
        control >= kC1OperatingSystemCommand) {
      control = 0x85;
    }
    c1(control);
  }

  Script& script_;
  Reader& in_;
  std::string bytes_;  ///< the bytes of the sequence being written
  bool pauseAfterEscape_ = false;
};

Script scriptOf(std::string_view input) {
  Reader in(input);
  Script script;
  unsigned char setUp = in.next();
  static constexpr CharacterSet kSets[] = {CharacterSet::utf8, CharacterSet::latin2,
                                           CharacterSet::codePage852, CharacterSet::utf8};
  script.set = kSets[setUp & 3];
  script.rewrap = (setUp & 4) != 0;
  script.sequences = (setUp & 8) != 0;
  script.width = 4 + 5 * (setUp >> 4);
  if (script.sequences) {
    SequenceWriter writer(script, in);
    while (!in.done()) {
      writer.writeOne();
    }
    return script;
  }
  while (!in.done()) {
    unsigned char header = in.next();
    if ((header & 0x80) != 0) {
      unsigned char event = in.next();
      script.steps.push_back(event < 0x80 ? Step{Event::resize, 0, 2 + event % 99}
                                          : Step{Event::wake, 0, 0});
    }
    if ((header & 0x40) != 0) {
      script.steps.push_back({Event::pause, 0, 0});
    }
    for (int count = header & 0x3F; count > 0 && !in.done(); --count) {
      script.steps.push_back({Event::byte, in.next(), 0});
    }
  }
  return script;
}

/// Plays a script's steps back to the decoder; a resize goes to `onResize`.
class ScriptSource : public ByteSource {
 public:
  using ResizeHandler = void (*)(void* context, int width);
  ScriptSource(const std::vector<Step>& steps, ResizeHandler onResize, void* context)
      : steps_(steps), onResize_(onResize), context_(context) {}

  ByteRead next(int timeoutMilliseconds) override {
    while (position_ < steps_.size()) {
      const Step& step = steps_[position_++];
      switch (step.event) {
        case Event::byte:
          return {ByteReadKind::byte, step.byte};
        case Event::pause:
          if (timeoutMilliseconds >= 0) {
            return {ByteReadKind::timedOut, 0};
          }
          break;  // waiting for ever, the pause passes
        case Event::wake:
          return {ByteReadKind::interrupted, 0};
        case Event::resize:
          if (onResize_ != nullptr) {
            onResize_(context_, step.width);
          }
          break;
      }
    }
    return {ByteReadKind::ended, 0};
  }

 private:
  const std::vector<Step>& steps_;
  std::size_t position_ = 0;
  ResizeHandler onResize_;
  void* context_;
};

/// The code point of a UTF-8 character known to be whole and valid.
char32_t pointOf(const std::string& bytes) {
  auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) {
    return lead;
  }
  char32_t point = lead & (0x3F >> (bytes.size() - 1));
  for (std::size_t i = 1; i < bytes.size(); ++i) {
    point = point << 6 | (static_cast<unsigned char>(bytes[i]) & 0x3F);
  }
  return point;
}

/// The bytes of the UTF-8 character that begins at `text[at]`, if it is whole and valid.
std::size_t utf8Length(std::string_view text, std::size_t at) {
  auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || at + length > text.size()) {
    return 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    auto byte = static_cast<unsigned char>(text[at + i]);
    if (byte < 0x80 || byte > 0xBF) {
      return 0;
    }
  }
  return length;
}

/// Why a key is not one that the decoder may give, or nullptr.
const char* malformedKey(const Key& key, const TypedCharacters* typed) {
  if (key.kind != KeyKind::character) {
    return key.length == 0 ? nullptr : "a key of no character with bytes";
  }
  if (key.length < 1 || key.length > 4 || key.columns > 2) {
    return "a character key of no bytes, too many, or too many columns";
  }
  std::string bytes(reinterpret_cast<const char*>(key.bytes), key.length);
  auto first = static_cast<unsigned char>(bytes[0]);
  if (first < 0x80) {
    return key.length == 1 && first >= 0x20 && first != 0x7F ? nullptr
                                                             : "a control byte as a character";
  }
  if (typed != nullptr) {
    return key.length == 1 && typed->contains(first) ? nullptr
                                                     : "a byte that the set has no character for";
  }
  if (utf8Length(bytes, 0) != bytes.size()) {
    return "a character that is not one whole UTF-8 character";
  }
  char32_t point = pointOf(bytes);
  if (point < 0xA0 || (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF ||
      ::utf8(point) != bytes) {
    return "a C1 control, a surrogate or an overlong form as a character";
  }
  return nullptr;
}

/// One kept character, as the screen is to show it.
struct Kept {
  char32_t point;  ///< as the tests' terminal keeps it
  int columns;     ///< 1 or 2
};

/// The final wait's console: the decoder on the script, the renderer's echo into the tests'
/// terminal, and the checks after each echo and erase.
class CheckedConsole : public Console {
 public:
  CheckedConsole(const Script& script)
      : script_(script),
        typed_(typedCharactersOf(script.set)),
        decoder_(typed_),
        source_(script.steps, &CheckedConsole::resized, this),
        terminal_(script.width, kRows, true),
        width_(script.width) {
    renderer_.setUp(displayTableOf(script.set), true, script.width);
  }

  const char* broken = nullptr;  ///< the first rule broken

  void start() override {}
  void restore() override {}
  void clearScreen() override {}
  void show(const unsigned char* /*bytes*/, std::size_t /*count*/) override {}
  bool breakPending() override { return false; }
  void discardTypeAhead() override {}

  Key readKey() override {
    Key key = decoder_.next(source_);
    takeNewWidth();
    if (broken == nullptr) {
      broken = malformedKey(key, typed_);
    }
    return key;
  }

  void echo(const Key& key, LineInput& line) override {
    if (key.kind == KeyKind::character) {
      typedCharacters_.insert(std::string(reinterpret_cast<const char*>(key.bytes), key.length));
      if (key.columns == 0) {
        joined_ = true;  // the tests' terminal gives such a character a column of its own
      } else {
        std::string bytes(reinterpret_cast<const char*>(key.bytes), key.length);
        kept_.push_back({typed_ != nullptr ? shownPoint(key.bytes[0]) : pointOf(bytes),
                         key.columns == 2 ? 2 : 1});
      }
    }
    unsigned char out[TerminalScreenRenderer::kLongestControl];
    check(out, renderer_.echo(key, line, out), key.kind != KeyKind::enter);
  }

  void eraseEchoed(LineInput& line) override {
    if (kept_.empty()) {
      note("an erase with no character kept");
      return;
    }
    kept_.pop_back();
    unsigned char out[TerminalScreenRenderer::kLongestControl];
    check(out, renderer_.erase(line, out), true);
  }

 private:
  static void resized(void* context, int width) {
    auto* console = static_cast<CheckedConsole*>(context);
    console->terminal_.resize(width, kRows, console->script_.rewrap);
    console->width_ = width;
    console->resizeDue_ = true;
  }

  /// How the tests' terminal keeps a byte of an 8-bit set: a character of one column of its own.
  static char32_t shownPoint(unsigned char byte) { return byte < 0x80 ? byte : 0x100 + byte; }

  void note(const char* rule) {
    if (broken == nullptr) {
      broken = rule;
    }
  }

  /// As the console takes a resize: once the wait for a key has ended, before what the key
  /// echoes or erases.
  void takeNewWidth() {
    if (resizeDue_) {
      resizeDue_ = false;
      renderer_.resize(width_);
    }
  }

  void check(const unsigned char* out, std::size_t length, bool lineGoesOn) {
    if (kept_.size() > kMostKept) {
      note("more than 126 characters kept");
    }
    std::string_view text(reinterpret_cast<const char*>(out), length);
    checkEchoBytes(text);
    std::string shown;
    for (char c : text) {
      auto byte = static_cast<unsigned char>(c);
      shown += typed_ != nullptr && byte >= 0x80 ? ::utf8(shownPoint(byte)) : std::string(1, c);
    }
    terminal_.feed(shown);
    if (!terminal_.unknown().empty() || !terminal_.ambiguous().empty()) {
      note("the echo sent the terminal what it does not know, or moves it takes either way");
    }
    if (lineGoesOn && !joined_ && broken == nullptr) {
      checkLayout();
    }
  }

  /// The echo's bytes are the typed characters and the moves of the echo's own alone.
  void checkEchoBytes(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && broken == nullptr) {
      auto byte = static_cast<unsigned char>(text[i]);
      if (byte == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
        i += 2;
      } else if (byte == '\b' || byte == ' ') {
        ++i;
      } else if (byte == 0x1B) {
        std::size_t end = i + 2;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
          ++end;
        }
        bool up = text.substr(i, 3) == "\x1B[A";
        int column = std::atoi(std::string(text.substr(i + 2, end - i - 2)).c_str());
        bool toColumn = text.substr(i, 2) == "\x1B[" && end > i + 2 && end < text.size() &&
                        text[end] == 'G' && column >= 1 && column <= width_;
        if (!up && !toColumn) {
          note("the echo wrote a control sequence of no move of its own");
          return;
        }
        i = up ? i + 3 : end + 1;
      } else if (byte < 0x20 || byte == 0x7F) {
        note("the echo wrote a control byte");
      } else {
        std::size_t length = typed_ != nullptr || byte < 0x80 ? 1 : utf8Length(text, i);
        if (length == 0 || !typedCharacters_.contains(std::string(text.substr(i, length)))) {
          note("the echo wrote a character that was not typed");
          return;
        }
        i += length;
      }
    }
  }

  /// The terminal shows the kept characters, from the start of a row, and the cursor after them.
  void checkLayout() {
    const int width = width_ < 2 ? 2 : width_;
    std::vector<std::u32string> rows(1, std::u32string(static_cast<std::size_t>(width), U' '));
    int column = 0;
    for (const Kept& kept : kept_) {
      if (kept.columns == 2 && column == width - 1) {
        rows.emplace_back(static_cast<std::size_t>(width), U' ');
        column = 0;
      }
      for (int k = 0; k < kept.columns; ++k) {
        rows.back()[static_cast<std::size_t>(column) + static_cast<std::size_t>(k)] = kept.point;
      }
      column += kept.columns;
      if (column >= width) {
        rows.emplace_back(static_cast<std::size_t>(width), U' ');
        column = 0;
      }
    }
    if (terminal_.cursorColumn() != column) {
      note("the cursor is not right after the typed characters");
      return;
    }
    const int last = terminal_.cursorRow();
    const int first = last - static_cast<int>(rows.size()) + 1;
    for (int r = first < 0 ? 0 : first; r <= last; ++r) {
      if (terminal_.grid().rows[static_cast<std::size_t>(r)] !=
          rows[static_cast<std::size_t>(r - first)]) {
        note("the screen does not show the kept characters as typed");
        return;
      }
    }
  }

  const Script& script_;
  const TypedCharacters* typed_;
  TerminalKeyDecoder decoder_;
  ScriptSource source_;
  TerminalScreenRenderer renderer_;
  TerminalEmulator terminal_;
  int width_;
  bool resizeDue_ = false;
  bool joined_ = false;  ///< a character of no columns was echoed: the layout is not followed
  std::vector<Kept> kept_;
  std::set<std::string> typedCharacters_;  ///< every character typed, as its bytes
};

/// Decodes the whole script: every key well formed, and a script of sequences gives its keys.
const char* brokenDecoding(const Script& script) {
  const TypedCharacters* typed = typedCharactersOf(script.set);
  TerminalKeyDecoder decoder(typed);
  ScriptSource source(script.steps, nullptr, nullptr);
  std::vector<std::string> keys;
  for (std::size_t calls = 0;; ++calls) {
    if (calls > 2 * script.steps.size() + 2) {
      return "more keys than the bytes can give";
    }
    Key key = decoder.next(source);
    if (const char* malformed = malformedKey(key, typed)) {
      return malformed;
    }
    if (key.kind == KeyKind::endOfInput) {
      break;
    }
    if (key.kind != KeyKind::ignored) {
      // A character as "c" and its bytes, apart from the kinds of key.
      keys.push_back((key.kind == KeyKind::character ? "c" : "") + describe(key));
    }
  }
  if (script.sequences && keys != script.keys) {
    return "a sequence was not decoded as what it stands for";
  }
  return nullptr;
}

}  // namespace

const char* brokenKeyRule(std::string_view input) {
  Script script = scriptOf(input);
  if (const char* broken = brokenDecoding(script)) {
    return broken;
  }
  CheckedConsole console(script);
  Frame frame{};
  frame.platform.console = &console;
  waitForEnter(frame);
  return console.broken;
}
