#pragma once
// The fixture of the reader's tests: a report tree of the test's own, served by a provider
// registered behind CLSID_DxDiagProvider, and a DiagInfo object initialised over it. After each
// test it checks that every container was released and COM was uninitialised.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "compat/dxdiag_tree.h"
#include "field_table.h"
#include "record_fields.h"
#include "sysinfo/diag_info.h"

// A provider class that serves `tree`.
inline ClassFactory TreeFactory(std::shared_ptr<const DxDiagNode> tree) {
    return [tree](REFIID iid, void** object) {
        return CreateDxDiagTreeProvider([tree](const DXDIAG_INIT_PARAMS&) { return tree; }, iid,
                                        object);
    };
}

class DiagTest : public ::testing::Test {
  protected:
    DxDiagNode& root() { return *tree_; }

    // Serves the tree and runs Init on `info`.
    void InitInfo() {
        registration_.emplace(CLSID_DxDiagProvider, TreeFactory(tree_));
        ASSERT_EQ(info->Init(FALSE), S_OK);
    }

    void TearDown() override {
        // While the object lives it holds the root container and nothing else.
        EXPECT_EQ(DxDiagContainerCount(), info->rootContainer ? 1 : 0);
        info.reset();
        EXPECT_EQ(DxDiagContainerCount(), 0);
        EXPECT_EQ(CoGetInitializeDepth(), 0);
    }

    std::shared_ptr<DxDiagNode> tree_ = std::make_shared<DxDiagNode>();
    std::optional<ClassRegistration> registration_;
    std::unique_ptr<DiagInfo> info = std::make_unique<DiagInfo>();
};
