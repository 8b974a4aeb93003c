#include "compat/bstr.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "compat/wide_string.h"

namespace {

// The byte length of the text sits in the four bytes before the first character.
constexpr std::size_t kPrefixBytes = sizeof(std::uint32_t);

std::uint32_t* PrefixOf(BSTR text) {
    return reinterpret_cast<std::uint32_t*>(reinterpret_cast<char*>(text) - kPrefixBytes);
}

}  // namespace

BSTR SysAllocStringLen(const WCHAR* text, unsigned length) {
    const std::size_t bytes = std::size_t{length} * sizeof(WCHAR);
    if (bytes > 0x7FFFFFF0u) return nullptr;
    // The prefix is padded to keep the characters aligned as any allocation is.
    void* block = std::malloc(kPrefixBytes + bytes + sizeof(WCHAR));
    if (!block) return nullptr;
    auto* prefix = static_cast<std::uint32_t*>(block);
    *prefix = static_cast<std::uint32_t>(bytes);
    BSTR result = reinterpret_cast<BSTR>(static_cast<char*>(block) + kPrefixBytes);
    if (text) {
        std::memcpy(result, text, bytes);
    } else {
        std::memset(result, 0, bytes);
    }
    result[length] = 0;
    return result;
}

BSTR SysAllocString(LPCWSTR text) {
    if (!text) return nullptr;
    const std::size_t length = WideLength(text);
    if (length > 0x3FFFFFF0u) return nullptr;
    return SysAllocStringLen(text, static_cast<unsigned>(length));
}

void SysFreeString(BSTR text) {
    if (text) std::free(PrefixOf(text));
}

unsigned SysStringLen(BSTR text) {
    return text ? *PrefixOf(text) / sizeof(WCHAR) : 0;
}
