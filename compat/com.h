#pragma once
// The slice of COM that the diagnostic reader relies on: IUnknown with reference counting, the
// per-thread initialisation count, and class creation through a process-wide class registry.
#include <atomic>
#include <functional>
#include <utility>

#include "compat/guid.h"
#include "compat/hresult.h"

// Every interface derives from IUnknown. Objects start with one reference, which the creator hands
// to its caller; Release deletes the object when the last reference goes.
struct IUnknown {
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

  protected:
    ~IUnknown() = default;
};

// Implements IUnknown for an object that offers one interface `Interface` (which names its IID as
// `Interface::kInterfaceId`).
template <class Interface>
class ComObject : public Interface {
  public:
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == IID_IUnknown || iid == Interface::kInterfaceId) {
            AddRef();
            *object = static_cast<Interface*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

  protected:
    ComObject() = default;
    virtual ~ComObject() = default;

  private:
    std::atomic<ULONG> references_{1};
};

// Holds one reference to an interface and releases it when it goes.
template <class T>
class ComPtr {
  public:
    ComPtr() = default;
    explicit ComPtr(T* adopted) : pointer_(adopted) {}
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ~ComPtr() { Reset(); }

    T* Get() const { return pointer_; }
    T* operator->() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }
    // Releases what is held and gives the slot for a call that hands out a reference.
    T** Put() {
        Reset();
        return &pointer_;
    }
    void Reset() {
        if (pointer_) std::exchange(pointer_, nullptr)->Release();
    }

  private:
    T* pointer_ = nullptr;
};

constexpr DWORD COINIT_MULTITHREADED = 0x0;
constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;
constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;

// Initialises COM on the calling thread: S_OK the first time, S_FALSE when it already was (each
// success needs one CoUninitialize), RPC_E_CHANGED_MODE when the thread was initialised with the
// other threading model (then nothing is counted). `reserved` must be null.
HRESULT CoInitializeEx(void* reserved, DWORD coinit);
// CoInitializeEx with the single-threaded apartment model.
HRESULT CoInitialize(void* reserved);
// Balances one successful CoInitialize of this thread; does nothing on an uninitialised thread.
void CoUninitialize();
// How many successful initialisations of this thread are not yet balanced.
int CoGetInitializeDepth();

// Creates an object of a registered class and asks it for `iid`. Needs COM initialised on the
// thread (CO_E_NOTINITIALIZED), no outer object (CLASS_E_NOAGGREGATION), CLSCTX_INPROC_SERVER in
// `context` and a registered class (REGDB_E_CLASSNOTREG). `*object` is null on every failure.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object);

// Makes a new object and gives out the interface `iid` of it in `*object`.
using ClassFactory = std::function<HRESULT(REFIID iid, void** object)>;

// Puts `factory` behind `clsid` for the life of this object, then restores what was there. The
// built-in classes (the live diagnostic provider) are registered from the start.
class ClassRegistration {
  public:
    ClassRegistration(REFCLSID clsid, ClassFactory factory);
    ~ClassRegistration();
    ClassRegistration(const ClassRegistration&) = delete;
    ClassRegistration& operator=(const ClassRegistration&) = delete;

  private:
    CLSID clsid_;
    ClassFactory previous_;
};

// Creates a `Object` (a ComObject) and hands out `iid` of it: the body of most class factories.
template <class Object, class... Args>
HRESULT CreateComObject(REFIID iid, void** object, Args&&... args) {
    if (!object) return E_POINTER;
    *object = nullptr;
    Object* created = new Object(std::forward<Args>(args)...);
    const HRESULT hr = created->QueryInterface(iid, object);
    created->Release();
    return hr;
}
