#pragma once

/// The columns that a terminal gives a character: 2 for the wide characters
/// of the East Asian scripts and for emoji, 1 for every other, those of
/// `isZeroWidth` included.
int columnsOf(char32_t character);

/// Whether a terminal shows `character` in no column of its own, joined to
/// the character before it: a combining mark (U+0301), a zero-width space or
/// joiner (U+200B, U+200D), a direction mark or override (U+202E) and the
/// other format characters, a variation selector (U+FE0F).
bool isZeroWidth(char32_t character);
