// DiagInfo's life cycle: construction, Init, QueryAll's section order, the list and record
// frames, and the destructor.
#include <thread>

#include "diag_test.h"

namespace {

// The first object is destroyed without ever having seen `Init`; the second shows the state that
// construction alone leaves.
TEST_F(DiagTest, NeverInitialisedObjectTouchesNothing) {
    info.reset();
    EXPECT_EQ(CoGetInitializeDepth(), 0);  // no CoUninitialize was called
    info = std::make_unique<DiagInfo>();
    EXPECT_EQ(info->provider, nullptr);
    EXPECT_EQ(info->rootContainer, nullptr);
    EXPECT_EQ(info->comInitialized, 0);
}

TEST_F(DiagTest, QueryAllBeforeInitReadsNothing) {
    // Without a root container the queries refuse before making a record, so the pointers stay
    // null. A section missing after `Init` is different: it leaves an empty record.
    EXPECT_EQ(info->QueryAll(), E_INVALIDARG);
    EXPECT_EQ(info->QuerySystemInfo(&info->systemInfo), E_INVALIDARG);
    EXPECT_EQ(info->QueryMusicInfo(&info->musicInfo), E_INVALIDARG);
    EXPECT_EQ(info->systemInfo, nullptr);
    EXPECT_EQ(info->musicInfo, nullptr);
    EXPECT_TRUE(info->logicalDisks.empty());
}

TEST_F(DiagTest, InitHoldsProviderRootAndComUntilDestroyed) {
    // The fixture's `TearDown` does the second half of this test: it expects one open container
    // while the object lives, and none, with COM at depth zero, once it is destroyed.
    InitInfo();
    EXPECT_NE(info->provider, nullptr);
    EXPECT_NE(info->rootContainer, nullptr);
    EXPECT_EQ(info->comInitialized, 1);
    EXPECT_EQ(CoGetInitializeDepth(), 1);
}

TEST_F(DiagTest, InitPassesSetUpBlock) {
    DXDIAG_INIT_PARAMS seen = {};
    // The outer function makes the provider and the inner one runs when the provider is
    // initialised, where the block can be copied. `seen` is captured by reference, so no provider
    // may be initialised through this registration after the test body ends.
    registration_.emplace(CLSID_DxDiagProvider, [&seen, this](REFIID iid, void** object) {
        return CreateDxDiagTreeProvider(
            [&seen, this](const DXDIAG_INIT_PARAMS& params) {
                seen = params;
                return tree_;
            },
            iid, object);
    });
    // TRUE is passed because `seen` starts zeroed; FALSE could not be told from a value that was
    // never handed on.
    ASSERT_EQ(info->Init(TRUE), S_OK);
    EXPECT_EQ(seen.dwSize, sizeof(DXDIAG_INIT_PARAMS));
    EXPECT_EQ(seen.dwDxDiagHeaderVersion, 111u);
    EXPECT_EQ(seen.bAllowWHQLChecks, TRUE);
    EXPECT_EQ(seen.pReserved, nullptr);
}

// One way for `Init` to fail: the factory put behind the provider's class, and the result `Init`
// must then return.
struct InitFailureCase {
    const char* label;
    ClassFactory factory;
    HRESULT expected;
};

class InitFailureTest : public DiagTest, public ::testing::WithParamInterface<InitFailureCase> {};

TEST_P(InitFailureTest, ReportsFailureAndStaysUnqueryable) {
    registration_.emplace(CLSID_DxDiagProvider, GetParam().factory);
    EXPECT_EQ(info->Init(FALSE), GetParam().expected);
    EXPECT_EQ(info->rootContainer, nullptr);
    // The failed `Init` left no root container, so `QueryAll` refuses as it does before `Init` and
    // makes no records.
    EXPECT_EQ(info->QueryAll(), E_INVALIDARG);
    EXPECT_EQ(info->systemInfo, nullptr);
    EXPECT_TRUE(info->systemDevices.empty());
    EXPECT_EQ(info->comInitialized, 1);  // the destructor still balances COM
}

// The cases fail at successive steps. An empty factory makes creation fail, and that error is
// returned unchanged. A creation that succeeds without an object becomes E_POINTER. A provider
// that gets no tree fails its own initialisation with E_FAIL.
INSTANTIATE_TEST_SUITE_P(Cases, InitFailureTest,
                         ::testing::Values(InitFailureCase{"CreationFailsUnchanged", ClassFactory(),
                                                           REGDB_E_CLASSNOTREG},
                                           InitFailureCase{"CreationGivesNoProvider",
                                                           [](REFIID, void** object) {
                                                               *object = nullptr;
                                                               return S_OK;
                                                           },
                                                           E_POINTER},
                                           InitFailureCase{"InitializeFails",
                                                           [](REFIID iid, void** object) {
                                                               return CreateDxDiagTreeProvider(
                                                                   [](const DXDIAG_INIT_PARAMS&) {
                                                                       return nullptr;
                                                                   },
                                                                   iid, object);
                                                           },
                                                           E_FAIL}),
                         [](const auto& info) { return info.param.label; });

TEST_F(DiagTest, FailedComStartStillInitialisesButLeavesComAlone) {
    // The multithreaded start needs a thread of its own, because the fixture expects the main
    // thread's COM depth to be zero at the end.
    std::thread([this] {
        // Taking this model first makes the COM start inside `Init` fail, since a thread cannot
        // change its model.
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        {
            DiagInfo local;
            // The fixture's member can be set from this thread because the main thread is waiting
            // in `join`.
            registration_.emplace(CLSID_DxDiagProvider, TreeFactory(tree_));
            EXPECT_EQ(local.Init(FALSE), S_OK);
            // Zero records that this object did not start COM, so its destructor must not stop it
            // either.
            EXPECT_EQ(local.comInitialized, 0);
        }
        // The depth is still the test's own start. Had the destructor called `CoUninitialize`, it
        // would be 0 here.
        EXPECT_EQ(CoGetInitializeDepth(), 1);
        CoUninitialize();
    }).join();
}

TEST_F(DiagTest, SecondInitKeepsOneComStartAndOneProvider) {
    InitInfo();
    // The second call succeeds without starting COM again. A root container left over from the
    // first call would show up in the count that `TearDown` checks.
    ASSERT_EQ(info->Init(FALSE), S_OK);
    EXPECT_EQ(CoGetInitializeDepth(), 1);
}

// With only the last section present, every earlier section fails in its own way and QueryAll
// still reaches the end.
TEST_F(DiagTest, MissingSectionsLeaveEmptyRecordsAndQueryAllGoesOn) {
    DxDiagNode& disk = NodeAt(root(), u"DxDiag_LogicalDisks").AddIndexedChild();
    FillNode(disk, DiagLogicalDiskFields(), 1);
    // An empty driver list is needed, because a disk without the "Drivers" child ends the section
    // with an error.
    disk.AddChild(u"Drivers");
    InitInfo();
    ASSERT_EQ(info->QueryAll(), S_OK);
    // Record sections keep an empty record; list sections an empty vector.
    ASSERT_NE(info->systemInfo, nullptr);
    // The record exists although its section does not, and its fields are zero.
    EXPECT_EQ(info->systemInfo->dwOSMajorVersion, 0u);
    ASSERT_NE(info->directXFiles, nullptr);
    EXPECT_TRUE(info->directXFiles->files.empty());
    ASSERT_NE(info->musicInfo, nullptr);
    ASSERT_NE(info->inputInfo, nullptr);
    ASSERT_NE(info->networkInfo, nullptr);
    ASSERT_NE(info->showFilters, nullptr);
    EXPECT_TRUE(info->systemDevices.empty());
    EXPECT_TRUE(info->displayDevices.empty());
    EXPECT_TRUE(info->soundDevices.empty());
    EXPECT_TRUE(info->captureDevices.empty());
    ASSERT_EQ(info->logicalDisks.size(), 1u);
    EXPECT_TRUE(HoldsAll(*info->logicalDisks[0], DiagLogicalDiskFields(), 1));
}

TEST_F(DiagTest, MissingRecordSectionIsFailAndMissingListSectionIsProviderError) {
    InitInfo();
    // The same absence gives two results: a record section turns it into E_FAIL, while a list
    // section passes on the provider's E_NOT_FOUND.
    EXPECT_EQ(info->QueryMusicInfo(&info->musicInfo), E_FAIL);
    EXPECT_EQ(info->QueryDisplayDevices(&info->displayDevices), E_NOT_FOUND);
}

// The list frame: three children, the second lacking a property.
TEST_F(DiagTest, ListStopsAtFirstMissingPropertyKeepingPartialRecord) {
    const auto& fields = DiagFilterRecordFields();
    DxDiagNode& list = NodeAt(root(), u"DxDiag_DirectShowFilters");
    AddItems(list, fields, 3);
    // Only the second of the three items loses the property, so the list has one good item before
    // the fault and one after it.
    list.Children()[1]->Remove(u"szFileName");
    InitInfo();
    EXPECT_EQ(info->QueryShowFilters(&info->showFilters), E_NOT_FOUND);
    const auto& filters = info->showFilters->filters;
    // The broken record stays in the list and the third item is never started, hence two records
    // and not one or three.
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_TRUE(HoldsAll(*filters[0], fields, 1));
    // The 2 is the item's number, counted from 1, and the 3 is how many fields were read before
    // the missing "szFileName".
    EXPECT_TRUE(HoldsFirst(*filters[1], fields, 2, 3));
}

// One fault put into a list of two items, with the result the query must return and the number of
// records it must leave.
struct ListFaultCase {
    const char* label;
    std::function<void(DxDiagNode& list)> fault;
    HRESULT expected;
    std::size_t records;  // records appended before the fault ended the list
};

class ListFaultTest : public DiagTest, public ::testing::WithParamInterface<ListFaultCase> {};

TEST_P(ListFaultTest, EndsListWithFaultAndReleasesContainers) {
    DxDiagNode& list = NodeAt(root(), u"DxDiag_DirectShowFilters");
    AddItems(list, DiagFilterRecordFields(), 2);
    // The fault goes in after the items are added, because some cases reach for the second child.
    GetParam().fault(list);
    InitInfo();
    EXPECT_EQ(info->QueryShowFilters(&info->showFilters), GetParam().expected);
    // The filter record is there even when the section itself cannot be opened, so it can be
    // followed in each case. The release of the containers is checked by `TearDown`.
    EXPECT_EQ(info->showFilters->filters.size(), GetParam().records);
}

// It stands above the table because the table's initialisation reads it, and variables of one file
// are initialised from top to bottom.
const HRESULT kProviderError = MakeHResult(0x8007001Fu);

// Faults of the section itself leave no record. Faults of the second item leave two, since a
// record is appended before its item's name is read or its container opened. Error codes pass
// through unchanged, but an open that succeeds without a container becomes E_FAIL.
INSTANTIATE_TEST_SUITE_P(
    Faults, ListFaultTest,
    ::testing::Values(
        ListFaultCase{"SectionOpenFails", [](DxDiagNode& l) { l.faults.open = kProviderError; },
                      kProviderError, 0},
        ListFaultCase{"SectionOpensEmpty", [](DxDiagNode& l) { l.faults.opensEmpty = true; },
                      E_FAIL, 0},
        ListFaultCase{"CountFails", [](DxDiagNode& l) { l.faults.count = kProviderError; },
                      kProviderError, 0},
        ListFaultCase{"SecondNameFails",
                      [](DxDiagNode& l) { l.Children()[1]->faults.name = kProviderError; },
                      kProviderError, 2},
        ListFaultCase{"SecondOpenFails",
                      [](DxDiagNode& l) { l.Children()[1]->faults.open = kProviderError; },
                      kProviderError, 2},
        ListFaultCase{"SecondOpensEmpty",
                      [](DxDiagNode& l) { l.Children()[1]->faults.opensEmpty = true; }, E_FAIL, 2}),
    [](const auto& info) { return info.param.label; });

TEST_F(DiagTest, RecordSectionMapsEveryOpenFailureToFail) {
    // One section fails with a provider error and the other opens without a container; both end as
    // E_FAIL, whereas a list section would return `kProviderError` itself.
    NodeAt(root(), u"DxDiag_DirectMusic").faults.open = kProviderError;
    NodeAt(root(), u"DxDiag_DirectInput").faults.opensEmpty = true;
    InitInfo();
    EXPECT_EQ(info->QueryMusicInfo(&info->musicInfo), E_FAIL);
    EXPECT_EQ(info->QueryInputInfo(&info->inputInfo), E_FAIL);
}

TEST_F(DiagTest, SecondQueryAllReplacesRecordsWithoutLeaking) {
    // The section's own fields are filled as well, so that the query gets as far as the ports
    // below it.
    FillNode(NodeAt(root(), u"DxDiag_DirectMusic"), DiagMusicInfoFields(), 1);
    AddItems(NodeAt(root(), u"DxDiag_DirectMusic.DxDiag_DirectMusicPorts"), DiagMusicPortFields(),
             2);
    InitInfo();
    ASSERT_EQ(info->QueryAll(), S_OK);
    ASSERT_EQ(info->QueryAll(), S_OK);
    // Two ports, not four: the second run builds a new record instead of adding to the first.
    EXPECT_EQ(info->musicInfo->ports.size(), 2u);
}

}  // namespace
