// The platform pieces under the reader: bounded wide strings, BSTR, VARIANT, COM start-up and
// class creation, and the tree containers.
#include <gtest/gtest.h>

#include <thread>

#include "compat/dxdiag_tree.h"
#include "compat/wide_string.h"

namespace {

// The size counts the terminator too: "abc" fills the four units exactly, while "abcd" would need
// five. The failing copy still leaves the three characters that fit, terminated.
TEST(BoundedWideString, CopyCutsAndReportsTooSmallBuffer) {
    WCHAR buffer[4];
    EXPECT_EQ(StringCchCopyW(buffer, 4, u"abc"), S_OK);
    EXPECT_EQ(std::u16string(buffer), u"abc");
    EXPECT_EQ(StringCchCopyW(buffer, 4, u"abcd"), STRSAFE_E_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::u16string(buffer), u"abc");
    // With a size of zero there is no room even for a terminator, so this is a bad argument and
    // not a short buffer.
    EXPECT_EQ(StringCchCopyW(buffer, 0, u"a"), STRSAFE_E_INVALID_PARAMETER);
}

TEST(BoundedWideString, AppendCutsAndRefusesUnterminatedDestination) {
    WCHAR buffer[6] = u"ab";
    EXPECT_EQ(StringCchCatW(buffer, 6, u"cd"), S_OK);
    EXPECT_EQ(std::u16string(buffer), u"abcd");
    // "abcd" leaves one free unit beside the terminator, so just the "e" of "efg" is added before
    // the error is returned.
    EXPECT_EQ(StringCchCatW(buffer, 6, u"efg"), STRSAFE_E_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::u16string(buffer), u"abcde");
    // Neither unit is zero, so the text has no end within its stated size and there is nowhere to
    // append.
    WCHAR full[2] = {u'x', u'y'};
    EXPECT_EQ(StringCchCatW(full, 2, u"z"), STRSAFE_E_INVALID_PARAMETER);
}

TEST(BoundedWideString, PrintFormatsLikePrintf) {
    WCHAR buffer[64];
    // Each row formats one int. A precision sets the least number of digits, so 9 under `%0.2x`
    // becomes "09" and 0x10 stays "10"; a precision of zero prints nothing for the value 0.
    struct {
        LPCWSTR format;
        int value;
        std::u16string expected;
    } cases[] = {{u"0x800000%0.2x_bits", 9, u"0x80000009_bits"},
                 {u"%0.2x", 0x0f, u"0f"},
                 {u"%0.2x", 0x10, u"10"},
                 {u"[%5d]", -42, u"[  -42]"},
                 {u"[%-5d]", 42, u"[42   ]"},
                 {u"[%05d]", -42, u"[-0042]"},
                 {u"[%+d]", 3, u"[+3]"},
                 {u"%#X", 255, u"0XFF"},
                 {u"%o%%", 8, u"10%"},
                 {u"[%.0d]", 0, u"[]"}};
    for (const auto& c : cases) {
        ASSERT_EQ(StringCchPrintfW(buffer, 64, c.format, c.value), S_OK);
        EXPECT_EQ(std::u16string(buffer), c.expected);
    }
    // Arguments of three kinds in one call, a pointer, a 32-bit and a 64-bit number, show that
    // each conversion takes its own argument at the right width.
    ASSERT_EQ(StringCchPrintfW(buffer, 64, u"%s=%u/%lld", u"name", 7u, -9ll), S_OK);
    EXPECT_EQ(std::u16string(buffer), u"name=7/-9");
    // Five units hold four digits and the terminator, so 123456 is cut to "1234".
    EXPECT_EQ(StringCchPrintfW(buffer, 5, u"%d", 123456), STRSAFE_E_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::u16string(buffer), u"1234");
}

TEST(Bstr, KeepsLengthAndEmbeddedZeros) {
    // The explicit count is what carries the zero in the middle; a copy that looked for a
    // terminator would stop after "a". The length is counted in characters, not bytes.
    BSTR text = SysAllocStringLen(u"a\0b", 3);
    EXPECT_EQ(SysStringLen(text), 3u);
    EXPECT_EQ(BstrView(text), std::u16string_view(u"a\0b", 3));
    SysFreeString(text);
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
}

TEST(Variant, CopyIsDeepAndClearFreesText) {
    VARIANT source;
    VariantInit(&source);
    source.vt = VT_BSTR;
    source.bstrVal = SysAllocString(u"text");
    VARIANT copy;
    // The destination has to be a valid, empty variant before `VariantCopy` is given it.
    VariantInit(&copy);
    ASSERT_EQ(VariantCopy(&copy, &source), S_OK);
    // Two different pointers mean that each variant owns its text, so both can be cleared below
    // without freeing the same string twice.
    EXPECT_NE(copy.bstrVal, source.bstrVal);
    EXPECT_EQ(BstrView(copy.bstrVal), u"text");
    VariantClear(&source);
    VariantClear(&copy);
    EXPECT_EQ(copy.vt, VT_EMPTY);
}

TEST(Com, InitialisationCountsPerThreadAndRefusesOtherModel) {
    // COM start-up is counted per thread. A new thread begins at zero and takes its state with it,
    // so the other tests are not affected.
    std::thread([] {
        EXPECT_EQ(CoInitialize(nullptr), S_OK);
        EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
        // The thread is already in the apartment model chosen by `CoInitialize`. The refused call
        // is not counted, which is why the depth below is 2 and not 3.
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
        EXPECT_EQ(CoGetInitializeDepth(), 2);
        CoUninitialize();
        CoUninitialize();
        CoUninitialize();  // one too many: ignored
        EXPECT_EQ(CoGetInitializeDepth(), 0);
    }).join();
}

TEST(Com, CreateInstanceChecksItsPreconditions) {
    // The pointer starts as a non-null value so that the null check below proves that the failing
    // call cleared it.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(CLSID_DxDiagProvider, nullptr, CLSCTX_INPROC_SERVER,
                               IID_IDxDiagProvider, &object),
              CO_E_NOTINITIALIZED);
    EXPECT_EQ(object, nullptr);
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    const CLSID unknown = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    EXPECT_EQ(CoCreateInstance(unknown, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
              REGDB_E_CLASSNOTREG);
    // The class is known here, but its object does not offer the container interface, which gives
    // a different error from an unknown class.
    EXPECT_EQ(CoCreateInstance(CLSID_DxDiagProvider, nullptr, CLSCTX_INPROC_SERVER,
                               IID_IDxDiagContainer, &object),
              E_NOINTERFACE);
    ASSERT_EQ(CoCreateInstance(CLSID_DxDiagProvider, nullptr, CLSCTX_INPROC_SERVER,
                               IID_IDxDiagProvider, &object),
              S_OK);
    // The successful call handed over one reference, which is given back before COM is shut down.
    static_cast<IDxDiagProvider*>(object)->Release();
    CoUninitialize();
}

TEST(Com, RegistrationReplacesAndRestoresClass) {
    const CLSID clsid = {7, 7, 7, {7, 7, 7, 7, 7, 7, 7, 7}};
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    void* object = nullptr;
    {
        // The registration lasts as long as this block. The factory's own error comes back through
        // `CoCreateInstance`, which shows that the factory was reached; after the block the class
        // is unknown again.
        ClassRegistration registration(clsid, [](REFIID, void** out) {
            *out = nullptr;
            return E_NOTIMPL;
        });
        EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
                  E_NOTIMPL);
    }
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
              REGDB_E_CLASSNOTREG);
    CoUninitialize();
}

class TreeContainerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        DxDiagNode& section = tree_->AddChild(u"A");
        section.AddChild(u"B").SetUInt(u"n", 5);
        tree_->AddChild(u"dotted.name").SetUInt(u"n", 6);
        // The container is opened on the node given as second argument, here the root of the tree.
        ASSERT_EQ(CreateDxDiagContainer(tree_, tree_.get(), root_.Put()), S_OK);
    }
    DWORD ReadN(IDxDiagContainer* c) {
        VARIANT v;
        VariantInit(&v);
        EXPECT_EQ(c->GetProp(u"n", &v), S_OK);
        return v.ulVal;
    }
    // Declared before `root_`, so it is destroyed after it and the tree outlives the container
    // opened on it.
    std::shared_ptr<DxDiagNode> tree_ = std::make_shared<DxDiagNode>();
    ComPtr<IDxDiagContainer> root_;
};

TEST_F(TreeContainerTest, OpensByNameAndByDottedPath) {
    ComPtr<IDxDiagContainer> child;
    ASSERT_EQ(root_->GetChildContainer(u"A.B", child.Put()), S_OK);
    EXPECT_EQ(ReadN(child.Get()), 5u);
    // This child has a dot in its own name, so it must be found by its full name and not just by
    // splitting the path at the dot.
    ASSERT_EQ(root_->GetChildContainer(u"dotted.name", child.Put()), S_OK);
    EXPECT_EQ(ReadN(child.Get()), 6u);
    // "A" exists but has no "C". The failed call also leaves `child` empty, although it held a
    // container before.
    EXPECT_EQ(root_->GetChildContainer(u"A.C", child.Put()), E_NOT_FOUND);
    EXPECT_FALSE(child);
}

TEST_F(TreeContainerTest, EnumeratesNamesAndShowsFaults) {
    DWORD count = 0;
    ASSERT_EQ(root_->GetNumberOfChildContainers(&count), S_OK);
    EXPECT_EQ(count, 2u);
    WCHAR name[256];
    ASSERT_EQ(root_->EnumChildContainerNames(0, name, 256), S_OK);
    EXPECT_EQ(std::u16string(name), u"A");
    // Indexes start at zero, so with two children 2 is the first one out of range.
    EXPECT_EQ(root_->EnumChildContainerNames(2, name, 256), E_INVALIDARG);
    // The fault is set after `root_` was created and still takes effect. The open then reports
    // success but hands over no container, so a caller has to check both the result and the
    // pointer.
    tree_->Child(u"A")->faults.opensEmpty = true;
    ComPtr<IDxDiagContainer> child;
    EXPECT_EQ(root_->GetChildContainer(u"A", child.Put()), S_OK);
    EXPECT_FALSE(child);
    // `root_` is the one container still open, so the containers opened by the other tests have
    // been released.
    EXPECT_EQ(DxDiagContainerCount(), 1);
}

}  // namespace
