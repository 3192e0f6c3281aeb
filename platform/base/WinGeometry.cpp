/*
 * Removes one rectangle from another, but only when the removed part is a full band along one
 * edge; otherwise the result is the first rectangle unchanged.
 */
#include "platform/base/WinGeometry.h"

BOOL SubtractRect(RECT* d, const RECT* a, const RECT* b) {
    if (!d || !a || !b) return FALSE;
    RECT r = *a;
    RECT x;
    // Example: a = {0,0,10,10} and b = {0,0,4,10} overlap in a full-height strip on the left, so r
    // becomes {4,0,10,10}. If b covers all of a, r empties, and d is zeroed and FALSE returned.
    if (IntersectRect(&x, a, b)) {
        if (x.top == a->top && x.bottom == a->bottom) {
            if (x.left == a->left) r.left = x.right;
            else if (x.right == a->right) r.right = x.left;
        } else if (x.left == a->left && x.right == a->right) {
            if (x.top == a->top) r.top = x.bottom;
            else if (x.bottom == a->bottom) r.bottom = x.top;
        }
    }
    if (IsRectEmpty(&r)) {
        *d = RECT{};
        return FALSE;
    }
    *d = r;
    return TRUE;
}
