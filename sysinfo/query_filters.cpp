// The DirectShow filters section: one record holding one list.
#include "sysinfo/diag_frame.h"

using diag_frame::PropertyReads;

namespace {

HRESULT ReadFilter(DiagFilterRecord& f, IDxDiagContainer* child) {
    return PropertyReads(child)
        .Text(u"szName", f.szName)
        .Text(u"szVersion", f.szVersion)
        .Text(u"ClsidFilter", f.ClsidFilter)
        .Text(u"szFileName", f.szFileName)
        .Text(u"szFileVersion", f.szFileVersion)
        .Text(u"szCatName", f.szCatName)
        .Text(u"ClsidCat", f.ClsidCat)
        .UInt(u"dwInputs", f.dwInputs)
        .UInt(u"dwOutputs", f.dwOutputs)
        .UInt(u"dwMerit", f.dwMerit)
        .Result();
}

}  // namespace

HRESULT DiagInfo::QueryShowFilters(DiagShowFilters** filters) {
    if (!IsInitialized()) return E_INVALIDARG;
    auto* record = new DiagShowFilters();
    FreeShowFilters(*filters);
    *filters = record;
    // The section container is the list itself, so its open failure is returned unchanged.
    return diag_frame::ReadList(rootContainer, u"DxDiag_DirectShowFilters", record->filters,
                                ReadFilter);
}
