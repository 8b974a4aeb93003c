/*
 * Turns a tree of named nodes with typed properties into the provider and container interfaces.
 * TreeProvider::Initialize runs the builder and keeps the finished tree; GetRootContainer then
 * wraps its root, and each container opens further nodes as new TreeContainer objects. They all
 * share ownership of one constant tree, so a container can outlive its provider. Fault codes
 * stored in the nodes let a tree make chosen calls fail, or succeed without giving a container.
 */
#include "compat/dxdiag_tree.h"

#include <atomic>

#include "compat/wide_string.h"

DxDiagValue DxDiagValue::Text(std::u16string_view text) {
    DxDiagValue value;
    value.type_ = VT_BSTR;
    value.text_ = text;
    return value;
}

DxDiagValue DxDiagValue::NullText() {
    DxDiagValue value;
    value.type_ = VT_BSTR;
    value.nullText_ = true;
    return value;
}

DxDiagValue DxDiagValue::UInt(DWORD number) {
    DxDiagValue value;
    value.type_ = VT_UI4;
    value.bits_ = number;
    return value;
}

// Stored as the same 32 bits: -1 becomes 0xFFFFFFFF, and CopyTo casts it back to -1.
DxDiagValue DxDiagValue::Int(LONG number) {
    DxDiagValue value = UInt(static_cast<DWORD>(number));
    value.type_ = VT_I4;
    return value;
}

DxDiagValue DxDiagValue::Bool(bool flag) {
    return RawBool(flag ? VARIANT_TRUE : VARIANT_FALSE);
}

DxDiagValue DxDiagValue::RawBool(VARIANT_BOOL flag) {
    DxDiagValue value;
    value.type_ = VT_BOOL;
    // Going through WORD stops sign extension, so a flag of -1 is kept as 0x0000FFFF.
    value.bits_ = static_cast<WORD>(flag);
    return value;
}

HRESULT DxDiagValue::CopyTo(VARIANT* value) const {
    VariantInit(value);
    switch (type_) {
        case VT_BSTR:
            value->bstrVal = nullptr;
            // Null text still comes out as VT_BSTR but with a null pointer, whereas empty text
            // gets an allocated BSTR of length zero.
            if (!nullText_) {
                value->bstrVal =
                    SysAllocStringLen(text_.data(), static_cast<unsigned>(text_.size()));
                if (!value->bstrVal) return E_OUTOFMEMORY;
            }
            break;
        case VT_UI4:
            value->ulVal = bits_;
            break;
        case VT_I4:
            value->lVal = static_cast<LONG>(bits_);
            break;
        case VT_BOOL:
            value->boolVal = static_cast<VARIANT_BOOL>(static_cast<WORD>(bits_));
            break;
        default:
            break;
    }
    // The type is written last, so a failed allocation does not leave a VT_BSTR mark behind.
    value->vt = type_;
    return S_OK;
}

DxDiagNode& DxDiagNode::AddChild(std::u16string_view name) {
    // Nodes are held by pointer, so references from earlier calls stay valid when the vector
    // grows. Equal names are not refused; Child finds the first.
    children_.push_back(std::make_unique<DxDiagNode>(std::u16string(name)));
    return *children_.back();
}

DxDiagNode& DxDiagNode::AddIndexedChild() {
    // The count before the insertion is the name, so the third child is called "2". Children added
    // under other names count too.
    return AddChild(Utf8ToWide(std::to_string(children_.size())));
}

DxDiagNode* DxDiagNode::Child(std::u16string_view name) {
    for (auto& child : children_) {
        if (child->name_ == name) return child.get();
    }
    return nullptr;
}

const DxDiagNode* DxDiagNode::Child(std::u16string_view name) const {
    return const_cast<DxDiagNode*>(this)->Child(name);
}

DxDiagNode& DxDiagNode::Set(std::u16string_view name, DxDiagValue value) {
    for (auto& prop : props_) {
        if (prop.first == name) {
            // Replacing keeps the property's place, and with it the index that EnumPropNames uses.
            prop.second = std::move(value);
            return *this;
        }
    }
    props_.emplace_back(std::u16string(name), std::move(value));
    return *this;
}

DxDiagNode& DxDiagNode::SetText(std::u16string_view name, std::u16string_view text) {
    return Set(name, DxDiagValue::Text(text));
}

DxDiagNode& DxDiagNode::SetText(std::u16string_view name, std::string_view utf8) {
    return Set(name, DxDiagValue::Text(Utf8ToWide(utf8)));
}

DxDiagNode& DxDiagNode::SetText(std::u16string_view name, const char* utf8) {
    // A string_view made from a null pointer would be undefined behaviour, so null becomes the
    // empty text.
    return SetText(name, std::string_view(utf8 ? utf8 : ""));
}

DxDiagNode& DxDiagNode::SetUInt(std::u16string_view name, DWORD value) {
    return Set(name, DxDiagValue::UInt(value));
}

DxDiagNode& DxDiagNode::SetInt(std::u16string_view name, LONG value) {
    return Set(name, DxDiagValue::Int(value));
}

DxDiagNode& DxDiagNode::SetBool(std::u16string_view name, bool value) {
    return Set(name, DxDiagValue::Bool(value));
}

bool DxDiagNode::Remove(std::u16string_view name) {
    for (auto it = props_.begin(); it != props_.end(); ++it) {
        if (it->first == name) {
            // Later properties move down one index, and pointers handed out by Prop may no longer
            // be valid.
            props_.erase(it);
            return true;
        }
    }
    return false;
}

const DxDiagValue* DxDiagNode::Prop(std::u16string_view name) const {
    for (const auto& prop : props_) {
        if (prop.first == name) return &prop.second;
    }
    return nullptr;
}

namespace {

// Counts the containers not yet destroyed, on all threads together; a reference that was never
// released shows as a count that stays above zero.
std::atomic<long> g_liveContainers{0};

// The fault that opening `node` shows: S_OK, a failure code, or S_OK with no container.
HRESULT OpenFault(const DxDiagNode& node, bool* empty) {
    if (FAILED(node.faults.open)) return node.faults.open;
    // The flag is set here and not cleared again, so one such node in the middle of a path makes
    // the whole lookup yield no container.
    if (node.faults.opensEmpty) *empty = true;
    return S_OK;
}

// Walks a dotted path below `from`; the whole name is tried as one child first, so a child
// whose own name holds a dot stays reachable.
const DxDiagNode* Resolve(const DxDiagNode& from, std::u16string_view path, HRESULT* hr,
                          bool* empty) {
    if (const DxDiagNode* whole = from.Child(path)) {
        *hr = OpenFault(*whole, empty);
        return whole;
    }
    const DxDiagNode* at = &from;
    while (true) {
        // For "A.B" the first pass finds A with dot at 1 and leaves "B"; the second gets npos,
        // takes the rest as the name and returns that node.
        const std::size_t dot = path.find(u'.');
        const DxDiagNode* next = at->Child(path.substr(0, dot));
        if (!next) {
            *hr = E_NOT_FOUND;
            return nullptr;
        }
        *hr = OpenFault(*next, empty);
        if (FAILED(*hr)) return nullptr;
        at = next;
        if (dot == std::u16string_view::npos) return at;
        path.remove_prefix(dot + 1);
    }
}

class TreeContainer final : public ComObject<IDxDiagContainer> {
  public:
    TreeContainer(std::shared_ptr<const DxDiagNode> tree, const DxDiagNode* node)
        : tree_(std::move(tree)), node_(node) {
        ++g_liveContainers;
    }
    ~TreeContainer() override { --g_liveContainers; }

    HRESULT GetNumberOfChildContainers(DWORD* count) override {
        if (!count) return E_POINTER;
        if (FAILED(node_->faults.count)) return node_->faults.count;
        *count = static_cast<DWORD>(node_->Children().size());
        return S_OK;
    }

    HRESULT EnumChildContainerNames(DWORD index, LPWSTR name, DWORD nameChars) override {
        if (!name || nameChars == 0) return E_INVALIDARG;
        if (index >= node_->Children().size()) return E_INVALIDARG;
        const DxDiagNode& child = *node_->Children()[index];
        // This fault belongs to the child being named, while the count fault belongs to the
        // container itself.
        if (FAILED(child.faults.name)) return child.faults.name;
        return StringCchCopyW(name, nameChars, child.Name().c_str());
    }

    HRESULT GetChildContainer(LPCWSTR name, IDxDiagContainer** child) override {
        if (!child) return E_POINTER;
        *child = nullptr;
        if (!name) return E_INVALIDARG;
        HRESULT hr = S_OK;
        bool empty = false;
        const DxDiagNode* found = Resolve(*node_, name, &hr, &empty);
        // An empty result returns S_OK with the child still null, so callers must check the
        // pointer as well as the code.
        if (FAILED(hr) || empty) return hr;
        return CreateDxDiagContainer(tree_, found, child);
    }

    HRESULT GetNumberOfProps(DWORD* count) override {
        if (!count) return E_POINTER;
        *count = static_cast<DWORD>(node_->Props().size());
        return S_OK;
    }

    HRESULT EnumPropNames(DWORD index, LPWSTR name, DWORD nameChars) override {
        if (!name || nameChars == 0) return E_INVALIDARG;
        if (index >= node_->Props().size()) return E_INVALIDARG;
        return StringCchCopyW(name, nameChars, node_->Props()[index].first.c_str());
    }

    HRESULT GetProp(LPCWSTR name, VARIANT* value) override {
        if (!value) return E_POINTER;
        if (!name) return E_INVALIDARG;
        const DxDiagValue* prop = node_->Prop(name);
        if (!prop) return E_NOT_FOUND;
        // Done after the lookup, so a missing property leaves the caller's value untouched. The
        // VARIANT must be initialised on entry, because its old content is released here.
        VariantClear(value);
        return prop->CopyTo(value);
    }

  private:
    // Owns a share of the whole tree, which keeps the raw node_ pointer valid for this container's
    // life.
    std::shared_ptr<const DxDiagNode> tree_;
    const DxDiagNode* node_;
};

class TreeProvider final : public ComObject<IDxDiagProvider> {
  public:
    explicit TreeProvider(DxDiagTreeBuilder builder) : builder_(std::move(builder)) {}

    HRESULT Initialize(DXDIAG_INIT_PARAMS* params) override {
        if (!params) return E_POINTER;
        if (params->dwSize != sizeof(DXDIAG_INIT_PARAMS) ||
            params->dwDxDiagHeaderVersion != DXDIAG_DX9_SDK_VERSION) {
            return E_INVALIDARG;
        }
        std::shared_ptr<const DxDiagNode> tree = builder_ ? builder_(*params) : nullptr;
        // Returning before the assignment lets a failed repeat call keep the earlier report.
        if (!tree) return E_FAIL;
        // Containers opened before a second Initialize keep the old tree through their own
        // pointer.
        tree_ = std::move(tree);
        return S_OK;
    }

    HRESULT GetRootContainer(IDxDiagContainer** root) override {
        if (!root) return E_POINTER;
        *root = nullptr;
        if (!tree_) return CO_E_NOTINITIALIZED;
        return CreateDxDiagContainer(tree_, tree_.get(), root);
    }

  private:
    DxDiagTreeBuilder builder_;
    std::shared_ptr<const DxDiagNode> tree_;
};

}  // namespace

HRESULT CreateDxDiagContainer(std::shared_ptr<const DxDiagNode> tree, const DxDiagNode* node,
                              IDxDiagContainer** container) {
    if (!container) return E_POINTER;
    *container = nullptr;
    if (!tree || !node) return E_INVALIDARG;
    // CreateComObject drops its own reference after QueryInterface, so the caller ends up with the
    // only one.
    return CreateComObject<TreeContainer>(IID_IDxDiagContainer, reinterpret_cast<void**>(container),
                                          std::move(tree), node);
}

long DxDiagContainerCount() {
    return g_liveContainers.load();
}

HRESULT CreateDxDiagTreeProvider(DxDiagTreeBuilder builder, REFIID iid, void** object) {
    return CreateComObject<TreeProvider>(iid, object, std::move(builder));
}
