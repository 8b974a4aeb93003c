// The network and DirectShow-filters sections.
#include "sweep.h"

namespace {

constexpr std::u16string_view kApps = u"DxDiag_DirectPlay.DxDiag_DirectPlayApps";
constexpr std::u16string_view kSps = u"DxDiag_DirectPlay.DxDiag_DirectPlaySPs";
constexpr std::u16string_view kAdapters = u"DxDiag_DirectPlay.DxDiag_DirectPlayAdapters";
constexpr std::u16string_view kCodecs = u"DxDiag_DirectPlay.DxDiag_DirectPlayVoiceCodecs";

// All four list nodes are created even for a count of 0, so a test gets an empty list rather than
// a missing one.
void AddNetworkReport(DxDiagNode& root, int apps, int sps, int adapters, int codecs) {
    FillNode(NodeAt(root, u"DxDiag_DirectPlay"), DiagNetworkInfoFields(), 1);
    AddItems(NodeAt(root, kApps), DiagNetworkAppFields(), apps);
    AddItems(NodeAt(root, kSps), DiagServiceProviderFields(), sps);
    AddItems(NodeAt(root, kAdapters), DiagNetworkAdapterFields(), adapters);
    AddItems(NodeAt(root, kCodecs), DiagVoiceCodecFields(), codecs);
}

TEST(NetworkFilterRecords, FieldsStandInDeclaredOrder) {
    EXPECT_TRUE(DeclaredInOrder(DiagNetworkInfoFields()));
    EXPECT_TRUE(DeclaredInOrder(DiagNetworkAppFields()));
    EXPECT_TRUE(DeclaredInOrder(DiagServiceProviderFields()));
    EXPECT_TRUE(DeclaredInOrder(DiagNetworkAdapterFields()));
    EXPECT_TRUE(DeclaredInOrder(DiagVoiceCodecFields()));
    EXPECT_TRUE(DeclaredInOrder(DiagFilterRecordFields()));
    // The lists are not part of the field tables, so their places in the record are checked by
    // hand. The declared order differs from the read order, which is apps, service providers,
    // adapters and voice codecs.
    DiagNetworkInfo n;
    EXPECT_LT(static_cast<const void*>(&n.serviceProviders), static_cast<const void*>(&n.apps));
    EXPECT_LT(static_cast<const void*>(&n.voiceCodecs), static_cast<const void*>(&n.adapters));
}

TEST(NetworkSection, StopsAtEachMissingRecordField) {
    SweepRecordSection<DiagNetworkInfo>(
        DiagNetworkInfoFields(), u"DxDiag_DirectPlay",
        [](DxDiagNode& root) { AddNetworkReport(root, 1, 1, 1, 1); },
        [](DiagInfo& info) {
            const HRESULT hr = info.QueryNetworkInfo(&info.networkInfo);
            return std::pair(hr, info.networkInfo);
        },
        [](const DiagNetworkInfo& n) {
            return n.apps.empty() && n.serviceProviders.empty() && n.adapters.empty() &&
                   n.voiceCodecs.empty();
        });
}

// Each list of the network record, swept with the lists before it complete and the ones after
// it unread on failure.
TEST(NetworkSection, StopsAtEachMissingListField) {
    // Shared by the four sweeps. The record pointer is read only after this call, because the
    // query sets it.
    auto run = [](DiagInfo& info) {
        const HRESULT hr = info.QueryNetworkInfo(&info.networkInfo);
        return hr;
    };
    SweepListSection<DiagNetworkApp>(
        DiagNetworkAppFields(), kApps, [](DxDiagNode&) {},
        [&](DiagInfo& info) {
            const HRESULT hr = run(info);
            // Apps are read first. A missing app field therefore leaves the service providers
            // unread, and a complete report yields the one that was added.
            EXPECT_EQ(info.networkInfo->serviceProviders.size(), SUCCEEDED(hr) ? 1u : 0u);
            // The swept list gets no items here, while each of the other three holds one complete
            // item.
            return std::pair(hr, &info.networkInfo->apps);
        },
        [](DxDiagNode& root) { AddNetworkReport(root, 0, 1, 1, 1); });
    SweepListSection<DiagServiceProvider>(
        DiagServiceProviderFields(), kSps, [](DxDiagNode&) {},
        [&](DiagInfo& info) {
            const HRESULT hr = run(info);
            // Stands outside the success condition: the apps come before the swept list, so their
            // one item is there whether or not a service provider field is missing.
            EXPECT_EQ(info.networkInfo->apps.size(), 1u);
            // The adapters follow directly after the service providers, so they show whether the
            // reader went on.
            EXPECT_EQ(info.networkInfo->adapters.size(), SUCCEEDED(hr) ? 1u : 0u);
            return std::pair(hr, &info.networkInfo->serviceProviders);
        },
        [](DxDiagNode& root) { AddNetworkReport(root, 1, 0, 1, 1); });
    SweepListSection<DiagNetworkAdapter>(
        DiagNetworkAdapterFields(), kAdapters, [](DxDiagNode&) {},
        [&](DiagInfo& info) {
            const HRESULT hr = run(info);
            // The voice codecs are the last list, so for the adapters they are the only one left
            // to check.
            EXPECT_EQ(info.networkInfo->voiceCodecs.size(), SUCCEEDED(hr) ? 1u : 0u);
            return std::pair(hr, &info.networkInfo->adapters);
        },
        [](DxDiagNode& root) { AddNetworkReport(root, 1, 1, 0, 1); });
    // No list follows the voice codecs, so this sweep has no neighbour to check.
    SweepListSection<DiagVoiceCodec>(
        DiagVoiceCodecFields(), kCodecs, [](DxDiagNode&) {},
        [&](DiagInfo& info) {
            const HRESULT hr = run(info);
            return std::pair(hr, &info.networkInfo->voiceCodecs);
        },
        [](DxDiagNode& root) { AddNetworkReport(root, 1, 1, 1, 0); });
}

TEST_F(DiagTest, NoDirectPlayLeavesEmptyRecord) {
    InitInfo();
    // A missing DirectPlay container gives E_FAIL, and the caller still receives a record, with
    // empty lists.
    EXPECT_EQ(info->QueryNetworkInfo(&info->networkInfo), E_FAIL);
    ASSERT_NE(info->networkInfo, nullptr);
    EXPECT_TRUE(info->networkInfo->apps.empty());
}

TEST_F(DiagTest, NoAppsAndTwoServiceProviders) {
    // Zero apps is a valid report: the empty list must not end the reading of the lists behind it.
    AddNetworkReport(root(), 0, 2, 1, 1);
    // Longer than the field on purpose. The text replaces the one AddNetworkReport wrote to the
    // only codec.
    NodeAt(root(), kCodecs).Children()[0]->SetText(u"szDescription", std::u16string(600, u'c'));
    InitInfo();
    EXPECT_EQ(info->QueryNetworkInfo(&info->networkInfo), S_OK);
    EXPECT_TRUE(info->networkInfo->apps.empty());
    ASSERT_EQ(info->networkInfo->serviceProviders.size(), 2u);
    // The second item carries seed 2, so this also shows that the two providers were not mixed up.
    EXPECT_TRUE(HoldsAll(*info->networkInfo->serviceProviders[1], DiagServiceProviderFields(), 2));
    EXPECT_EQ(info->networkInfo->adapters.size(), 1u);
    ASSERT_EQ(info->networkInfo->voiceCodecs.size(), 1u);
    // 600 characters are cut to 499 plus the terminator, without an error.
    EXPECT_EQ(std::string(info->networkInfo->voiceCodecs[0]->szDescription), std::string(499, 'c'));
}

TEST_F(DiagTest, MissingServiceProviderListEndsWithProviderError) {
    AddNetworkReport(root(), 2, 0, 1, 1);
    // NodeAt finds the node that AddNetworkReport made, and the fault makes opening it fail, so
    // the list counts as missing and not as empty.
    NodeAt(root(), kSps).faults.open = E_NOT_FOUND;
    InitInfo();
    // The provider's own error comes through unchanged here, unlike the E_FAIL for a missing
    // DirectPlay container.
    EXPECT_EQ(info->QueryNetworkInfo(&info->networkInfo), E_NOT_FOUND);
    // What was read before the failure stays: both apps are kept, and the lists from the service
    // providers on are empty.
    EXPECT_EQ(info->networkInfo->apps.size(), 2u);
    EXPECT_TRUE(info->networkInfo->serviceProviders.empty());
    EXPECT_TRUE(info->networkInfo->adapters.empty());
    EXPECT_TRUE(info->networkInfo->voiceCodecs.empty());
}

TEST(FiltersSection, StopsAtEachMissingFilterField) {
    SweepListSection<DiagFilterRecord>(
        DiagFilterRecordFields(), u"DxDiag_DirectShowFilters", [](DxDiagNode&) {},
        [](DiagInfo& info) {
            const HRESULT hr = info.QueryShowFilters(&info.showFilters);
            // The filter list hangs in a record of its own, so the sweep gets the address of the
            // list inside that record once the query has made it.
            return std::pair(hr, &info.showFilters->filters);
        });
}

TEST_F(DiagTest, NoFiltersContainerGivesProviderErrorAndEmptyRecord) {
    InitInfo();
    // Differs from the input and network sections, which answer E_FAIL when their container is
    // missing: this one passes on the provider's E_NOT_FOUND.
    EXPECT_EQ(info->QueryShowFilters(&info->showFilters), E_NOT_FOUND);
    ASSERT_NE(info->showFilters, nullptr);
    EXPECT_TRUE(info->showFilters->filters.empty());
}

TEST_F(DiagTest, LongFilterVersionIsCutAndSignedMeritFails) {
    AddItems(NodeAt(root(), u"DxDiag_DirectShowFilters"), DiagFilterRecordFields(), 2);
    // List items are named by their index, so ".0" finds the first filter that AddItems made. A
    // name that did not match would add a third child.
    NodeAt(root(), u"DxDiag_DirectShowFilters.0").SetText(u"szVersion", std::u16string(40, u'v'));
    // Replaces the unsigned merit with a signed value. GetUIntProperty takes only VT_UI4, so even
    // a harmless number like 5 is refused because of its type.
    NodeAt(root(), u"DxDiag_DirectShowFilters.1").SetInt(u"dwMerit", 5);
    InitInfo();
    EXPECT_EQ(info->QueryShowFilters(&info->showFilters), E_INVALIDARG);
    const auto& filters = info->showFilters->filters;
    // Both filters are there: the long text in the first is no error, and the second stays in the
    // list although it failed.
    ASSERT_EQ(filters.size(), 2u);
    // 40 characters are cut to 31 plus the terminator.
    EXPECT_EQ(std::string(filters[0]->szVersion), std::string(31, 'v'));
    // Nine fields come before dwMerit. The second filter, filled with seed 2, keeps those, and the
    // rest stays empty.
    EXPECT_TRUE(HoldsFirst(*filters[1], DiagFilterRecordFields(), 2, 9));
}

}  // namespace
