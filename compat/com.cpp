/*
 * Keeps a per-thread initialisation count and one process-wide table from class id to factory.
 * CoCreateInstance checks the calling thread's count first, then copies the factory out of the
 * table and runs it. ClassRegistration swaps table entries through ReplaceFactory, so
 * registrations of one class must end in the reverse order of their making.
 */
#include "compat/com.h"

#include <map>
#include <mutex>

#include "compat/builtin_classes.h"

namespace {

struct ThreadComState {
    int depth = 0;
    DWORD model = COINIT_APARTMENTTHREADED;
};

thread_local ThreadComState t_com;

struct ClassTable {
    std::mutex mutex;
    std::map<CLSID, ClassFactory> factories;
};

ClassTable& Classes() {
    // The built-in classes go in without the lock, since a static local is initialised by one
    // thread while others wait.
    static ClassTable* table = [] {
        auto* created = new ClassTable;  // lives to the end of the process, as COM's does
        AddBuiltInClasses(created->factories);
        return created;
    }();
    return *table;
}

// Swaps the factory behind `clsid`; an empty factory unregisters the class.
ClassFactory ReplaceFactory(REFCLSID clsid, ClassFactory factory) {
    ClassTable& table = Classes();
    std::lock_guard lock(table.mutex);
    ClassFactory previous;
    auto found = table.factories.find(clsid);
    if (found != table.factories.end()) {
        previous = std::move(found->second);
        table.factories.erase(found);
    }
    if (factory) table.factories.emplace(clsid, std::move(factory));
    return previous;
}

ClassFactory FindFactory(REFCLSID clsid) {
    ClassTable& table = Classes();
    std::lock_guard lock(table.mutex);
    auto found = table.factories.find(clsid);
    // Returns a copy, so the factory runs outside the lock and may itself create or register
    // classes.
    return found == table.factories.end() ? ClassFactory() : found->second;
}

}  // namespace

HRESULT CoInitializeEx(void* reserved, DWORD coinit) {
    if (reserved) return E_INVALIDARG;
    // Just this one bit is compared, so a coinit of 0x6 counts as 0x2.
    const DWORD model = coinit & COINIT_APARTMENTTHREADED;
    if (t_com.depth == 0) {
        // At depth zero the thread is free to take either model, whatever it had before.
        t_com = {1, model};
        return S_OK;
    }
    if (t_com.model != model) return RPC_E_CHANGED_MODE;
    ++t_com.depth;
    return S_FALSE;
}

HRESULT CoInitialize(void* reserved) {
    return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED);
}

void CoUninitialize() {
    if (t_com.depth > 0) --t_com.depth;
}

int CoGetInitializeDepth() {
    return t_com.depth;
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid,
                         void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (t_com.depth == 0) return CO_E_NOTINITIALIZED;
    if (outer) return CLASS_E_NOAGGREGATION;
    if ((context & CLSCTX_INPROC_SERVER) == 0) return REGDB_E_CLASSNOTREG;
    const ClassFactory factory = FindFactory(clsid);
    if (!factory) return REGDB_E_CLASSNOTREG;
    const HRESULT hr = factory(iid, object);
    // Keeps the slot null on failure even if the factory wrote to it before failing.
    if (FAILED(hr)) *object = nullptr;
    return hr;
}

ClassRegistration::ClassRegistration(REFCLSID clsid, ClassFactory factory)
    : clsid_(clsid), previous_(ReplaceFactory(clsid, std::move(factory))) {}

ClassRegistration::~ClassRegistration() {
    ReplaceFactory(clsid_, std::move(previous_));
}
