// The sound, capture and music sections.
#include "sweep.h"

namespace {

// Dotted paths from the root to each list's container. Playback and capture share a parent, so one
// can exist without the other.
constexpr std::u16string_view kPlayback = u"DxDiag_DirectSound.DxDiag_SoundDevices";
constexpr std::u16string_view kCapture = u"DxDiag_DirectSound.DxDiag_SoundCaptureDevices";
constexpr std::u16string_view kPorts = u"DxDiag_DirectMusic.DxDiag_DirectMusicPorts";

// The other tests here rely on this order, since a stop at a given field is checked as a prefix of
// the table.
TEST(SoundMusicRecords, FieldsStandInDeclaredOrder) {
    EXPECT_TRUE(DeclaredInOrder(DiagSoundDeviceFields()));
    EXPECT_TRUE(DeclaredInOrder(DiagCaptureDeviceFields()));
    EXPECT_TRUE(DeclaredInOrder(DiagMusicInfoFields()));
    EXPECT_TRUE(DeclaredInOrder(DiagMusicPortFields()));
}

// One capture device is put in the tree, so an empty capture list after a failure proves that
// reading stopped early.
TEST(SoundSection, StopsAtEachMissingPlaybackFieldWithoutReadingCapture) {
    SweepListSection<DiagSoundDevice>(
        DiagSoundDeviceFields(), kPlayback, [](DxDiagNode&) {},
        [](DiagInfo& info) {
            const HRESULT hr = info.QuerySoundDevices(&info.soundDevices, &info.captureDevices);
            // Capture devices are read only after a complete playback list.
            EXPECT_EQ(info.captureDevices.size(), SUCCEEDED(hr) ? 1u : 0u);
            return std::pair(hr, &info.soundDevices);
        },
        [](DxDiagNode& root) { AddItems(NodeAt(root, kCapture), DiagCaptureDeviceFields(), 1); });
}

// A complete playback device lets the query reach the capture list. It must still be there after
// every capture failure.
TEST(SoundSection, StopsAtEachMissingCaptureField) {
    SweepListSection<DiagCaptureDevice>(
        DiagCaptureDeviceFields(), kCapture, [](DxDiagNode&) {},
        [](DiagInfo& info) {
            const HRESULT hr = info.QuerySoundDevices(&info.soundDevices, &info.captureDevices);
            EXPECT_EQ(info.soundDevices.size(), 1u);
            return std::pair(hr, &info.captureDevices);
        },
        [](DxDiagNode& root) { AddItems(NodeAt(root, kPlayback), DiagSoundDeviceFields(), 1); });
}

TEST_F(DiagTest, NoPlaybackAndOneCaptureDevice) {
    // Creates the playback container without items. An empty list counts as success, while a
    // container that doesn't exist ends the query, as the next test shows.
    NodeAt(root(), kPlayback);
    AddItems(NodeAt(root(), kCapture), DiagCaptureDeviceFields(), 1);
    InitInfo();
    EXPECT_EQ(info->QuerySoundDevices(&info->soundDevices, &info->captureDevices), S_OK);
    EXPECT_TRUE(info->soundDevices.empty());
    ASSERT_EQ(info->captureDevices.size(), 1u);
    EXPECT_TRUE(HoldsAll(*info->captureDevices[0], DiagCaptureDeviceFields(), 1));
}

// Adding the capture list also creates the shared parent, so E_NOT_FOUND stems from the playback
// container alone.
TEST_F(DiagTest, MissingPlaybackListSkipsCapture) {
    AddItems(NodeAt(root(), kCapture), DiagCaptureDeviceFields(), 1);
    InitInfo();
    EXPECT_EQ(info->QuerySoundDevices(&info->soundDevices, &info->captureDevices), E_NOT_FOUND);
    EXPECT_TRUE(info->captureDevices.empty());
}

// Overlong text isn't an error: 300 characters are cut to 260 and reading goes on. A value of the
// wrong type is one, and it ends the query.
TEST_F(DiagTest, SignedFormatsFailsAndLongDriverPathIsCut) {
    AddItems(NodeAt(root(), kPlayback), DiagSoundDeviceFields(), 1);
    AddItems(NodeAt(root(), kCapture), DiagCaptureDeviceFields(), 2);
    NodeAt(root(), kPlayback).Children()[0]->SetText(u"szDriverPath", std::u16string(300, u'p'));
    // The table lists dwFormats as unsigned, so a signed value of 1 is refused even though the
    // number itself would fit.
    NodeAt(root(), kCapture).Children()[1]->SetInt(u"dwFormats", 1);
    InitInfo();
    EXPECT_EQ(info->QuerySoundDevices(&info->soundDevices, &info->captureDevices), E_INVALIDARG);
    EXPECT_EQ(std::string(info->soundDevices.at(0)->szDriverPath), std::string(260, 'p'));
    ASSERT_EQ(info->captureDevices.size(), 2u);
    EXPECT_TRUE(HoldsAll(*info->captureDevices[0], DiagCaptureDeviceFields(), 1));
    // dwFormats is the last of 17 fields, so the failing second device stays in the list with its
    // first 16 filled.
    EXPECT_TRUE(HoldsFirst(*info->captureDevices[1], DiagCaptureDeviceFields(), 2, 16));
}

// The port gives the final check its force: without one in the tree, ports would be empty whatever
// the query did.
TEST(MusicSection, StopsAtEachMissingRecordField) {
    SweepRecordSection<DiagMusicInfo>(
        DiagMusicInfoFields(), u"DxDiag_DirectMusic",
        [](DxDiagNode& root) { AddItems(NodeAt(root, kPorts), DiagMusicPortFields(), 1); },
        [](DiagInfo& info) {
            const HRESULT hr = info.QueryMusicInfo(&info.musicInfo);
            return std::pair(hr, info.musicInfo);
        },
        [](const DiagMusicInfo& m) { return m.ports.empty(); });
}

// The music node is filled as well, because its fields are read before the ports. They must
// survive each port failure.
TEST(MusicSection, StopsAtEachMissingPortField) {
    SweepListSection<DiagMusicPort>(
        DiagMusicPortFields(), kPorts, [](DxDiagNode&) {},
        [](DiagInfo& info) {
            const HRESULT hr = info.QueryMusicInfo(&info.musicInfo);
            EXPECT_TRUE(HoldsAll(*info.musicInfo, DiagMusicInfoFields(), 1));
            return std::pair(hr, &info.musicInfo->ports);
        },
        [](DxDiagNode& root) {
            FillNode(NodeAt(root, u"DxDiag_DirectMusic"), DiagMusicInfoFields(), 1);
        });
}

// The port exists, but its parent can't be opened. The query reports E_FAIL rather than the node's
// own E_NOT_FOUND, and still leaves a record, with zero fields read.
TEST_F(DiagTest, NoMusicContainerLeavesEmptyRecord) {
    AddItems(NodeAt(root(), kPorts), DiagMusicPortFields(), 1);
    NodeAt(root(), u"DxDiag_DirectMusic").faults.open = E_NOT_FOUND;
    InitInfo();
    EXPECT_EQ(info->QueryMusicInfo(&info->musicInfo), E_FAIL);
    ASSERT_NE(info->musicInfo, nullptr);
    EXPECT_TRUE(HoldsFirst(*info->musicInfo, DiagMusicInfoFields(), 1, 0));
    EXPECT_TRUE(info->musicInfo->ports.empty());
}

// Here the missing ports container does surface as E_NOT_FOUND, and the record read before it is
// kept in full.
TEST_F(DiagTest, MusicWithoutPortsContainerKeepsRecord) {
    FillNode(NodeAt(root(), u"DxDiag_DirectMusic"), DiagMusicInfoFields(), 1);
    InitInfo();
    EXPECT_EQ(info->QueryMusicInfo(&info->musicInfo), E_NOT_FOUND);
    EXPECT_TRUE(HoldsAll(*info->musicInfo, DiagMusicInfoFields(), 1));
    EXPECT_TRUE(info->musicInfo->ports.empty());
}

}  // namespace
