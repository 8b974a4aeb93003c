/*
 * Keeps a VARIANT's type tag in step with the BSTR it may own, so that each copy has its own
 * string and clearing releases it.
 */
#include "compat/variant.h"

void VariantInit(VARIANT* value) {
    if (!value) return;
    value->vt = VT_EMPTY;
    value->ulVal = 0;
}

HRESULT VariantClear(VARIANT* value) {
    if (!value) return E_INVALIDARG;
    if (value->vt == VT_BSTR) SysFreeString(value->bstrVal);
    VariantInit(value);
    return S_OK;
}

HRESULT VariantCopy(VARIANT* dest, const VARIANT* source) {
    if (!dest || !source) return E_INVALIDARG;
    // Copying onto itself must stop here, as clearing dest would free the very string to be
    // copied.
    if (dest == source) return S_OK;
    VariantClear(dest);
    switch (source->vt) {
        case VT_EMPTY:
            return S_OK;
        case VT_I4:
            dest->lVal = source->lVal;
            break;
        case VT_UI4:
            dest->ulVal = source->ulVal;
            break;
        case VT_BOOL:
            dest->boolVal = source->boolVal;
            break;
        case VT_BSTR:
            dest->bstrVal = nullptr;
            if (source->bstrVal) {
                // Passing the stored length keeps zero characters inside the text.
                dest->bstrVal = SysAllocStringLen(source->bstrVal, SysStringLen(source->bstrVal));
                if (!dest->bstrVal) return E_OUTOFMEMORY;
            }
            break;
        default:
            return E_INVALIDARG;
    }
    // Set last, so a failed copy leaves dest as VT_EMPTY.
    dest->vt = source->vt;
    return S_OK;
}
