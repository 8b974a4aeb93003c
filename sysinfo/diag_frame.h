#pragma once
// The two shapes every section reader follows (private to the reader's sources).
//
// A list fills a vector with one record per child container: the record is allocated, started
// empty and appended before the child is even named, so the vector owns it whatever the reading
// does; the first failure ends the list. A record section allocates its record before asking the
// provider anything. Containers are held in ComPtr so every way out releases them.
#include <cstddef>
#include <memory>
#include <vector>

#include "sysinfo/diag_info.h"

namespace diag_frame {

// Child names are asked for into a buffer of this many wide characters.
constexpr DWORD kNameChars = 256;

// Opens `name` (a child name or a dotted path) below `parent`. A failure is returned unchanged;
// a call that succeeds without giving a container counts as E_FAIL.
HRESULT OpenChild(IDxDiagContainer* parent, LPCWSTR name, ComPtr<IDxDiagContainer>& child);

// Asks `list` for the name of its child `index`.
HRESULT NameChild(IDxDiagContainer* list, DWORD index, WCHAR (&name)[kNameChars]);

// Names child `index` of `list` and opens it, as OpenChild does.
HRESULT OpenIndexedChild(IDxDiagContainer* list, DWORD index, ComPtr<IDxDiagContainer>& child);

// Opens a record section's container: any failure, or no container, is E_FAIL.
HRESULT OpenRecordContainer(IDxDiagContainer* root, LPCWSTR name,
                            ComPtr<IDxDiagContainer>& section);

// Allocates an empty record and appends it; the vector owns it from here on.
template <class Record>
Record* AppendNewRecord(std::vector<Record*>& records) {
    auto record = std::make_unique<Record>();
    records.push_back(record.get());
    return record.release();
}

// The list frame over an open list container: `fill(record, child)` reads one item.
template <class Record, class Fill>
HRESULT ReadListItems(IDxDiagContainer* list, std::vector<Record*>& records, Fill fill) {
    DWORD count = 0;
    HRESULT hr = list->GetNumberOfChildContainers(&count);
    if (FAILED(hr)) return hr;
    for (DWORD index = 0; index < count; ++index) {
        Record* record = AppendNewRecord(records);
        ComPtr<IDxDiagContainer> child;
        hr = OpenIndexedChild(list, index, child);
        if (FAILED(hr)) return hr;
        hr = fill(*record, child.Get());
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}

// The list frame: opens `path` below `parent`, then reads its items.
template <class Record, class Fill>
HRESULT ReadList(IDxDiagContainer* parent, LPCWSTR path, std::vector<Record*>& records, Fill fill) {
    ComPtr<IDxDiagContainer> list;
    const HRESULT hr = OpenChild(parent, path, list);
    if (FAILED(hr)) return hr;
    return ReadListItems(list.Get(), records, fill);
}

// Reads one record's properties in order; after the first failure every later read is skipped
// and Result() is that failure.
class PropertyReads {
  public:
    explicit PropertyReads(IDxDiagContainer* container) : container_(container) {}

    template <std::size_t N>
    PropertyReads& Text(LPCWSTR name, char (&buffer)[N]) {
        if (SUCCEEDED(result_)) {
            result_ = DiagInfo::GetStringProperty(container_, name, buffer, N);
        }
        return *this;
    }
    PropertyReads& UInt(LPCWSTR name, DWORD& value) {
        if (SUCCEEDED(result_)) result_ = DiagInfo::GetUIntProperty(container_, name, &value);
        return *this;
    }
    PropertyReads& Int(LPCWSTR name, LONG& value) {
        if (SUCCEEDED(result_)) result_ = DiagInfo::GetIntProperty(container_, name, &value);
        return *this;
    }
    PropertyReads& Bool(LPCWSTR name, BOOL& value) {
        if (SUCCEEDED(result_)) result_ = DiagInfo::GetBoolProperty(container_, name, &value);
        return *this;
    }
    PropertyReads& UInt64(LPCWSTR name, ULONGLONG& value) {
        if (SUCCEEDED(result_)) result_ = DiagInfo::GetUInt64Property(container_, name, &value);
        return *this;
    }
    HRESULT Result() const { return result_; }

  private:
    IDxDiagContainer* container_;
    HRESULT result_ = S_OK;
};

}  // namespace diag_frame
