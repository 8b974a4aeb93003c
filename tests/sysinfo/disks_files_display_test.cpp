// The logical-disks, DirectX-files and display-devices sections.
#include "sweep.h"

namespace {

// The order in which a driver file is read, which differs from the order of the record's members:
// "szName" comes after "szPath". Checks that stop at a missing field need the reading order, or
// they would expect the wrong fields to be filled.
std::vector<Field<DiagFileRecord>> FileReadOrder() {
    return MovedAfter(DiagFileRecordFields(), u"szPath", {u"szName"});
}
// The DirectX-files section reads the same record but never asks for a path, so its field list has
// none.
std::vector<Field<DiagFileRecord>> DirectXFileFields() {
    return Without(DiagFileRecordFields(), u"szPath");
}
// Here the device identifier and the signing date are read after "bDriverSignedValid", away from
// their declared places.
std::vector<Field<DiagDisplayDevice>> DisplayReadOrder() {
    return MovedAfter(DiagDisplayDeviceFields(), u"bDriverSignedValid",
                      {u"szDeviceIdentifier", u"szDriverSignDate"});
}

// The field tables must follow the members of the records, because the reading orders above are
// made from them by moving or leaving out entries.
TEST(DiskFileDisplayRecords, FieldsStandInDeclaredOrder) {
    EXPECT_TRUE(DeclaredInOrder(DiagLogicalDiskFields()));
    EXPECT_TRUE(DeclaredInOrder(DiagDirectXFilesFields()));
    EXPECT_TRUE(DeclaredInOrder(DiagDisplayDeviceFields()));
    EXPECT_TRUE(DeclaredInOrder(DiagDeinterlaceCapsFields()));
    EXPECT_EQ(DiagDisplayDeviceFields().size(), 72u);
    // The file list is the first member of its record.
    DiagDirectXFiles files;
    // Equal addresses mean that the list lies at offset zero of the record.
    EXPECT_EQ(static_cast<const void*>(&files.files), static_cast<const void*>(&files));
}

TEST(LogicalDisksSection, StopsAtEachMissingDiskField) {
    SweepListSection<DiagLogicalDisk>(
        DiagLogicalDiskFields(), u"DxDiag_LogicalDisks",
        [](DxDiagNode& disk) { AddItems(disk.AddChild(u"Drivers"), FileReadOrder(), 1); },
        [](DiagInfo& info) {
            const HRESULT hr = info.QueryLogicalDisks(&info.logicalDisks);
            return std::pair(hr, &info.logicalDisks);
        });
}

TEST_F(DiagTest, DiskDriversAreReadWithTheirPaths) {
    DxDiagNode& disk = NodeAt(root(), u"DxDiag_LogicalDisks").AddIndexedChild();
    FillNode(disk, DiagLogicalDiskFields(), 1);
    AddItems(disk.AddChild(u"Drivers"), FileReadOrder(), 2);
    // This overwrites the letter that `FillNode` stored, so it has to come after it. Of the 70
    // characters 63 are kept, beside the terminator.
    disk.SetText(u"szDriveLetter", std::u16string(70, u'd'));
    InitInfo();
    ASSERT_EQ(info->QueryLogicalDisks(&info->logicalDisks), S_OK);
    ASSERT_EQ(info->logicalDisks.size(), 1u);
    EXPECT_EQ(std::string(info->logicalDisks[0]->szDriveLetter), std::string(63, 'd'));
    ASSERT_EQ(info->logicalDisks[0]->drivers.size(), 2u);
    // The second driver is compared with the list that includes "szPath", which shows that paths
    // are read in this section.
    EXPECT_TRUE(HoldsAll(*info->logicalDisks[0]->drivers[1], FileReadOrder(), 2));
}

TEST_F(DiagTest, NoDisksIsSuccessAndDiskWithoutDriversEndsSection) {
    // Asking for the node is enough to create an empty section, and an empty section is a success,
    // unlike a missing one.
    DxDiagNode& list = NodeAt(root(), u"DxDiag_LogicalDisks");
    InitInfo();
    EXPECT_EQ(info->QueryLogicalDisks(&info->logicalDisks), S_OK);
    EXPECT_TRUE(info->logicalDisks.empty());
    // The disks are added after `Init`, and the next query sees them because the provider serves
    // the live tree.
    AddItems(list, DiagLogicalDiskFields(), 2);
    EXPECT_EQ(info->QueryLogicalDisks(&info->logicalDisks), E_NOT_FOUND);
    // The first disk has all its own fields but no "Drivers" child. Its record is kept complete,
    // and the second disk is never started.
    ASSERT_EQ(info->logicalDisks.size(), 1u);
    EXPECT_TRUE(HoldsAll(*info->logicalDisks[0], DiagLogicalDiskFields(), 1));
}

// The notes are properties of the section node itself and the files are its children, so a count
// of zero gives a section with notes alone.
void AddDirectXFiles(DxDiagNode& root, int count) {
    DxDiagNode& section = NodeAt(root, u"DxDiag_DirectXFiles");
    FillNode(section, DiagDirectXFilesFields(), 1);
    AddItems(section, DirectXFileFields(), count);
}

TEST_F(DiagTest, DirectXFilesReadNotesThenFilesWithoutPaths) {
    AddDirectXFiles(root(), 2);
    // A path offered by the provider is not read in this section.
    NodeAt(root(), u"DxDiag_DirectXFiles.0").SetText(u"szPath", u"/somewhere");
    InitInfo();
    ASSERT_EQ(info->QueryDirectXFiles(&info->directXFiles), S_OK);
    EXPECT_TRUE(HoldsAll(*info->directXFiles, DiagDirectXFilesFields(), 1));
    ASSERT_EQ(info->directXFiles->files.size(), 2u);
    EXPECT_TRUE(HoldsAll(*info->directXFiles->files[0], DirectXFileFields(), 1));
    // The path set in the tree above must not appear in the record.
    EXPECT_STREQ(info->directXFiles->files[0]->szPath, "");
}

TEST_F(DiagTest, DirectXFilesWithNotesOnlyAndLongNotes) {
    AddDirectXFiles(root(), 0);
    NodeAt(root(), u"DxDiag_DirectXFiles")
        .SetText(u"szDXFileNotesEnglish", std::u16string(3500, u'n'));
    InitInfo();
    ASSERT_EQ(info->QueryDirectXFiles(&info->directXFiles), S_OK);
    EXPECT_TRUE(info->directXFiles->files.empty());
    // Of the 3500 characters 2999 are kept, beside the terminator.
    EXPECT_EQ(std::string(info->directXFiles->szDXFileNotesEnglish), std::string(2999, 'n'));
}

TEST(DirectXFilesSection, StopsAtEachMissingNote) {
    SweepRecordSection<DiagDirectXFiles>(
        DiagDirectXFilesFields(), u"DxDiag_DirectXFiles",
        [](DxDiagNode& root) { AddDirectXFiles(root, 2); },
        [](DiagInfo& info) {
            // The query has its own statement because it replaces the pointer returned next.
            // Inside one expression the old pointer could be read first.
            const HRESULT hr = info.QueryDirectXFiles(&info.directXFiles);
            return std::pair(hr, info.directXFiles);
        },
        [](const DiagDirectXFiles& f) { return f.files.empty(); });
}

// The last function fills the notes, which are read before the files; without them the query would
// end before reaching the first file.
TEST(DirectXFilesSection, StopsAtEachMissingFileField) {
    SweepListSection<DiagFileRecord>(
        DirectXFileFields(), u"DxDiag_DirectXFiles", [](DxDiagNode&) {},
        [](DiagInfo& info) {
            // The record must exist before its file list can be reached, so the query has to run
            // ahead of the next line.
            const HRESULT hr = info.QueryDirectXFiles(&info.directXFiles);
            return std::pair(hr, &info.directXFiles->files);
        },
        [](DxDiagNode& root) {
            FillNode(NodeAt(root, u"DxDiag_DirectXFiles"), DiagDirectXFilesFields(), 1);
        });
}

void AddAdapters(DxDiagNode& root, int count) {
    AddItems(NodeAt(root, u"DxDiag_DisplayDevices"), DisplayReadOrder(), count);
}

TEST(DisplaySection, StopsAtEachMissingAdapterField) {
    SweepListSection<DiagDisplayDevice>(
        DisplayReadOrder(), u"DxDiag_DisplayDevices", [](DxDiagNode&) {},
        [](DiagInfo& info) {
            const HRESULT hr = info.QueryDisplayDevices(&info.displayDevices);
            return std::pair(hr, &info.displayDevices);
        });
}

TEST_F(DiagTest, NoAdapterIsSuccess) {
    // The call is made for its effect: it creates the section without adapters. With no section at
    // all the query would return E_NOT_FOUND.
    NodeAt(root(), u"DxDiag_DisplayDevices");
    InitInfo();
    EXPECT_EQ(info->QueryDisplayDevices(&info->displayDevices), S_OK);
    EXPECT_TRUE(info->displayDevices.empty());
}

// A fault in the capabilities ends that adapter's capability list and nothing more: the query
// still succeeds and goes on to the next adapter.
TEST_F(DiagTest, DeinterlaceFailuresEndOnlyTheAdaptersCapabilities) {
    AddAdapters(root(), 3);
    // Adapter 0 has no capabilities; adapter 1 has two entries, the second without "szCaps";
    // adapter 2 has one that cannot be opened.
    DxDiagNode& adapters = NodeAt(root(), u"DxDiag_DisplayDevices");
    DxDiagNode& caps1 = adapters.Children()[1]->AddChild(u"DXVADeinterlaceCaps");
    AddItems(caps1, DiagDeinterlaceCapsFields(), 2);
    // The entry loses "szCaps" after being filled, so the properties read before it are still
    // there to be found.
    caps1.Children()[1]->Remove(u"szCaps");
    DxDiagNode& caps2 = adapters.Children()[2]->AddChild(u"DXVADeinterlaceCaps");
    AddItems(caps2, DiagDeinterlaceCapsFields(), 1);
    caps2.Children()[0]->faults.opensEmpty = true;
    InitInfo();
    ASSERT_EQ(info->QueryDisplayDevices(&info->displayDevices), S_OK);
    ASSERT_EQ(info->displayDevices.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Items are numbered from 1, so the adapter at index 0 holds the values of item 1.
        EXPECT_TRUE(HoldsAll(*info->displayDevices[i], DisplayReadOrder(), i + 1));
    }
    EXPECT_TRUE(info->displayDevices[0]->deinterlaceCaps.empty());
    const auto& caps = info->displayDevices[1]->deinterlaceCaps;
    ASSERT_EQ(caps.size(), 2u);
    EXPECT_TRUE(HoldsAll(*caps[0], DiagDeinterlaceCapsFields(), 1));
    // The second entry keeps the three fields read before "szCaps".
    EXPECT_TRUE(HoldsFirst(*caps[1], DiagDeinterlaceCapsFields(), 2, 3));
    // The entry's record is appended before its container is opened, so the failed open still
    // leaves one record.
    EXPECT_EQ(info->displayDevices[2]->deinterlaceCaps.size(), 1u);
}

TEST_F(DiagTest, MissingSignDateStopsAfterDeviceIdentifier) {
    AddAdapters(root(), 2);
    DxDiagNode& adapter = *NodeAt(root(), u"DxDiag_DisplayDevices").Children()[0];
    // The adapter is given capabilities so that the empty list checked at the end proves they were
    // not read; without them it would be empty in any case.
    AddItems(adapter.AddChild(u"DXVADeinterlaceCaps"), DiagDeinterlaceCapsFields(), 1);
    adapter.Remove(u"szDriverSignDate");
    InitInfo();
    EXPECT_EQ(info->QueryDisplayDevices(&info->displayDevices), E_NOT_FOUND);
    // Unlike a fault in the capabilities, a missing field of the adapter ends the whole section,
    // so the second adapter has no record.
    ASSERT_EQ(info->displayDevices.size(), 1u);
    const DiagDisplayDevice& d = *info->displayDevices[0];
    // The identifier is read just before the signing date and is kept; the fields checked below it
    // come later and stay at zero or empty.
    EXPECT_STREQ(d.szDeviceIdentifier, TextValue(u"szDeviceIdentifier", 1).c_str());
    EXPECT_EQ(d.dwDDIVersion, 0u);
    EXPECT_STREQ(d.szVendorId, "");
    EXPECT_TRUE(d.deinterlaceCaps.empty());
}

TEST_F(DiagTest, SignedWidthIsRefusedAfterTwelveTexts) {
    AddAdapters(root(), 1);
    // The width is stored as a signed number where the reader expects an unsigned one. It is
    // refused, not converted, although 800 would fit both.
    NodeAt(root(), u"DxDiag_DisplayDevices.0").SetInt(u"dwWidth", 800);
    NodeAt(root(), u"DxDiag_DisplayDevices.0").SetText(u"szDeviceName", std::u16string(150, u'a'));
    InitInfo();
    EXPECT_EQ(info->QueryDisplayDevices(&info->displayDevices), E_INVALIDARG);
    const DiagDisplayDevice& d = *info->displayDevices.at(0);
    // Of the 150 characters 99 are kept, beside the terminator. A text that is too long is cut
    // without ending the section, since the fields after it are still read.
    EXPECT_EQ(std::string(d.szDeviceName), std::string(99, 'a'));
    EXPECT_STREQ(d.szDisplayModeEnglish, TextValue(u"szDisplayModeEnglish", 1).c_str());
    // The refused value leaves the field at zero, while the texts read before it stay in the
    // record.
    EXPECT_EQ(d.dwWidth, 0u);
}

}  // namespace
