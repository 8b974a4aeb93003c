// Freeing the record tree. Records with vectors free only their vectors' storage when deleted,
// so each clean-up member frees the elements first.
#include "sysinfo/diag_info.h"

namespace {

// Deletes every record of a vector of plain records and releases its storage.
template <class Record>
void FreePlainRecords(std::vector<Record*>& records) {
    for (Record* record : records)
        delete record;
    std::vector<Record*>().swap(records);
}

}  // namespace

void DiagInfo::FreeDriverList(std::vector<DiagFileRecord*>& files) {
    FreePlainRecords(files);
}

void DiagInfo::FreeSystemDevices(std::vector<DiagSystemDevice*>& devices) {
    for (DiagSystemDevice* device : devices) {
        FreeDriverList(device->drivers);
        delete device;
    }
    std::vector<DiagSystemDevice*>().swap(devices);
}

void DiagInfo::FreeLogicalDisks(std::vector<DiagLogicalDisk*>& disks) {
    for (DiagLogicalDisk* disk : disks) {
        FreeDriverList(disk->drivers);
        delete disk;
    }
    std::vector<DiagLogicalDisk*>().swap(disks);
}

void DiagInfo::FreeDirectXFiles(DiagDirectXFiles* files) {
    if (!files) return;
    FreePlainRecords(files->files);
    delete files;
}

void DiagInfo::FreeDisplayDevices(std::vector<DiagDisplayDevice*>& devices) {
    for (DiagDisplayDevice* device : devices) {
        FreePlainRecords(device->deinterlaceCaps);
        delete device;
    }
    std::vector<DiagDisplayDevice*>().swap(devices);
}

void DiagInfo::FreeDeviceTree(std::vector<DiagDeviceNode*>& nodes) {
    // Depth first: a node's descendants go before its drivers, its drivers before the node.
    for (DiagDeviceNode* node : nodes) {
        if (!node->children.empty()) FreeDeviceTree(node->children);
        FreeDriverList(node->drivers);
        delete node;
    }
    std::vector<DiagDeviceNode*>().swap(nodes);
}

void DiagInfo::FreeInputInfo(DiagInputInfo* info) {
    if (!info) return;
    FreePlainRecords(info->devices);
    FreeDeviceTree(info->gameportTree);
    FreeDeviceTree(info->usbRootTree);
    FreeDeviceTree(info->ps2Tree);
    delete info;
}

void DiagInfo::FreeMusicInfo(DiagMusicInfo* info) {
    if (!info) return;
    FreePlainRecords(info->ports);
    delete info;
}

void DiagInfo::FreeNetworkInfo(DiagNetworkInfo* info) {
    if (!info) return;
    FreePlainRecords(info->apps);
    FreePlainRecords(info->serviceProviders);
    FreePlainRecords(info->adapters);
    FreePlainRecords(info->voiceCodecs);
    delete info;
}

void DiagInfo::FreeSoundDevices(std::vector<DiagSoundDevice*>& devices) {
    FreePlainRecords(devices);
}

void DiagInfo::FreeCaptureDevices(std::vector<DiagCaptureDevice*>& devices) {
    FreePlainRecords(devices);
}

void DiagInfo::FreeShowFilters(DiagShowFilters* filters) {
    if (!filters) return;
    FreePlainRecords(filters->filters);
    delete filters;
}
