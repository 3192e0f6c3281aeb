/*
 * Translates GDK key values to Windows virtual-key codes, and virtual keys back to the character a
 * key press would type. Letters, digits, keypad digits and F1 to F12 are mapped by range offset.
 * The rest go through a switch in which keypad variants share the code of their main key, and
 * anything else gives 0.
 */
#include "platform/host/live/KeyMap.h"

#include <gdk/gdk.h>

namespace qv {

UINT VirtualKeyOf(unsigned keyval) {
    // Upper-casing first lets 'a' and 'A' both map to 'A', the only code Windows has for a letter
    // key.
    guint upper = gdk_keyval_to_upper(keyval);
    if (upper >= GDK_KEY_A && upper <= GDK_KEY_Z) return 'A' + (upper - GDK_KEY_A);
    if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9) return '0' + (keyval - GDK_KEY_0);
    if (keyval >= GDK_KEY_KP_0 && keyval <= GDK_KEY_KP_9) return 0x60 + (keyval - GDK_KEY_KP_0);  // VK_NUMPAD0..
    if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F12) return 0x70 + (keyval - GDK_KEY_F1);       // VK_F1..
    switch (keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter: return VK_RETURN;
    case GDK_KEY_Escape: return VK_ESCAPE;
    case GDK_KEY_Tab:
    case GDK_KEY_ISO_Left_Tab:
    case GDK_KEY_KP_Tab: return VK_TAB;
    case GDK_KEY_BackSpace: return VK_BACK;
    case GDK_KEY_space:
    case GDK_KEY_KP_Space: return VK_SPACE;
    case GDK_KEY_Delete:
    case GDK_KEY_KP_Delete: return VK_DELETE;
    case GDK_KEY_Insert:
    case GDK_KEY_KP_Insert: return VK_INSERT;
    case GDK_KEY_Home:
    case GDK_KEY_KP_Home: return VK_HOME;
    case GDK_KEY_End:
    case GDK_KEY_KP_End: return VK_END;
    case GDK_KEY_Page_Up:
    case GDK_KEY_KP_Page_Up: return VK_PRIOR;
    case GDK_KEY_Page_Down:
    case GDK_KEY_KP_Page_Down: return VK_NEXT;
    case GDK_KEY_Left:
    case GDK_KEY_KP_Left: return VK_LEFT;
    case GDK_KEY_Right:
    case GDK_KEY_KP_Right: return VK_RIGHT;
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up: return VK_UP;
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down: return VK_DOWN;
    case GDK_KEY_Shift_L:
    case GDK_KEY_Shift_R: return VK_SHIFT;
    case GDK_KEY_Control_L:
    case GDK_KEY_Control_R: return VK_CONTROL;
    case GDK_KEY_Alt_L:
    case GDK_KEY_Alt_R: return VK_MENU;
    case GDK_KEY_Caps_Lock: return VK_CAPITAL;
    case GDK_KEY_Pause: return VK_PAUSE;
    default: return 0;
    }
}

bool IsModifierKey(UINT vk) { return vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU || vk == VK_CAPITAL; }

char16_t CharacterOf(UINT vk, unsigned state) {
    const bool shift = (state & GDK_SHIFT_MASK) != 0;
    const bool caps = (state & GDK_LOCK_MASK) != 0;
    // Shift and Caps Lock cancel each other: either one alone gives the capital, while both or
    // neither add 32 to give the lower-case letter.
    if (vk >= 'A' && vk <= 'Z') return static_cast<char16_t>((shift != caps) ? vk : vk + 32);
    if (vk >= '0' && vk <= '9') {
        static const char16_t shifted[] = u")!@#$%^&*(";
        // With Shift, the character is picked from the shifted table by digit, so '1' with Shift
        // is the entry at index 1.
        return shift ? shifted[vk - '0'] : static_cast<char16_t>(vk);
    }
    if (vk == VK_SPACE) return u' ';
    return 0;
}

}  // namespace qv
