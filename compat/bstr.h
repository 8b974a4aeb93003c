#pragma once
// BSTR: a length-prefixed, zero-terminated wide text allocated by the system. A null BSTR reads as
// the empty text.
#include <string_view>

#include "compat/win_types.h"

using BSTR = WCHAR*;

// Allocates a copy of `text` (zero-terminated); null for a null `text`.
BSTR SysAllocString(LPCWSTR text);
// Allocates `length` characters copied from `text` (or left zero when `text` is null), terminated.
BSTR SysAllocStringLen(const WCHAR* text, unsigned length);
// Frees a BSTR from the two calls above; null is ignored.
void SysFreeString(BSTR text);
// Characters in the BSTR (embedded zeros included); 0 for null.
unsigned SysStringLen(BSTR text);

// The BSTR's text; empty for null.
inline std::u16string_view BstrView(BSTR text) {
    return {text ? text : u"", SysStringLen(text)};
}
