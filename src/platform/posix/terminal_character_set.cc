#include "platform/posix/terminal_character_set.h"

#include <langinfo.h>

#include <clocale>
#include <cstring>
#include <initializer_list>
#include <optional>

#include "platform/posix/iconv_character_sets.h"

namespace {

void useBuiltIn(CharacterSet builtIn, TerminalCharacterSet& set) {
  set.display = &displayTableOf(builtIn);
  set.typedCharacters = typedCharactersOf(builtIn);
}

/// The set of a codeset name: built in, else known to iconv, else ASCII only.
void useCodeset(const char* codeset, std::size_t length, TerminalCharacterSet& set) {
  if (std::optional<CharacterSet> builtIn = builtInCharacterSetOf(codeset, length)) {
    useBuiltIn(*builtIn, set);
    return;
  }
  LooseCodesetName loose;
  if (looseCodesetName(codeset, length, loose) &&
      iconvCharacterSetOf(loose, set.ownDisplay, set.ownTyped)) {
    set.display = &set.ownDisplay;
    set.typedCharacters = &set.ownTyped;
    return;
  }
  useBuiltIn(CharacterSet::asciiOnly, set);
}

/// The codeset of a locale named without one, from the C library's locale of
/// that name; the set stays as it is when there is no such locale. The program's own locale is
/// "C" again afterwards. (A locale object of its own, newlocale(), would do
/// without that, but does not tell its codeset in a program linked statically.)
void useCodesetOfLocale(const char* name, TerminalCharacterSet& set) {
  if (setlocale(LC_CTYPE, name) == nullptr) {
    return;
  }
  const char* codeset = nl_langinfo(CODESET);
  useCodeset(codeset, std::strlen(codeset), set);
  setlocale(LC_CTYPE, "C");
}

}  // namespace

void chooseTerminalCharacterSet(const char* lcAll, const char* lcCtype, const char* lang,
                                TerminalCharacterSet& set) {
  useBuiltIn(CharacterSet::utf8, set);
  const char* locale = nullptr;
  for (const char* candidate : {lcAll, lcCtype, lang}) {
    if (candidate != nullptr && candidate[0] != '\0') {
      locale = candidate;
      break;
    }
  }
  if (locale == nullptr) {
    return;
  }
  const char* dot = std::strchr(locale, '.');
  if (dot == nullptr) {
    if (std::strcmp(locale, "C") != 0 && std::strcmp(locale, "POSIX") != 0) {
      useCodesetOfLocale(locale, set);
    }
    return;
  }
  const char* codeset = dot + 1;
  std::size_t length = 0;
  while (codeset[length] != '\0' && codeset[length] != '@') {
    ++length;
  }
  useCodeset(codeset, length, set);
}
