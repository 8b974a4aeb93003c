#pragma once
// The DirectX diagnostic provider's interfaces: the provider hands out the root of a tree of
// containers; each container holds named child containers and named properties (VARIANTs).
#include "compat/com.h"
#include "compat/variant.h"

// {A65B8071-3BFE-4213-9A5B-491DA4461CA7}
inline constexpr CLSID CLSID_DxDiagProvider = {
    0xA65B8071, 0x3BFE, 0x4213, {0x9A, 0x5B, 0x49, 0x1D, 0xA4, 0x46, 0x1C, 0xA7}};
// {9C6B4CB0-23F8-49CC-A3ED-45A55000A6D2}
inline constexpr IID IID_IDxDiagProvider = {
    0x9C6B4CB0, 0x23F8, 0x49CC, {0xA3, 0xED, 0x45, 0xA5, 0x50, 0x00, 0xA6, 0xD2}};
// {7D0F462F-4064-4862-BC7F-933E5058C10F}
inline constexpr IID IID_IDxDiagContainer = {
    0x7D0F462F, 0x4064, 0x4862, {0xBC, 0x7F, 0x93, 0x3E, 0x50, 0x58, 0xC1, 0x0F}};

// The header version that a caller of this edition of the interfaces passes.
constexpr DWORD DXDIAG_DX9_SDK_VERSION = 111;

// The set-up block of IDxDiagProvider::Initialize. `dwSize` holds the block's own size,
// sizeof(DXDIAG_INIT_PARAMS), which is 24 bytes on a 64-bit build (the pointer is 8 bytes wide).
struct DXDIAG_INIT_PARAMS {
    DWORD dwSize;
    DWORD dwDxDiagHeaderVersion;
    BOOL bAllowWHQLChecks;
    void* pReserved;
};

struct IDxDiagContainer : IUnknown {
    static constexpr const IID& kInterfaceId = IID_IDxDiagContainer;

    virtual HRESULT GetNumberOfChildContainers(DWORD* count) = 0;
    // The name of child `index` into `name` of `nameChars` characters; E_INVALIDARG past the end,
    // STRSAFE_E_INSUFFICIENT_BUFFER (name cut) when it does not fit.
    virtual HRESULT EnumChildContainerNames(DWORD index, LPWSTR name, DWORD nameChars) = 0;
    // Opens a child by name, or a descendant by a dotted path ("A.B") passed whole.
    virtual HRESULT GetChildContainer(LPCWSTR name, IDxDiagContainer** child) = 0;
    virtual HRESULT GetNumberOfProps(DWORD* count) = 0;
    virtual HRESULT EnumPropNames(DWORD index, LPWSTR name, DWORD nameChars) = 0;
    // A copy of the named property; the caller clears `value` (VariantClear).
    virtual HRESULT GetProp(LPCWSTR name, VARIANT* value) = 0;

  protected:
    ~IDxDiagContainer() = default;
};

struct IDxDiagProvider : IUnknown {
    static constexpr const IID& kInterfaceId = IID_IDxDiagProvider;

    // Gathers the report. E_POINTER for null, E_INVALIDARG for a wrong size or header version.
    virtual HRESULT Initialize(DXDIAG_INIT_PARAMS* params) = 0;
    // The root container; CO_E_NOTINITIALIZED before a successful Initialize.
    virtual HRESULT GetRootContainer(IDxDiagContainer** root) = 0;

  protected:
    ~IDxDiagProvider() = default;
};
