#pragma once

// The lock keys as the window system reports them: on X11 the keyboard's
// indicator lights, by the keymaps' convention light 1 Caps Lock, 2 Num Lock
// and 3 Scroll Lock. Elsewhere (Wayland, the offscreen platform) the state is
// not known and every key counts as off.
struct LockKeyState {
    bool known = false;
    bool capsLock = false;
    bool numLock = false;
    bool scrollLock = false;

    // One round trip to the X server; needs a GUI application, and without one
    // (or on another platform) returns the unknown state.
    static LockKeyState Query();
};
