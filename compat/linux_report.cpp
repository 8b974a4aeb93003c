/*
 * Assembles the live report as one tree and holds the helpers its sections share.
 * BuildLinuxDxDiagReport creates the root, passes it through the section functions in turn and
 * returns it read-only. An entry first gets a neutral value for each property of its schema, then
 * the values the machine supplies overwrite these. The neutral pass must come first, since run
 * later it would erase gathered values.
 */
#include "compat/linux_report.h"

#include <cstdlib>

#include "compat/linux_files.h"
#include "compat/linux_report_parts.h"

namespace linux_report {

DxDiagNode& WithNeutralProps(DxDiagNode& node, std::span<const DxDiagPropertyKind> schema) {
    for (const DxDiagPropertyKind& prop : schema) {
        switch (prop.type) {
            case VT_UI4:
                node.SetUInt(prop.name, 0);
                break;
            case VT_I4:
                node.SetInt(prop.name, 0);
                break;
            case VT_BOOL:
                node.SetBool(prop.name, false);
                break;
            default:
                node.SetText(prop.name, u"");
                break;
        }
    }
    return node;
}

DxDiagNode& AddItem(DxDiagNode& list, std::span<const DxDiagPropertyKind> schema) {
    return WithNeutralProps(list.AddIndexedChild(), schema);
}

void AddBoundDriver(DxDiagNode& owner, const std::string& deviceDir) {
    const std::string driver = linux_files::LinkName(deviceDir + "/driver");
    if (driver.empty()) return;
    const std::string module = linux_files::LinkName(deviceDir + "/driver/module");
    const std::string moduleDir = "/sys/module/" + module;
    // Some callers add an empty "Drivers" child beforehand, so that it exists even without a
    // driver; for the others it is created here on first need.
    DxDiagNode* drivers = owner.Child(u"Drivers");
    if (!drivers) drivers = &owner.AddChild(u"Drivers");
    DxDiagNode& file = AddItem(*drivers, FileProps());
    file.SetText(u"szName", module.empty() ? driver : module)
        .SetText(u"szPath",
                 module.empty() ? linux_files::RealPath(deviceDir + "/driver") : moduleDir)
        .SetText(u"szLanguageEnglish", "English")
        .SetText(u"szLanguageLocalized", "English")
        .SetText(u"szAttributes", module.empty() ? "Built-in" : "Module")
        .SetBool(u"bExists", true);
    if (!module.empty()) {
        file.SetText(u"szVersion", linux_files::ReadLine(moduleDir + "/version"))
            .SetInt(u"lNumBytes", static_cast<LONG>(std::atol(
                                      linux_files::ReadLine(moduleDir + "/coresize").c_str())));
    }
}

}  // namespace linux_report

std::shared_ptr<const DxDiagNode> BuildLinuxDxDiagReport(const DXDIAG_INIT_PARAMS&) {
    // Driver certification (the WHQL checks) has no counterpart here, so the flag changes
    // nothing.
    auto root = std::make_shared<DxDiagNode>();
    linux_report::AddSystemInfo(*root);
    // This call and those below each append one child to root, so their order is the order of
    // these sections in Children().
    linux_report::AddSystemDevices(*root);
    linux_report::AddDirectXFiles(*root);
    linux_report::AddDisplayDevices(*root);
    linux_report::AddSound(*root);
    linux_report::AddMusic(*root);
    linux_report::AddInput(*root);
    linux_report::AddNetwork(*root);
    linux_report::AddShowFilters(*root);
    linux_report::AddLogicalDisks(*root);
    return root;
}
