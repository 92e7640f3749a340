/* close_window.c: asks the X window whose title contains a text to close, as
   its close button does (WM_DELETE_WINDOW). Exit 0 when a window was asked,
   1 when none has that title. Usage: close_window <title part> */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <string.h>

static int TitleContains(Display* d, Window w, const char* part) {
  Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  Atom net_name = XInternAtom(d, "_NET_WM_NAME", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = NULL;
  int found = 0;
  if (XGetWindowProperty(d, w, net_name, 0, 1024, False, utf8, &type, &format, &count, &after,
                         &data) == Success &&
      data) {
    found = strstr((const char*)data, part) != NULL;
    XFree(data);
  }
  return found;
}

static Window Find(Display* d, Window w, const char* part) {
  Window root, parent, *children = NULL, hit = 0;
  unsigned int n = 0;
  if (TitleContains(d, w, part)) return w;
  if (!XQueryTree(d, w, &root, &parent, &children, &n)) return 0;
  for (unsigned int i = 0; i < n && !hit; ++i) hit = Find(d, children[i], part);
  if (children) XFree(children);
  return hit;
}

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  Display* d = XOpenDisplay(NULL);
  if (!d) return 2;
  Window w = Find(d, DefaultRootWindow(d), argv[1]);
  if (!w) {
    XCloseDisplay(d);
    return 1;
  }
  XEvent e;
  memset(&e, 0, sizeof e);
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, w, False, NoEventMask, &e);
  XFlush(d);
  XCloseDisplay(d);
  return 0;
}
