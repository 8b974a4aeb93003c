// The system-information and system-devices sections and the shared driver-file records.
#include <cstdio>

#include "sweep.h"

namespace {

std::vector<Field<DiagSystemInfo>> SystemFields() {
    return DiagSystemInfoFields();
}

// Read order for driver files, which puts szPath before szName. It is kept apart from
// DiagFileRecordFields, whose order DeclaredInOrder checks against memory. HoldsFirst depends on
// the order in which the reader fetches properties, so the sweeps over driver files need this
// list.
std::vector<Field<DiagFileRecord>> FileReadOrder() {
    return MovedAfter(DiagFileRecordFields(), u"szPath", {u"szName"});
}

// The property name of word `word` (0..3) of extended function entry `entry`.
std::u16string CpuWordName(int entry, int word) {
    static const char* kSuffixes[4] = {"0_31", "32_63", "64_95", "96_127"};
    char hex[8];
    // The entry number is offset by 9 and printed as two lowercase hex digits: entry 0 gives "09",
    // entry 6 gives "0f" and entry 7 gives "10", so the last one completes the name part
    // 0x80000010.
    std::snprintf(hex, sizeof hex, "%02x", entry + 9);
    return Utf8ToWide(std::string("ExtendedCPUFunctionBitmasks_0x800000") + hex + "_bits" +
                      kSuffixes[word]);
}

// Gives each word its own nonzero value, such as 0x402 for entry 3, word 2. A swapped entry or
// word therefore shows up as a mismatch, and a zero in the record means that the word was not
// read.
void FillCpuWords(DxDiagNode& section) {
    for (int entry = 0; entry < kExtendedCpuFunctionCount; ++entry) {
        for (int word = 0; word < 4; ++word) {
            section.SetUInt(CpuWordName(entry, word), 0x100u * (entry + 1) + word);
        }
    }
}

// Lets the tests loop over the four separately named members by index; `word` must be 0..3, as in
// CpuWordName.
DWORD CpuWord(const DiagSystemInfo& info, int entry, int word) {
    const DiagCpuFunctionBitmasks& e = info.extendedCpuFunctionBitmasks[entry];
    const DWORD words[4] = {e.bits0_31, e.bits32_63, e.bits64_95, e.bits96_127};
    return words[word];
}

void AddDrivers(DxDiagNode& owner, int count) {
    AddItems(owner.AddChild(u"Drivers"), FileReadOrder(), count);
}

// Checks memory layout against the field lists as declared, so the driver-file list is used here
// without the reordering of FileReadOrder.
TEST(SystemRecords, FieldsStandInDeclaredOrder) {
    EXPECT_TRUE(DeclaredInOrder(DiagSystemInfoFields()));
    EXPECT_TRUE(DeclaredInOrder(DiagSystemDeviceFields()));
    EXPECT_TRUE(DeclaredInOrder(DiagFileRecordFields()));
}

TEST_F(DiagTest, SystemInfoReadsEveryFieldAndCpuWord) {
    DxDiagNode& section = NodeAt(root(), u"DxDiag_SystemInfo");
    FillNode(section, SystemFields(), 1);
    FillCpuWords(section);
    InitInfo();
    ASSERT_EQ(info->QuerySystemInfo(&info->systemInfo), S_OK);
    EXPECT_TRUE(HoldsAll(*info->systemInfo, SystemFields(), 1));
    for (int entry = 0; entry < kExtendedCpuFunctionCount; ++entry) {
        for (int word = 0; word < 4; ++word) {
            EXPECT_EQ(CpuWord(*info->systemInfo, entry, word), 0x100u * (entry + 1) + word);
        }
    }
}

// Spells the two names out instead of calling CpuWordName, so that a mistake shared by the helper
// and the reader cannot hide. Entry 6 is 6 + 9 = 15, hex 0f, and entry 7 is 16, hex 10.
TEST_F(DiagTest, CpuEntriesSixAndSevenUseHexNames) {
    DxDiagNode& section = NodeAt(root(), u"DxDiag_SystemInfo");
    FillNode(section, SystemFields(), 1);
    FillCpuWords(section);
    // These values differ from the 0x701 and 0x803 that FillCpuWords gives the same words, so a
    // match proves that the literal names were read.
    section.SetUInt(u"ExtendedCPUFunctionBitmasks_0x8000000f_bits32_63", 0xF00F);
    section.SetUInt(u"ExtendedCPUFunctionBitmasks_0x80000010_bits96_127", 0x1010);
    InitInfo();
    ASSERT_EQ(info->QuerySystemInfo(&info->systemInfo), S_OK);
    EXPECT_EQ(info->systemInfo->extendedCpuFunctionBitmasks[6].bits32_63, 0xF00Fu);
    EXPECT_EQ(info->systemInfo->extendedCpuFunctionBitmasks[7].bits96_127, 0x1010u);
}

TEST(SystemSection, StopsAtEachMissingPlainField) {
    // The CPU words are all present in each case, so the removed plain field is what stops the
    // reader. The last callback then finds word 0 of entry 0 still zero, which shows that the
    // words are read after the plain fields.
    SweepRecordSection<DiagSystemInfo>(
        SystemFields(), u"DxDiag_SystemInfo",
        [](DxDiagNode& root) { FillCpuWords(*root.Child(u"DxDiag_SystemInfo")); },
        [](DiagInfo& info) {
            // The query must finish before the pair is built, because it is the call that sets
            // info.systemInfo; the pair copies that pointer.
            const HRESULT hr = info.QuerySystemInfo(&info.systemInfo);
            return std::pair(hr, info.systemInfo);
        },
        [](const DiagSystemInfo& s) { return s.extendedCpuFunctionBitmasks[0].bits0_31 == 0; });
}

// Words are read entry by entry in ascending order. With word 2 of entry 3 gone, 0x303 (entry 2,
// word 3) and 0x401 (entry 3, word 1) are kept, while the missing word and entry 4 stay zero.
TEST_F(DiagTest, MissingCpuWordEndsSectionKeepingEarlierEntries) {
    DxDiagNode& section = NodeAt(root(), u"DxDiag_SystemInfo");
    FillNode(section, SystemFields(), 1);
    FillCpuWords(section);
    section.Remove(CpuWordName(3, 2));
    InitInfo();
    EXPECT_EQ(info->QuerySystemInfo(&info->systemInfo), E_NOT_FOUND);
    EXPECT_TRUE(HoldsAll(*info->systemInfo, SystemFields(), 1));
    EXPECT_EQ(CpuWord(*info->systemInfo, 2, 3), 0x300u + 3);
    EXPECT_EQ(CpuWord(*info->systemInfo, 3, 1), 0x400u + 1);
    EXPECT_EQ(CpuWord(*info->systemInfo, 3, 2), 0u);
    EXPECT_EQ(CpuWord(*info->systemInfo, 4, 0), 0u);
}

TEST_F(DiagTest, SystemTextsKeepTheirCapacitiesAndLargeMemory) {
    DxDiagNode& section = NodeAt(root(), u"DxDiag_SystemInfo");
    FillNode(section, SystemFields(), 1);
    FillCpuWords(section);
    // Two letters go into a field that keeps one, so the text is cut to "c" and the query still
    // succeeds.
    section.SetText(u"szDirectXVersionLetter", u"cd");
    // The number is supplied as text and equals 2^36, more than 32 bits can hold, so a reader that
    // narrowed it would fail the comparison below.
    section.SetText(u"ullPhysicalMemory", u"68719476736");
    InitInfo();
    ASSERT_EQ(info->QuerySystemInfo(&info->systemInfo), S_OK);
    EXPECT_STREQ(info->systemInfo->szDirectXVersionLetter, "c");
    EXPECT_EQ(info->systemInfo->ullPhysicalMemory, 68719476736ull);
}

TEST(SystemDevicesSection, StopsAtEachMissingDeviceField) {
    // Each device gets a driver list because a device without one ends the section with
    // E_NOT_FOUND, which would spoil the complete case of the sweep.
    SweepListSection<DiagSystemDevice>(
        DiagSystemDeviceFields(), u"DxDiag_SystemDevices",
        [](DxDiagNode& device) { AddDrivers(device, 1); },
        [](DiagInfo& info) {
            const HRESULT hr = info.QuerySystemDevices(&info.systemDevices);
            return std::pair(hr, &info.systemDevices);
        });
}

TEST(SystemDevicesSection, StopsAtEachMissingDriverFileField) {
    // The second device's only driver file lacks one property: the device keeps its texts and
    // the partly filled driver record, and the third device is not read.
    const auto fileFields = FileReadOrder();
    for (std::size_t missing = 0; missing < fileFields.size(); ++missing) {
        SCOPED_TRACE(WideToUtf8(fileFields[missing].name));
        LocalReport report;
        DxDiagNode& list = NodeAt(*report.tree, u"DxDiag_SystemDevices");
        AddItems(list, DiagSystemDeviceFields(), 3);
        // Two drivers per device serve both checks: the first device proves that a whole list is
        // read, and the second that reading stops inside a list, leaving one record instead of
        // two.
        for (const auto& device : list.Children())
            AddDrivers(*device, 2);
        list.Children()[1]->Child(u"Drivers")->Children()[0]->Remove(fileFields[missing].name);
        report.Init();
        EXPECT_EQ(report.info.QuerySystemDevices(&report.info.systemDevices), E_NOT_FOUND);
        const auto& devices = report.info.systemDevices;
        // The size checks are assertions, since the lines after them index into the vectors and
        // must not run on a shorter one.
        ASSERT_EQ(devices.size(), 2u);
        ASSERT_EQ(devices[0]->drivers.size(), 2u);
        EXPECT_TRUE(HoldsAll(*devices[0]->drivers[1], fileFields, 2));
        // The device's own fields are complete although its driver failed, because they are read
        // before the nested list is opened.
        EXPECT_TRUE(HoldsAll(*devices[1], DiagSystemDeviceFields(), 2));
        ASSERT_EQ(devices[1]->drivers.size(), 1u);
        EXPECT_TRUE(HoldsFirst(*devices[1]->drivers[0], fileFields, 1, missing));
        EXPECT_EQ(DxDiagContainerCount(), 1);
    }
}

// The section node exists but has no items, which counts as success with an empty vector.
TEST_F(DiagTest, NoSystemDevicesIsSuccess) {
    NodeAt(root(), u"DxDiag_SystemDevices");
    InitInfo();
    EXPECT_EQ(info->QuerySystemDevices(&info->systemDevices), S_OK);
    EXPECT_TRUE(info->systemDevices.empty());
}

// The first device has no Drivers node at all. That fails the query after the device's own fields
// are stored, and the second device, though complete, is not read.
TEST_F(DiagTest, DeviceWithoutDriversEndsSection) {
    DxDiagNode& list = NodeAt(root(), u"DxDiag_SystemDevices");
    AddItems(list, DiagSystemDeviceFields(), 2);
    AddDrivers(*list.Children()[1], 1);
    InitInfo();
    EXPECT_EQ(info->QuerySystemDevices(&info->systemDevices), E_NOT_FOUND);
    ASSERT_EQ(info->systemDevices.size(), 1u);
    EXPECT_TRUE(HoldsAll(*info->systemDevices[0], DiagSystemDeviceFields(), 1));
}

// Counterpart of the previous test: a Drivers node that is present but empty is no error, so the
// first device ends up with no drivers and reading goes on to the second.
TEST_F(DiagTest, EmptyDriversListMovesOnToNextDevice) {
    DxDiagNode& list = NodeAt(root(), u"DxDiag_SystemDevices");
    AddItems(list, DiagSystemDeviceFields(), 2);
    list.Children()[0]->AddChild(u"Drivers");
    AddDrivers(*list.Children()[1], 1);
    InitInfo();
    EXPECT_EQ(info->QuerySystemDevices(&info->systemDevices), S_OK);
    ASSERT_EQ(info->systemDevices.size(), 2u);
    EXPECT_TRUE(info->systemDevices[0]->drivers.empty());
    ASSERT_EQ(info->systemDevices[1]->drivers.size(), 1u);
    EXPECT_TRUE(HoldsAll(*info->systemDevices[1]->drivers[0], FileReadOrder(), 1));
}

// Pins the order path, then name: the path is already stored when the missing name stops the
// reader, and szVersion, though present in the node, stays empty.
TEST_F(DiagTest, FileWithPathButNoNameKeepsPathAndEndsSection) {
    DxDiagNode& list = NodeAt(root(), u"DxDiag_SystemDevices");
    AddItems(list, DiagSystemDeviceFields(), 2);
    AddDrivers(*list.Children()[0], 1);
    AddDrivers(*list.Children()[1], 1);
    list.Children()[0]->Child(u"Drivers")->Children()[0]->Remove(u"szName");
    InitInfo();
    EXPECT_EQ(info->QuerySystemDevices(&info->systemDevices), E_NOT_FOUND);
    ASSERT_EQ(info->systemDevices.size(), 1u);
    const DiagFileRecord& file = *info->systemDevices[0]->drivers.at(0);
    EXPECT_STREQ(file.szPath, TextValue(u"szPath", 1).c_str());
    EXPECT_STREQ(file.szName, "");
    EXPECT_STREQ(file.szVersion, "");
}

}  // namespace
