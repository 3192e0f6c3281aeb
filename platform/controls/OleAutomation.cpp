/*
 * Allocates BSTR texts on the C heap and defines the IUnknown and IDispatch interface ids. Each
 * BSTR points just past a UINT header holding its length in bytes; SysStringLen reads that header
 * and SysFreeString frees from the header's address.
 */
#include "platform/controls/OleAutomation.h"

#include <cstdlib>
#include <cstring>

// A BSTR is preceded by its length in bytes, as the program may ask SysStringLen for it.
BSTR SysAllocStringLen(const char16_t* text, UINT length) {
    // One block holds the header, length characters and a terminating zero; for length 5 that is
    // sizeof(UINT) + 12 bytes.
    void* block = std::malloc(sizeof(UINT) + (static_cast<std::size_t>(length) + 1) * sizeof(char16_t));
    if (!block) return nullptr;
    *static_cast<UINT*>(block) = length * static_cast<UINT>(sizeof(char16_t));
    auto* chars = reinterpret_cast<char16_t*>(static_cast<char*>(block) + sizeof(UINT));
    // A null text with a nonzero length gives that many zero characters.
    if (text && length) std::memcpy(chars, text, length * sizeof(char16_t));
    else if (length) std::memset(chars, 0, length * sizeof(char16_t));
    chars[length] = 0;
    return chars;
}

BSTR SysAllocString(const char16_t* text) {
    // A null text gives a null BSTR, which SysStringLen reports as 0 and SysFreeString ignores.
    if (!text) return nullptr;
    UINT n = 0;
    while (text[n]) ++n;
    return SysAllocStringLen(text, n);
}

void SysFreeString(BSTR text) {
    if (text) std::free(reinterpret_cast<char*>(text) - sizeof(UINT));
}

UINT SysStringLen(BSTR text) {
    if (!text) return 0;
    UINT bytes;
    std::memcpy(&bytes, reinterpret_cast<const char*>(text) - sizeof(UINT), sizeof bytes);
    return bytes / static_cast<UINT>(sizeof(char16_t));
}

const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
