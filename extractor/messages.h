/*
 * Holds the printf formats and plain texts that the extractor writes to its error stream.
 * Conversions must match the arguments at each call in number, order and type, because the
 * compiler may not check a format held in a pointer.
 */
#pragma once

#include "agidata/lzw.h"

// The extractor's fixed texts, byte for byte.
namespace extractor::text {

inline constexpr const char* kUsage =
    "Usage for AGI v1 and AGI v2.001:\n\t Gravick diskimage [diskimage ...]\n"
    "Usage for AGI v2 and v3:\n\t Gravick dirfile [dirfile ...]\n";
inline constexpr const char* kTooManyInputs = "Error: More than %d input files given.\n";
inline constexpr const char* kUnknownFile = "I don't know what file %s is supposed to be.\n";
inline constexpr const char* kCombinedTooShort = "%s: combined directory is too short.\n";
inline constexpr const char* kNoMemory = "%s: not enough memory to load it.\n";
inline constexpr const char* kNotFound = "%s not found.\n";
// Takes name, int volume and unsigned offset; the caller's plain not-found line follows it.
inline constexpr const char* kNotFoundAt = "%s not found in volume %d at position %x.\n";
inline constexpr const char* kLzwChainError = agidata::kLzwChainError;  // from the expansion
inline constexpr const char* kInitDirTooSmall = "INITDIR too small to be valid.\n";
inline constexpr const char* kCouldNotFind = "Could not find %s.\n";

}  // namespace extractor::text
