#pragma once
// VARIANT: a tagged value as the diagnostic containers hand out their properties. Only the types
// that the containers use are known: empty, BSTR text, unsigned and signed 32-bit, boolean.
#include "compat/bstr.h"
#include "compat/hresult.h"

using VARTYPE = WORD;
constexpr VARTYPE VT_EMPTY = 0;
constexpr VARTYPE VT_I4 = 3;
constexpr VARTYPE VT_BSTR = 8;
constexpr VARTYPE VT_BOOL = 11;
constexpr VARTYPE VT_UI4 = 19;

using VARIANT_BOOL = std::int16_t;
constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

struct VARIANT {
    VARTYPE vt;
    union {
        LONG lVal;
        ULONG ulVal;
        VARIANT_BOOL boolVal;
        BSTR bstrVal;
    };
};

// Makes `value` empty (VT_EMPTY) without looking at what it held.
void VariantInit(VARIANT* value);
// Frees what `value` owns (the BSTR of a VT_BSTR) and makes it empty. E_INVALIDARG for null.
HRESULT VariantClear(VARIANT* value);
// Clears `dest`, then makes it a deep copy of `source`. E_OUTOFMEMORY when a text cannot be copied;
// E_INVALIDARG for a type this module does not know.
HRESULT VariantCopy(VARIANT* dest, const VARIANT* source);
