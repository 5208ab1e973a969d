// Readers of lines, tokens and integers over a checked stream. None returns a bad value:
// a line or token that is too long, a missing or malformed integer and one out of range
// each end the run through `streamError` with `presentationError`, which the stream
// charges to the contestant or, in the jury's files, turns into a checker failure.
#pragma once

#include <cstdint>
#include <optional>

#include "checker/stream.h"
#include "checker/text.h"

namespace checker {

// Skips the rest of the line and its line end (CR, LF or CR LF), stopping at the end.
void skipLine(CheckedStream& stream);

// Skips bytes of `skip`, then takes bytes up to the end or a byte of `stop`, which stays
// current; ends the run when a 256th byte would join the token.
Text readToken(CheckedStream& stream, const CharSet& skip, const CharSet& stop);

// The rest of the line, blanks kept, without its line end, which is skipped (an empty text
// at the end of the stream); ends the run when the line is longer than 255 bytes.
inline Text readLine(CheckedStream& stream);

// Skips blanks and line ends, then reads one integer token; ends the run at the end of
// the stream, on a token longer than 255 bytes, or on one that `parseLongInt` refuses.
inline std::int32_t readLongInt(CheckedStream& stream);

// `readLongInt`, and ends the run when the value lies outside -32768 to 32767.
std::int16_t readInteger(CheckedStream& stream);

// The integer token syntax: an optional + or -, then decimal digits, or $ and hexadecimal
// digits; leading zeros allowed. Decimal values must lie in the 32-bit signed range;
// hexadecimal digits give at most 32 significant bits, read as two's complement, which a
// minus sign negates modulo 2^32. Nothing when the bytes are no such integer.
std::optional<std::int32_t> parseLongInt(std::string_view token);
inline std::optional<std::int32_t> parseLongInt(const Text& text) { return parseLongInt(view(text)); }

// Exact comparison: the same length and the same bytes. Here beside the readers, which
// make the texts a checker mostly compares: inline, by the build's fastest step.
inline bool operator==(const Text& a, const Text& b);

}  // namespace checker

// The common cases of `readLine` and `readLongInt`, inline so that a caller's loop makes
// no call for them.
#include "checker/detail/readers_inline.h"
