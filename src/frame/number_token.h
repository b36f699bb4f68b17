#pragma once

#include <cstdint>
#include <string_view>

/// Whether a whole token, as `readInteger` takes it from a file, is a number:
/// an optional sign, "+" or "-", then either decimal digits, from -2^31 to
/// 2^31 - 1, or "$" and hex digits, at most 8 significant ones, whose 32 bits
/// are a two's-complement value that a "-" then negates. Its value goes to
/// `value`; any other token, the empty one included, leaves `value` as it was.
bool parseNumberToken(std::string_view token, std::int32_t& value);
