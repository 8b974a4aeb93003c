#pragma once
// Sweeps over every property of a record: with property k missing from one item, the reader must
// stop exactly there, keep what came before, read nothing after and release every container.
#include <functional>
#include <optional>
#include <utility>

#include "diag_test.h"

// A report of a test's own with its provider registration and reader, for loops that need a
// fresh one per case.
struct LocalReport {
    void Init() {
        registration.emplace(CLSID_DxDiagProvider, TreeFactory(tree));
        ASSERT_EQ(info.Init(FALSE), S_OK);
    }
    std::shared_ptr<DxDiagNode> tree = std::make_shared<DxDiagNode>();
    std::optional<ClassRegistration> registration;
    DiagInfo info;
};

// A list section at `path` whose items are records R with `fields` in read order. `prepare`
// completes an item node (nested lists); `query` runs the reader and returns its result and the
// vector it filled.
template <class R>
void SweepListSection(
    const std::vector<Field<R>>& fields, std::u16string_view path,
    const std::function<void(DxDiagNode&)>& prepare,
    const std::function<std::pair<HRESULT, const std::vector<R*>*>(DiagInfo&)>& query,
    const std::function<void(DxDiagNode& root)>& prepareRoot = nullptr) {
    for (std::size_t missing = 0; missing <= fields.size(); ++missing) {
        const bool complete = missing == fields.size();
        SCOPED_TRACE(complete ? std::string("complete") : WideToUtf8(fields[missing].name));
        LocalReport report;
        DxDiagNode& list = NodeAt(*report.tree, path);
        AddItems(list, fields, 3);
        for (const auto& item : list.Children())
            prepare(*item);
        if (prepareRoot) prepareRoot(*report.tree);
        if (!complete) list.Children()[1]->Remove(fields[missing].name);
        report.Init();
        const auto [hr, records] = query(report.info);
        EXPECT_EQ(hr, complete ? S_OK : E_NOT_FOUND);
        ASSERT_EQ(records->size(), complete ? 3u : 2u);
        EXPECT_TRUE(HoldsAll(*(*records)[0], fields, 1));
        EXPECT_TRUE(HoldsFirst(*(*records)[1], fields, 2, missing));
        if (complete) {
            EXPECT_TRUE(HoldsAll(*(*records)[2], fields, 3));
        }
        EXPECT_EQ(DxDiagContainerCount(), 1);
    }
}

// A record section at `path` with `fields` in read order; `query` runs the reader and returns
// its result and the record; `listsEmpty` tells whether the record's lists stayed unread.
template <class R>
void SweepRecordSection(const std::vector<Field<R>>& fields, std::u16string_view path,
                        const std::function<void(DxDiagNode& root)>& prepare,
                        const std::function<std::pair<HRESULT, R*>(DiagInfo&)>& query,
                        const std::function<bool(const R&)>& listsEmpty) {
    for (std::size_t missing = 0; missing < fields.size(); ++missing) {
        SCOPED_TRACE(WideToUtf8(fields[missing].name));
        LocalReport report;
        DxDiagNode& section = NodeAt(*report.tree, path);
        FillNode(section, fields, 1);
        prepare(*report.tree);
        section.Remove(fields[missing].name);
        report.Init();
        const auto [hr, record] = query(report.info);
        EXPECT_EQ(hr, E_NOT_FOUND);
        ASSERT_NE(record, nullptr);
        EXPECT_TRUE(HoldsFirst(*record, fields, 1, missing));
        EXPECT_TRUE(listsEmpty(*record));
        EXPECT_EQ(DxDiagContainerCount(), 1);
    }
}

// A record's fields must stand in memory in the order given.
template <class R>
::testing::AssertionResult DeclaredInOrder(const std::vector<Field<R>>& fields) {
    R record;
    for (std::size_t i = 1; i < fields.size(); ++i) {
        if (static_cast<const char*>(fields[i - 1].address(record)) >=
            static_cast<const char*>(fields[i].address(record))) {
            return ::testing::AssertionFailure()
                   << WideToUtf8(fields[i].name) << " is out of order";
        }
    }
    return ::testing::AssertionSuccess();
}
