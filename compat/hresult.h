#pragma once
// HRESULT: the 32-bit result code of every COM-style call. Negative values are failures.
#include "compat/win_types.h"

using HRESULT = std::int32_t;

// Turns the unsigned 32-bit code as it is usually written into an HRESULT.
constexpr HRESULT MakeHResult(std::uint32_t code) {
    return static_cast<HRESULT>(code);
}

constexpr bool SUCCEEDED(HRESULT hr) {
    return hr >= 0;
}
constexpr bool FAILED(HRESULT hr) {
    return hr < 0;
}

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = MakeHResult(0x80004001u);
constexpr HRESULT E_NOINTERFACE = MakeHResult(0x80004002u);
constexpr HRESULT E_POINTER = MakeHResult(0x80004003u);
constexpr HRESULT E_FAIL = MakeHResult(0x80004005u);
constexpr HRESULT E_UNEXPECTED = MakeHResult(0x8000FFFFu);
constexpr HRESULT E_OUTOFMEMORY = MakeHResult(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = MakeHResult(0x80070057u);
// A bounded string operation whose destination was too small (the output is cut and terminated).
constexpr HRESULT STRSAFE_E_INSUFFICIENT_BUFFER = MakeHResult(0x8007007Au);
constexpr HRESULT STRSAFE_E_INVALID_PARAMETER = E_INVALIDARG;
// The diagnostic containers report a child or property name they do not hold with this code,
// so that a missing value can be told from one of the wrong type (E_INVALIDARG).
constexpr HRESULT E_NOT_FOUND = MakeHResult(0x80070490u);
constexpr HRESULT CLASS_E_NOAGGREGATION = MakeHResult(0x80040110u);
constexpr HRESULT REGDB_E_CLASSNOTREG = MakeHResult(0x80040154u);
constexpr HRESULT CO_E_NOTINITIALIZED = MakeHResult(0x800401F0u);
constexpr HRESULT RPC_E_CHANGED_MODE = MakeHResult(0x80010106u);
