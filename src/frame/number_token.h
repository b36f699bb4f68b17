#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

/// The value of a whole token as `readInteger` takes it from a file: an
/// optional sign, "+" or "-", then either decimal digits, from -2^31 to
/// 2^31 - 1, or "$" and hex digits, at most 8 significant ones, whose 32 bits
/// are a two's-complement value that a "-" then negates. None for any other
/// token, the empty one included.
std::optional<std::int32_t> parseNumberToken(std::string_view token);
