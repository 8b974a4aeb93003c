#pragma once
// Wide (UTF-16) text helpers: the bounded copy, append and formatted print of the Windows safe
// string family, the wide decimal parse, and conversions to and from UTF-8.
#include <cstddef>
#include <string>
#include <string_view>

#include "compat/hresult.h"

// The largest destination size, in characters, that the bounded operations accept.
constexpr std::size_t STRSAFE_MAX_CCH = 2147483647;

// Length of a zero-terminated wide text; 0 for null.
std::size_t WideLength(LPCWSTR text);

// Copies `source` (null counts as empty) into `dest` of `destChars` characters. When it does not
// fit, `dest` holds its first destChars - 1 characters, terminated, and the result is
// STRSAFE_E_INSUFFICIENT_BUFFER. destChars 0 or above STRSAFE_MAX_CCH: STRSAFE_E_INVALID_PARAMETER.
HRESULT StringCchCopyW(LPWSTR dest, std::size_t destChars, LPCWSTR source);

// Appends `source` to the text already in `dest`, cutting and terminating as StringCchCopyW does.
// A `dest` without a terminator inside its `destChars` characters: STRSAFE_E_INVALID_PARAMETER.
HRESULT StringCchCatW(LPWSTR dest, std::size_t destChars, LPCWSTR source);

// printf-style formatting into `dest` with the same cutting rules. The format is wide; it knows
// the flags - + space # 0, width and precision (also as *), the length modifiers hh h l ll z j t,
// and the conversions d i u o x X c s % (s takes a wide text, c a wide character).
HRESULT StringCchPrintfW(LPWSTR dest, std::size_t destChars, LPCWSTR format, ...);

// True for a decimal digit of any script in the 16-bit range (ASCII, Arabic-Indic, Devanagari,
// Thai, full-width forms, ...); `value` receives its digit value.
bool IsWideDecimalDigit(WCHAR c, int* value);

// Parses a decimal number the way the C run-time's wide-to-64-bit conversion reads one: leading
// white space, one optional sign, then digits of any script up to the first non-digit. The value
// wraps modulo 2^64 instead of saturating; no digit (or null) gives 0.
LONGLONG ParseWideInt64(LPCWSTR text);

// UTF-8 to UTF-16 and back; malformed UTF-8 bytes become U+FFFD.
std::u16string Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::u16string_view text);
