/*
 * Reads the DirectX diagnostic provider through COM. Init obtains the provider and then its root
 * container, QueryAll passes the section readers the members they fill, and the destructor gives
 * back records, interfaces and COM. A typed getter asks FetchProperty for one property, which
 * refuses a VARIANT of another type, and then copies the value out before ScopedVariant clears it.
 * The diag_frame helpers open child containers by name or by index for the section readers.
 */
#include "sysinfo/diag_info.h"

#include "compat/wide_string.h"
#include "sysinfo/diag_frame.h"

namespace {

// Holds one VARIANT and clears it on every way out.
class ScopedVariant {
  public:
    // VariantInit marks the value as empty, so clearing it is valid even when GetProp was never
    // reached.
    ScopedVariant() { VariantInit(&value_); }
    ~ScopedVariant() { VariantClear(&value_); }
    // A copy would hold the same BSTR, and both destructors would free it.
    ScopedVariant(const ScopedVariant&) = delete;
    ScopedVariant& operator=(const ScopedVariant&) = delete;
    VARIANT* Get() { return &value_; }
    const VARIANT& operator*() const { return value_; }

  private:
    VARIANT value_;
};

// Asks for one property and checks its type; on success `value` holds it.
HRESULT FetchProperty(IDxDiagContainer* container, LPCWSTR name, VARTYPE accepted,
                      ScopedVariant& value) {
    if (!container || !name) return E_POINTER;
    const HRESULT hr = container->GetProp(name, value.Get());
    if (FAILED(hr)) return hr;
    // The match is exact, with no conversion: a VT_I4 property asked for as VT_UI4 fails even when
    // its value is positive.
    return (*value).vt == accepted ? S_OK : E_INVALIDARG;
}

// Byte-per-character narrowing: stops after the terminator, before a character above 255, or
// after `capacity` bytes; the last byte is always made the terminator.
void NarrowInto(BSTR text, char* buffer, DWORD capacity) {
    const WCHAR* from = text ? text : u"";
    // With capacity 4, "abcdef" first fills the buffer with a, b, c, d; the line after the loop
    // then turns the d into the terminator, leaving "abc".
    for (DWORD i = 0; i < capacity; ++i) {
        if (from[i] > 255) {
            buffer[i] = 0;
            break;
        }
        // Going through unsigned char keeps the byte value: 0xE9 is stored as byte 0xE9, even
        // where plain char is signed.
        buffer[i] = static_cast<char>(static_cast<unsigned char>(from[i]));
        if (from[i] == 0) break;
    }
    // Needs a capacity of at least 1, since 0 - 1 wraps to 4294967295 in a DWORD;
    // GetStringProperty turns zero away first.
    buffer[capacity - 1] = 0;
}

}  // namespace

namespace diag_frame {

HRESULT OpenChild(IDxDiagContainer* parent, LPCWSTR name, ComPtr<IDxDiagContainer>& child) {
    const HRESULT hr = parent->GetChildContainer(name, child.Put());
    if (FAILED(hr)) return hr;
    // Returns hr rather than S_OK, so a success code other than S_OK also reaches the caller.
    return child ? hr : E_FAIL;
}

HRESULT NameChild(IDxDiagContainer* list, DWORD index, WCHAR (&name)[kNameChars]) {
    return list->EnumChildContainerNames(index, name, kNameChars);
}

// An index is first turned into a name, because children are opened by name. If naming fails,
// `child` is not touched.
HRESULT OpenIndexedChild(IDxDiagContainer* list, DWORD index, ComPtr<IDxDiagContainer>& child) {
    WCHAR name[kNameChars] = {};
    const HRESULT hr = NameChild(list, index, name);
    if (FAILED(hr)) return hr;
    return OpenChild(list, name, child);
}

// Unlike OpenChild, this hides the provider's own code: whatever the failure was, the caller sees
// E_FAIL.
HRESULT OpenRecordContainer(IDxDiagContainer* root, LPCWSTR name,
                            ComPtr<IDxDiagContainer>& section) {
    return FAILED(OpenChild(root, name, section)) ? E_FAIL : S_OK;
}

}  // namespace diag_frame

// Clearing the pointers makes a repeated call harmless and turns IsInitialized false until Init
// succeeds again.
void DiagInfo::ReleaseInterfaces() {
    if (rootContainer) {
        rootContainer->Release();
        rootContainer = nullptr;
    }
    if (provider) {
        provider->Release();
        provider = nullptr;
    }
}

// A failure after the provider was created leaves `provider` set and `rootContainer` null.
// IsInitialized is then false, and the next Init or the destructor releases the provider.
HRESULT DiagInfo::Init(BOOL allowWhqlChecks) {
    ReleaseInterfaces();
    // Only the first Init initialises COM, so the destructor's one CoUninitialize balances it.
    if (!comInitialized) comInitialized = SUCCEEDED(CoInitialize(nullptr)) ? 1 : 0;

    HRESULT hr = CoCreateInstance(CLSID_DxDiagProvider, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IDxDiagProvider, reinterpret_cast<void**>(&provider));
    if (FAILED(hr)) return hr;
    if (!provider) return E_POINTER;

    DXDIAG_INIT_PARAMS params = {};
    params.dwSize = sizeof(DXDIAG_INIT_PARAMS);
    params.dwDxDiagHeaderVersion = DXDIAG_DX9_SDK_VERSION;
    params.bAllowWHQLChecks = allowWhqlChecks;
    params.pReserved = nullptr;
    hr = provider->Initialize(&params);
    if (FAILED(hr)) return hr;
    return provider->GetRootContainer(&rootContainer);
}

HRESULT DiagInfo::QueryAll() {
    if (!IsInitialized()) return E_INVALIDARG;
    // The results are dropped so that one failing section does not keep the later ones from being
    // read. S_OK therefore does not say that the records are complete.
    QuerySystemInfo(&systemInfo);
    QuerySystemDevices(&systemDevices);
    QueryDirectXFiles(&directXFiles);
    QueryDisplayDevices(&displayDevices);
    QuerySoundDevices(&soundDevices, &captureDevices);
    QueryMusicInfo(&musicInfo);
    QueryInputInfo(&inputInfo);
    QueryNetworkInfo(&networkInfo);
    QueryShowFilters(&showFilters);
    QueryLogicalDisks(&logicalDisks);
    return S_OK;
}

// The interfaces must go before CoUninitialize, which comes last. The records hold no COM
// pointers, so their place in between is free; systemInfo has no vectors and needs only a plain
// delete.
DiagInfo::~DiagInfo() {
    ReleaseInterfaces();
    delete systemInfo;
    FreeSystemDevices(systemDevices);
    FreeDirectXFiles(directXFiles);
    FreeDisplayDevices(displayDevices);
    FreeInputInfo(inputInfo);
    FreeMusicInfo(musicInfo);
    FreeNetworkInfo(networkInfo);
    FreeSoundDevices(soundDevices);
    FreeCaptureDevices(captureDevices);
    FreeShowFilters(showFilters);
    FreeLogicalDisks(logicalDisks);
    if (comInitialized) CoUninitialize();
}

HRESULT DiagInfo::GetStringProperty(IDxDiagContainer* container, LPCWSTR name, char* buffer,
                                    DWORD capacity) {
    if (!buffer || capacity == 0) return E_INVALIDARG;
    ScopedVariant value;
    const HRESULT hr = FetchProperty(container, name, VT_BSTR, value);
    if (FAILED(hr)) return hr;
    NarrowInto((*value).bstrVal, buffer, capacity);
    return S_OK;
}

HRESULT DiagInfo::GetUIntProperty(IDxDiagContainer* container, LPCWSTR name, DWORD* value) {
    if (!value) return E_POINTER;
    ScopedVariant fetched;
    const HRESULT hr = FetchProperty(container, name, VT_UI4, fetched);
    if (FAILED(hr)) return hr;
    *value = (*fetched).ulVal;
    return S_OK;
}

HRESULT DiagInfo::GetIntProperty(IDxDiagContainer* container, LPCWSTR name, LONG* value) {
    if (!value) return E_POINTER;
    ScopedVariant fetched;
    const HRESULT hr = FetchProperty(container, name, VT_I4, fetched);
    if (FAILED(hr)) return hr;
    *value = (*fetched).lVal;
    return S_OK;
}

HRESULT DiagInfo::GetBoolProperty(IDxDiagContainer* container, LPCWSTR name, BOOL* value) {
    if (!value) return E_POINTER;
    ScopedVariant fetched;
    const HRESULT hr = FetchProperty(container, name, VT_BOOL, fetched);
    if (FAILED(hr)) return hr;
    *value = (*fetched).boolVal != 0 ? 1 : 0;
    return S_OK;
}

// Takes the number as VT_BSTR, so a numeric VARIANT is refused. The cast restores values from 2^63
// up: "9223372036854775808" wraps to -2^63 when parsed and becomes 2^63 again here.
HRESULT DiagInfo::GetUInt64Property(IDxDiagContainer* container, LPCWSTR name, ULONGLONG* value) {
    if (!value) return E_POINTER;
    ScopedVariant fetched;
    const HRESULT hr = FetchProperty(container, name, VT_BSTR, fetched);
    if (FAILED(hr)) return hr;
    *value = static_cast<ULONGLONG>(ParseWideInt64((*fetched).bstrVal));
    return S_OK;
}
