/*
 * Decides whether a window manager is running. With XCB and an X11 connection, it reads
 * _NET_SUPPORTING_WM_CHECK on the root window and then on the window that property names; in any
 * other build or session it assumes one runs. Atom interns a property name, and SupportingWindow
 * reads one window-valued property.
 */
#include "widgets/Desktop.h"

#include <QGuiApplication>

#ifdef ZP_HAVE_XCB
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace {

// XCB replies are released with free, and this alias ties that release to scope.
template <typename T>
using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    // only_if_exists is 1, so a name the server has never interned gives XCB_ATOM_NONE instead of
    // creating a new atom.
    const XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The window a running window manager names on the root window and on itself.
xcb_window_t SupportingWindow(xcb_connection_t* c, xcb_window_t window, xcb_atom_t check)
{
    const XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, check, XCB_ATOM_WINDOW, 0, 1), nullptr), &std::free);
    if (!reply || reply->type != XCB_ATOM_WINDOW || xcb_get_property_value_length(reply.get()) < 4)
        return XCB_WINDOW_NONE;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

} // namespace

bool DesktopHasWindowManager()
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // Without an X11 connection, or before the application exists, the answer matches the non-XCB
    // build.
    if (!x11)
        return true;
    xcb_connection_t* c = x11->connection();
    const xcb_setup_t* setup = xcb_get_setup(c);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
    const xcb_atom_t check = Atom(c, "_NET_SUPPORTING_WM_CHECK");
    if (!screen || check == XCB_ATOM_NONE)
        return false;
    // A window manager that died leaves the root's property behind; its child
    // window names itself only while it lives.
    const xcb_window_t wm = SupportingWindow(c, screen->root, check);
    return wm != XCB_WINDOW_NONE && SupportingWindow(c, wm, check) == wm;
}

#else

bool DesktopHasWindowManager() { return true; }

#endif
