#pragma once
// A diagnostic report as an in-memory tree, and the containers and provider that serve it.
// The live provider builds one of these trees from the machine; tests build their own.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "compat/dxdiag.h"

// One property value: a text (possibly a null BSTR), an unsigned or signed 32-bit number, or a
// boolean.
class DxDiagValue {
  public:
    static DxDiagValue Text(std::u16string_view text);
    static DxDiagValue NullText();
    static DxDiagValue UInt(DWORD value);
    static DxDiagValue Int(LONG value);
    // True is VARIANT_TRUE (-1); Raw lets a test hand out any VARIANT_BOOL bit pattern.
    static DxDiagValue Bool(bool value);
    static DxDiagValue RawBool(VARIANT_BOOL value);

    VARTYPE Type() const { return type_; }
    // Writes a copy into `value`, which must hold nothing that needs freeing.
    HRESULT CopyTo(VARIANT* value) const;

  private:
    VARTYPE type_ = VT_EMPTY;
    std::u16string text_;
    bool nullText_ = false;
    DWORD bits_ = 0;
};

// Faults that a node shows to its parent's calls, so that tests can reach every failure path.
struct DxDiagFaults {
    HRESULT open = S_OK;      // opening this node fails with this code
    bool opensEmpty = false;  // opening this node succeeds but gives no container
    HRESULT name = S_OK;      // asking the parent for this node's name fails with this code
    HRESULT count = S_OK;     // counting this node's own children fails with this code
};

// One container of the report: named properties in insertion order and named children.
class DxDiagNode {
  public:
    explicit DxDiagNode(std::u16string name = {}) : name_(std::move(name)) {}

    const std::u16string& Name() const { return name_; }
    // Appends a child and returns it; the reference stays valid while the node lives.
    DxDiagNode& AddChild(std::u16string_view name);
    // Appends a child named by its position ("0", "1", ...), as the report names list items.
    DxDiagNode& AddIndexedChild();
    // The direct child of exactly this name, or null.
    DxDiagNode* Child(std::u16string_view name);
    const DxDiagNode* Child(std::u16string_view name) const;
    const std::vector<std::unique_ptr<DxDiagNode>>& Children() const { return children_; }

    // Sets a property, replacing one of the same name in place.
    DxDiagNode& Set(std::u16string_view name, DxDiagValue value);
    DxDiagNode& SetText(std::u16string_view name, std::u16string_view text);
    DxDiagNode& SetText(std::u16string_view name, std::string_view utf8);
    DxDiagNode& SetText(std::u16string_view name, const char* utf8);
    DxDiagNode& SetUInt(std::u16string_view name, DWORD value);
    DxDiagNode& SetInt(std::u16string_view name, LONG value);
    DxDiagNode& SetBool(std::u16string_view name, bool value);
    // Removes a property; false when there was none.
    bool Remove(std::u16string_view name);
    const DxDiagValue* Prop(std::u16string_view name) const;
    const std::vector<std::pair<std::u16string, DxDiagValue>>& Props() const { return props_; }

    DxDiagFaults faults;

  private:
    std::u16string name_;
    std::vector<std::pair<std::u16string, DxDiagValue>> props_;
    std::vector<std::unique_ptr<DxDiagNode>> children_;
};

// Opens a container over `node`, a node of `tree`; the tree stays alive while any of its
// containers does. The containers never change the tree.
HRESULT CreateDxDiagContainer(std::shared_ptr<const DxDiagNode> tree, const DxDiagNode* node,
                              IDxDiagContainer** container);

// How many tree containers exist right now: tests check that readers release all they open.
long DxDiagContainerCount();

// Gathers the report when the provider is initialised; null means the gathering failed.
using DxDiagTreeBuilder =
    std::function<std::shared_ptr<const DxDiagNode>(const DXDIAG_INIT_PARAMS& params)>;

// Creates a provider object that serves the tree `builder` gives, and hands out `iid` of it.
HRESULT CreateDxDiagTreeProvider(DxDiagTreeBuilder builder, REFIID iid, void** object);
