// Desktop key symbols as Windows virtual keys, and the character Windows makes from a key.
#pragma once

#include "platform/base/WinDefs.h"

namespace qv {

// 0 for keys the program has no name for.
UINT VirtualKeyOf(unsigned keyval);
bool IsModifierKey(UINT vk);
// What TranslateMessage makes of the key with the modifier state given (GdkModifierType bits);
// 0 when it makes nothing.
char16_t CharacterOf(UINT vk, unsigned state);

}  // namespace qv
