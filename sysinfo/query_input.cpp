// The input section: the DirectInput record, its devices and its three device trees.
#include <string_view>

#include "sysinfo/diag_frame.h"

using diag_frame::PropertyReads;

namespace {

// Read order differs from the record: the joystick id comes after the vendor and product ids.
HRESULT ReadInputDevice(DiagInputDevice& d, IDxDiagContainer* child) {
    // Serves the flat device list. The three trees use ReadNodeFields instead, because their
    // entries are of another type and can have children.
    return PropertyReads(child)
        .Text(u"szInstanceName", d.szInstanceName)
        .Bool(u"bAttached", d.bAttached)
        .UInt(u"dwVendorID", d.dwVendorID)
        .UInt(u"dwProductID", d.dwProductID)
        .UInt(u"dwJoystickID", d.dwJoystickID)
        .UInt(u"dwDevType", d.dwDevType)
        .Text(u"szFFDriverName", d.szFFDriverName)
        .Text(u"szFFDriverDateEnglish", d.szFFDriverDateEnglish)
        .Text(u"szFFDriverVersion", d.szFFDriverVersion)
        .Int(u"lFFDriverSize", d.lFFDriverSize)
        .Result();
}

// Reads a node's own properties and nothing below it. QueryDeviceTree calls it for top nodes and
// nested nodes alike, before it looks at any child.
HRESULT ReadNodeFields(DiagDeviceNode& n, IDxDiagContainer* container) {
    return PropertyReads(container)
        .UInt(u"dwVendorID", n.dwVendorID)
        .UInt(u"dwProductID", n.dwProductID)
        .Text(u"szDescription", n.szDescription)
        .Text(u"szLocation", n.szLocation)
        .Text(u"szMatchingDeviceId", n.szMatchingDeviceId)
        .Text(u"szUpperFilters", n.szUpperFilters)
        .Text(u"szService", n.szService)
        .Text(u"szLowerFilters", n.szLowerFilters)
        .Text(u"szOEMData", n.szOEMData)
        .Text(u"szFlags1", n.szFlags1)
        .Text(u"szFlags2", n.szFlags2)
        .Result();
}

// A node's child named exactly this (case-sensitive) holds driver files; any other is a node.
constexpr std::u16string_view kDriversName = u"Drivers";

}  // namespace

// Fills one record in a fixed order: section properties, flat device list, gameport tree, USB
// tree, PS/2 tree. The first failure that reaches this method ends the work, and the record stays
// in *info with what was gathered so far. *info must be initialized on entry, as its old value is
// freed.
HRESULT DiagInfo::QueryInputInfo(DiagInputInfo** info) {
    if (!IsInitialized()) return E_INVALIDARG;
    // Made before the old record is freed, so the caller still has the old one if the allocation
    // throws.
    auto* record = new DiagInputInfo();
    FreeInputInfo(*info);
    *info = record;

    {
        // Scoped to this block, so the section is released before the lists start. They are found
        // from rootContainer by dotted path and do not need it.
        ComPtr<IDxDiagContainer> section;
        if (FAILED(
                diag_frame::OpenRecordContainer(rootContainer, u"DxDiag_DirectInput", section))) {
            return E_FAIL;
        }
        const HRESULT hr = PropertyReads(section.Get())
                               .Bool(u"bPollFlags", record->bPollFlags)
                               .Text(u"szInputNotesLocalized", record->szInputNotesLocalized)
                               .Text(u"szInputNotesEnglish", record->szInputNotesEnglish)
                               .Text(u"szRegHelpText", record->szRegHelpText)
                               .Result();
        if (FAILED(hr)) return hr;
    }

    // A failure inside one tree is that tree's own affair: the top node keeps what was read and
    // the list goes on with the next top node.
    auto readTopNode = [this](DiagDeviceNode& node, IDxDiagContainer* child) {
        QueryDeviceTree(&node, child);
        return S_OK;
    };
    HRESULT hr =
        diag_frame::ReadList(rootContainer, u"DxDiag_DirectInput.DxDiag_DirectInputDevices",
                             record->devices, ReadInputDevice);
    if (SUCCEEDED(hr)) {
        hr = diag_frame::ReadList(rootContainer, u"DxDiag_DirectInput.DxDiag_DirectInputGameports",
                                  record->gameportTree, readTopNode);
    }
    // readTopNode reports S_OK whatever happens inside a tree, so a failure here comes from the
    // list reading around it. A broken node below a gameport does not keep the USB tree from being
    // read.
    if (SUCCEEDED(hr)) {
        hr = diag_frame::ReadList(rootContainer, u"DxDiag_DirectInput.DxDiag_DirectInputUSBRoot",
                                  record->usbRootTree, readTopNode);
    }
    if (SUCCEEDED(hr)) {
        hr = diag_frame::ReadList(rootContainer, u"DxDiag_DirectInput.DxDiag_DirectInputPS2Devices",
                                  record->ps2Tree, readTopNode);
    }
    return hr;
}

// Reads the node first, then its children in index order, going down into each child before the
// next. A failure climbs through every level of the recursion and skips the remaining siblings: if
// the second of three children fails, the third is not visited. What was already attached stays in
// the tree, and for the input section the error ends at readTopNode.
HRESULT DiagInfo::QueryDeviceTree(DiagDeviceNode* node, IDxDiagContainer* container) {
    HRESULT hr = ReadNodeFields(*node, container);
    if (FAILED(hr)) return hr;
    DWORD count = 0;
    hr = container->GetNumberOfChildContainers(&count);
    if (FAILED(hr)) return hr;
    for (DWORD index = 0; index < count; ++index) {
        WCHAR name[diag_frame::kNameChars] = {};
        // The name is fetched separately, not just the container, because it decides below how the
        // child is read.
        hr = diag_frame::NameChild(container, index, name);
        if (FAILED(hr)) return hr;
        ComPtr<IDxDiagContainer> child;
        hr = diag_frame::OpenChild(container, name, child);
        if (FAILED(hr)) return hr;
        if (kDriversName == name) {
            // The files go into this node's own driver list; the "Drivers" container does not
            // become a node.
            hr = QueryDeviceDrivers(node, child.Get());
        } else {
            // The child is attached before it is read, so a failure further down leaves it in the
            // tree, partly filled, and not orphaned.
            DiagDeviceNode* childNode = diag_frame::AppendNewRecord(node->children);
            hr = QueryDeviceTree(childNode, child.Get());
        }
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}

// Children are taken by index alone, since each one is a driver file whatever its name. The first
// failure ends the loop and goes back through QueryDeviceTree.
HRESULT DiagInfo::QueryDeviceDrivers(DiagDeviceNode* node, IDxDiagContainer* driversContainer) {
    DWORD count = 0;
    HRESULT hr = driversContainer->GetNumberOfChildContainers(&count);
    if (FAILED(hr)) return hr;
    for (DWORD index = 0; index < count; ++index) {
        // Unlike the other lists, the record is made only once its container is open.
        ComPtr<IDxDiagContainer> child;
        hr = diag_frame::OpenIndexedChild(driversContainer, index, child);
        if (FAILED(hr)) return hr;
        // A child that cannot be opened therefore leaves no blank record behind, but one that
        // opens and then fails to read does stay in the list.
        DiagFileRecord* file = diag_frame::AppendNewRecord(node->drivers);
        hr = QueryFileRecord(file, child.Get());
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}
