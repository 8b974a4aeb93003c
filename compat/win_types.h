#pragma once
// The fixed-width Windows base types that the diagnostic interfaces are declared with.
//
// Wide text: a Windows wide character is a 16-bit UTF-16 code unit, so WCHAR is char16_t here
// (not wchar_t, which is 32-bit on Linux). Wide literals are written u"...". A character above
// 255 therefore stays one code unit, as the diagnostic reader expects.
#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using ULONG = std::uint32_t;
using LONG = std::int32_t;  // 32-bit, as on Windows; Linux `long` is 64-bit
using BOOL = std::int32_t;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using WCHAR = char16_t;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;

// Some C libraries define these as macros; theirs mean the same.
#ifndef TRUE
constexpr BOOL TRUE = 1;
#endif
#ifndef FALSE
constexpr BOOL FALSE = 0;
#endif
