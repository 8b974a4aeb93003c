/*
 * Registers the diagnostic provider's class, whose objects build the Linux report when Initialize
 * is called, not at creation.
 */
#include "compat/builtin_classes.h"

#include "compat/dxdiag_tree.h"
#include "compat/linux_report.h"

void AddBuiltInClasses(std::map<CLSID, ClassFactory>& factories) {
    factories[CLSID_DxDiagProvider] = [](REFIID iid, void** object) {
        return CreateDxDiagTreeProvider(BuildLinuxDxDiagReport, iid, object);
    };
}
