#pragma once
// DiagInfo collects the DirectX diagnostic provider's report into plain records: one record, or
// one vector of records, per section. Use it as: construct, Init, QueryAll, read the members,
// destroy. The object owns every record it reached, each through exactly one pointer, and frees
// them all in its destructor. Nothing in the game calls it.
//
// Every call reports an HRESULT: E_INVALIDARG for an object that Init has not set up or for a
// property of the wrong type, E_FAIL for a missing container, E_POINTER when the provider cannot
// be obtained, and the provider's own codes unchanged. Allocation failure throws std::bad_alloc,
// and the records appended before it stay owned by the object.
#include <vector>

#include "compat/dxdiag.h"
#include "sysinfo/diag_records.h"

class DiagInfo {
  public:
    DiagInfo() = default;
    ~DiagInfo();
    DiagInfo(const DiagInfo&) = delete;
    DiagInfo& operator=(const DiagInfo&) = delete;

    // Initialises COM on this thread, creates the provider, initialises it and fetches its root
    // container. `allowWhqlChecks` lets the provider check drivers' certification. A second call
    // releases the provider and container of the first before obtaining new ones.
    HRESULT Init(BOOL allowWhqlChecks);

    // Reads every section in order, ignoring each section's result; E_INVALIDARG before a
    // successful Init, else S_OK. A second call appends to the list sections again and replaces
    // the single-record sections (freeing the records they replace).
    HRESULT QueryAll();

    // The section readers that QueryAll runs, in its order. Each takes the member it fills and
    // returns E_INVALIDARG at once before a successful Init.
    HRESULT QuerySystemInfo(DiagSystemInfo** info);
    HRESULT QuerySystemDevices(std::vector<DiagSystemDevice*>* devices);
    HRESULT QueryDirectXFiles(DiagDirectXFiles** files);
    HRESULT QueryDisplayDevices(std::vector<DiagDisplayDevice*>* devices);
    HRESULT QuerySoundDevices(std::vector<DiagSoundDevice*>* sound,
                              std::vector<DiagCaptureDevice*>* capture);
    HRESULT QueryMusicInfo(DiagMusicInfo** info);
    HRESULT QueryInputInfo(DiagInputInfo** info);
    HRESULT QueryNetworkInfo(DiagNetworkInfo** info);
    HRESULT QueryShowFilters(DiagShowFilters** filters);
    HRESULT QueryLogicalDisks(std::vector<DiagLogicalDisk*>* disks);

    // The property readers. Each asks `container` for the property `name`, accepts exactly one
    // VARIANT type (anything else: E_INVALIDARG) and leaves the destination untouched on failure.
    // Text: characters 0..255 become bytes of that value; the text ends before the first
    // character above 255 and is cut to capacity - 1 bytes; a null BSTR is empty.
    static HRESULT GetStringProperty(IDxDiagContainer* container, LPCWSTR name, char* buffer,
                                     DWORD capacity);
    static HRESULT GetUIntProperty(IDxDiagContainer* container, LPCWSTR name, DWORD* value);
    static HRESULT GetIntProperty(IDxDiagContainer* container, LPCWSTR name, LONG* value);
    // 1 for any nonzero VARIANT_BOOL (VARIANT_TRUE is -1), else 0.
    static HRESULT GetBoolProperty(IDxDiagContainer* container, LPCWSTR name, BOOL* value);
    // A decimal text, parsed with wrap-around in 64 bits; "-5" gives 2^64 - 5, no digits give 0.
    static HRESULT GetUInt64Property(IDxDiagContainer* container, LPCWSTR name, ULONGLONG* value);

    IDxDiagProvider* provider = nullptr;
    IDxDiagContainer* rootContainer = nullptr;
    BOOL comInitialized = 0;
    DiagSystemInfo* systemInfo = nullptr;
    std::vector<DiagSystemDevice*> systemDevices;
    DiagDirectXFiles* directXFiles = nullptr;
    std::vector<DiagDisplayDevice*> displayDevices;
    std::vector<DiagSoundDevice*> soundDevices;
    std::vector<DiagCaptureDevice*> captureDevices;
    DiagMusicInfo* musicInfo = nullptr;
    DiagInputInfo* inputInfo = nullptr;
    DiagNetworkInfo* networkInfo = nullptr;
    DiagShowFilters* showFilters = nullptr;
    std::vector<DiagLogicalDisk*> logicalDisks;

  private:
    bool IsInitialized() const { return provider != nullptr && rootContainer != nullptr; }
    void ReleaseInterfaces();

    // Nested lists and records that the section readers share.
    HRESULT QueryDriverList(IDxDiagContainer* owner, std::vector<DiagFileRecord*>& drivers);
    HRESULT QueryFileRecord(DiagFileRecord* file, IDxDiagContainer* container);
    HRESULT QueryDeinterlaceCaps(IDxDiagContainer* adapter,
                                 std::vector<DiagDeinterlaceCaps*>& caps);
    HRESULT QueryDeviceTree(DiagDeviceNode* node, IDxDiagContainer* container);
    HRESULT QueryDeviceDrivers(DiagDeviceNode* node, IDxDiagContainer* driversContainer);

    // Clean-up: each frees what hangs from one member; a vector is left empty with its storage
    // released, a null record pointer is passed over.
    static void FreeSystemDevices(std::vector<DiagSystemDevice*>& devices);
    static void FreeDirectXFiles(DiagDirectXFiles* files);
    static void FreeDisplayDevices(std::vector<DiagDisplayDevice*>& devices);
    static void FreeInputInfo(DiagInputInfo* info);
    static void FreeDeviceTree(std::vector<DiagDeviceNode*>& nodes);
    static void FreeDriverList(std::vector<DiagFileRecord*>& files);
    static void FreeMusicInfo(DiagMusicInfo* info);
    static void FreeNetworkInfo(DiagNetworkInfo* info);
    static void FreeSoundDevices(std::vector<DiagSoundDevice*>& devices);
    static void FreeCaptureDevices(std::vector<DiagCaptureDevice*>& devices);
    static void FreeShowFilters(DiagShowFilters* filters);
    static void FreeLogicalDisks(std::vector<DiagLogicalDisk*>& disks);
};
