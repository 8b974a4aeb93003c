// The input section with its devices and device trees.
#include "sweep.h"

namespace {

constexpr std::u16string_view kDevices = u"DxDiag_DirectInput.DxDiag_DirectInputDevices";
constexpr std::u16string_view kGameports = u"DxDiag_DirectInput.DxDiag_DirectInputGameports";
constexpr std::u16string_view kUsbRoot = u"DxDiag_DirectInput.DxDiag_DirectInputUSBRoot";
constexpr std::u16string_view kPs2 = u"DxDiag_DirectInput.DxDiag_DirectInputPS2Devices";

std::vector<Field<DiagInputDevice>> DeviceReadOrder() {
    // The plain table follows the declaration, but the reader asks for dwJoystickID directly after
    // dwProductID. Sweeps and HoldsFirst count fields in the order they are read, so they need
    // this order.
    return MovedAfter(DiagInputDeviceFields(), u"dwProductID", {u"dwJoystickID"});
}
std::vector<Field<DiagFileRecord>> FileReadOrder() {
    // Driver files are likewise read with szName directly after szPath. Filling and checking must
    // both use this table, since the numbers depend on position.
    return MovedAfter(DiagFileRecordFields(), u"szPath", {u"szName"});
}

// The whole input report: the record, `devices` input devices and the three (empty) trees.
void AddInputReport(DxDiagNode& root, int devices) {
    FillNode(NodeAt(root, u"DxDiag_DirectInput"), DiagInputInfoFields(), 1);
    AddItems(NodeAt(root, kDevices), DeviceReadOrder(), devices);
    // Called only for the side effect: NodeAt creates the node, so each tree exists in the report
    // although it has no entries.
    NodeAt(root, kGameports);
    NodeAt(root, kUsbRoot);
    NodeAt(root, kPs2);
}

DxDiagNode& AddTreeNode(DxDiagNode& parent, std::u16string_view name, int seed) {
    // AddChild and not NodeAt, so that a second node of the same name becomes a sibling instead of
    // overwriting the first.
    DxDiagNode& node = parent.AddChild(name);
    FillNode(node, DiagDeviceNodeFields(), seed);
    return node;
}

TEST(InputRecords, FieldsStandInDeclaredOrder) {
    EXPECT_TRUE(DeclaredInOrder(DiagInputInfoFields()));
    EXPECT_TRUE(DeclaredInOrder(DiagInputDeviceFields()));
    EXPECT_TRUE(DeclaredInOrder(DiagDeviceNodeFields()));
}

TEST(InputSection, StopsAtEachMissingRecordField) {
    SweepRecordSection<DiagInputInfo>(
        DiagInputInfoFields(), u"DxDiag_DirectInput",
        [](DxDiagNode& root) {
            // One device and one PS/2 node are present, so finding both lists empty after a failed
            // record field proves that the reader stopped before them and not that there was
            // nothing to read.
            AddInputReport(root, 1);
            AddTreeNode(NodeAt(root, kPs2), u"0", 1);
        },
        [](DiagInfo& info) {
            // The query has to run in a statement of its own: it sets info.inputInfo, and the
            // order in which the arguments of std::pair are evaluated is not fixed.
            const HRESULT hr = info.QueryInputInfo(&info.inputInfo);
            return std::pair(hr, info.inputInfo);
        },
        [](const DiagInputInfo& i) { return i.devices.empty() && i.ps2Tree.empty(); });
}

TEST(InputSection, StopsAtEachMissingDeviceFieldBeforeTrees) {
    SweepListSection<DiagInputDevice>(
        DeviceReadOrder(), kDevices, [](DxDiagNode&) {},
        [](DiagInfo& info) {
            const HRESULT hr = info.QueryInputInfo(&info.inputInfo);
            // The report has one gameport node. The trees are read after the devices, so it shows
            // up only when every device field was found.
            EXPECT_EQ(info.inputInfo->gameportTree.size(), SUCCEEDED(hr) ? 1u : 0u);
            return std::pair(hr, &info.inputInfo->devices);
        },
        [](DxDiagNode& root) {
            // Everything but the device list is complete here, so the one missing device field is
            // the only possible cause of a failure.
            FillNode(NodeAt(root, u"DxDiag_DirectInput"), DiagInputInfoFields(), 1);
            AddTreeNode(NodeAt(root, kGameports), u"0", 1);
            NodeAt(root, kUsbRoot);
            NodeAt(root, kPs2);
        });
}

TEST_F(DiagTest, NoInputContainerLeavesEmptyRecord) {
    InitInfo();
    EXPECT_EQ(info->QueryInputInfo(&info->inputInfo), E_FAIL);
    // A record is handed out even though the call failed, with its fields zero and its lists
    // empty.
    ASSERT_NE(info->inputInfo, nullptr);
    EXPECT_EQ(info->inputInfo->bPollFlags, 0);
    EXPECT_TRUE(info->inputInfo->devices.empty());
}

TEST_F(DiagTest, DriversChildFillsDriversWhereverItStands) {
    AddInputReport(root(), 0);
    // Builds two top nodes with the same content but a different child order: the first has
    // "Drivers" before "child", the second has it after.
    for (int position = 0; position < 2; ++position) {
        DxDiagNode& top = AddTreeNode(NodeAt(root(), kGameports), u"0", 1);
        if (position == 1) AddTreeNode(top, u"child", 2);
        AddItems(top.AddChild(u"Drivers"), FileReadOrder(), 2);
        if (position == 0) AddTreeNode(top, u"child", 2);
    }
    InitInfo();
    ASSERT_EQ(info->QueryInputInfo(&info->inputInfo), S_OK);
    ASSERT_EQ(info->inputInfo->gameportTree.size(), 2u);
    for (const DiagDeviceNode* top : info->inputInfo->gameportTree) {
        EXPECT_TRUE(HoldsAll(*top, DiagDeviceNodeFields(), 1));
        ASSERT_EQ(top->drivers.size(), 2u);
        // Item 1 was filled with seed 2 by AddItems.
        EXPECT_TRUE(HoldsAll(*top->drivers[1], FileReadOrder(), 2));
        // Exactly one child: "Drivers" goes into the driver list and must not also be counted as a
        // device node.
        ASSERT_EQ(top->children.size(), 1u);
        EXPECT_TRUE(HoldsAll(*top->children[0], DiagDeviceNodeFields(), 2));
    }
}

TEST_F(DiagTest, ThreeLevelTreeWithDriversAtEveryLevelIsReadWhole) {
    AddInputReport(root(), 0);
    DxDiagNode& top = AddTreeNode(NodeAt(root(), kUsbRoot), u"0", 1);
    DxDiagNode& child = AddTreeNode(top, u"c", 2);
    DxDiagNode& grandchild = AddTreeNode(child, u"g", 3);
    // Each level gets its own "Drivers" child, added after the nested device node at the upper two
    // levels, so the reader must come back to a node's drivers after descending into its child.
    for (DxDiagNode* node : {&top, &child, &grandchild}) {
        AddItems(node->AddChild(u"Drivers"), FileReadOrder(), 2);
    }
    InitInfo();
    ASSERT_EQ(info->QueryInputInfo(&info->inputInfo), S_OK);
    const DiagDeviceNode* node = info->inputInfo->usbRootTree.at(0);
    // The seed equals the level (1 top, 2 child, 3 grandchild), so a node hung at the wrong depth
    // fails the check.
    for (int level = 1; level <= 3; ++level) {
        EXPECT_TRUE(HoldsAll(*node, DiagDeviceNodeFields(), level));
        ASSERT_EQ(node->drivers.size(), 2u);
        if (level < 3) {
            ASSERT_EQ(node->children.size(), 1u);
            node = node->children[0];
        }
    }
    EXPECT_TRUE(node->children.empty());
}

TEST_F(DiagTest, LowercaseDriversIsAChildNode) {
    AddInputReport(root(), 0);
    DxDiagNode& top = AddTreeNode(NodeAt(root(), kPs2), u"0", 1);
    // The name "Drivers" is matched with case. In lower case it is an ordinary device node, which
    // is why it is filled with the fields of one.
    AddTreeNode(top, u"drivers", 2);
    InitInfo();
    ASSERT_EQ(info->QueryInputInfo(&info->inputInfo), S_OK);
    const DiagDeviceNode& node = *info->inputInfo->ps2Tree.at(0);
    EXPECT_TRUE(node.drivers.empty());
    ASSERT_EQ(node.children.size(), 1u);
    EXPECT_TRUE(HoldsAll(*node.children[0], DiagDeviceNodeFields(), 2));
}

// A hub three levels deep whose bottom node lacks "szService": that top node's call fails, the
// nodes keep what was read, and the reader goes on with the next top node and the PS/2 tree.
TEST_F(DiagTest, FailureDeepInTreeEndsOnlyThatTree) {
    AddInputReport(root(), 0);
    DxDiagNode& hub = AddTreeNode(NodeAt(root(), kUsbRoot), u"0", 1);
    AddItems(hub.AddChild(u"Drivers"), FileReadOrder(), 1);
    DxDiagNode& middle = AddTreeNode(hub, u"m", 2);
    // Removed after filling, so the other fields keep the values of their positions. "after" and
    // "later" are siblings that follow the failing node at two levels and show how far the failure
    // travels upwards.
    AddTreeNode(middle, u"b", 3).Remove(u"szService");
    AddTreeNode(middle, u"after", 4);
    AddTreeNode(hub, u"later", 5);
    AddTreeNode(NodeAt(root(), kUsbRoot), u"1", 6);
    AddTreeNode(NodeAt(root(), kPs2), u"0", 7);
    InitInfo();
    // A failure inside a top node's subtree does not become the result of the whole query.
    ASSERT_EQ(info->QueryInputInfo(&info->inputInfo), S_OK);
    const auto& usb = info->inputInfo->usbRootTree;
    ASSERT_EQ(usb.size(), 2u);
    EXPECT_EQ(usb[0]->drivers.size(), 1u);
    ASSERT_EQ(usb[0]->children.size(), 1u);               // "later" is not read
    ASSERT_EQ(usb[0]->children[0]->children.size(), 1u);  // "after" is not read
    // Six fields stand before szService in the table; they keep seed 3's values, and szService and
    // all behind it stay empty.
    EXPECT_TRUE(HoldsFirst(*usb[0]->children[0]->children[0], DiagDeviceNodeFields(), 3, 6));
    EXPECT_TRUE(HoldsAll(*usb[1], DiagDeviceNodeFields(), 6));
    ASSERT_EQ(info->inputInfo->ps2Tree.size(), 1u);
}

TEST_F(DiagTest, DriverEntryThatCannotBeOpenedLeavesNoRecord) {
    AddInputReport(root(), 0);
    DxDiagNode& top = AddTreeNode(NodeAt(root(), kGameports), u"0", 1);
    DxDiagNode& drivers = top.AddChild(u"Drivers");
    AddItems(drivers, FileReadOrder(), 3);
    // Breaks the second of three entries, so that there is one entry before the failure and one
    // after it.
    drivers.Children()[1]->faults.open = E_NOT_FOUND;
    AddTreeNode(top, u"child", 2);
    InitInfo();
    ASSERT_EQ(info->QueryInputInfo(&info->inputInfo), S_OK);
    const DiagDeviceNode& node = *info->inputInfo->gameportTree.at(0);
    // The first driver stays, the broken one leaves no record and the third is not reached. The
    // failure also ends the reading of this top node, so "child", which stands after "Drivers", is
    // missing.
    EXPECT_EQ(node.drivers.size(), 1u);
    EXPECT_TRUE(node.children.empty());
}

TEST_F(DiagTest, TopNodeThatCannotBeOpenedStaysEmptyAndEndsReader) {
    AddInputReport(root(), 0);
    AddTreeNode(NodeAt(root(), kGameports), u"0", 1).faults.opensEmpty = true;
    AddTreeNode(NodeAt(root(), kPs2), u"0", 2);
    InitInfo();
    // Unlike a failure deeper in a tree, a top node that opens as empty ends the whole query, so
    // the PS/2 tree is not read.
    EXPECT_EQ(info->QueryInputInfo(&info->inputInfo), E_FAIL);
    ASSERT_EQ(info->inputInfo->gameportTree.size(), 1u);
    // With 0 filled fields the check asks for an entirely empty record, and the seed plays no
    // part.
    EXPECT_TRUE(HoldsFirst(*info->inputInfo->gameportTree[0], DiagDeviceNodeFields(), 1, 0));
    EXPECT_TRUE(info->inputInfo->ps2Tree.empty());
}

TEST_F(DiagTest, MissingJoystickIdStopsDevicesAndTrees) {
    AddInputReport(root(), 2);
    AddTreeNode(NodeAt(root(), kGameports), u"0", 1);
    // Breaks the first of two devices, so the count below also shows that the second was never
    // started.
    NodeAt(root(), kDevices).Children()[0]->Remove(u"dwJoystickID");
    InitInfo();
    EXPECT_EQ(info->QueryInputInfo(&info->inputInfo), E_NOT_FOUND);
    // The failing device stays in the list with the fields read so far.
    ASSERT_EQ(info->inputInfo->devices.size(), 1u);
    const DiagInputDevice& d = *info->inputInfo->devices[0];
    // Shows the read order: dwProductID was read before the missing dwJoystickID, while dwDevType
    // comes later and stays 0.
    EXPECT_NE(d.dwProductID, 0u);
    EXPECT_EQ(d.dwJoystickID, 0u);
    EXPECT_EQ(d.dwDevType, 0u);
    EXPECT_TRUE(info->inputInfo->gameportTree.empty());
}

}  // namespace
