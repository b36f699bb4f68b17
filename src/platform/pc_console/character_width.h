#pragma once

/// The columns that a terminal gives a character: 2 for the wide characters
/// of the East Asian scripts and for emoji, 1 for every other.
int columnsOf(char32_t character);
