// SPDX-FileCopyrightText: 2026 The Tarvolin developers
// SPDX-License-Identifier: GPL-3.0-or-later
/* Drops a file on the largest window of the X display that takes drops, as a file manager does
 * with the XDND protocol: xdnd_drop FILE. Wine turns the drop into the WM_DROPFILES of the
 * Windows window under the point. Exits with 1 when no window takes it within ten seconds. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

// Plays the source side of one XDND drop over a single X connection. main opens the display and
// interns the atoms first, because ReadAware, FindTarget and Send all read them from these
// statics. FindTarget then picks the window, Send delivers XdndEnter and XdndPosition, and the
// event loop in main does the rest. There the first status message triggers the drop, requests for
// the selection are answered with the file's URI, and the finished message ends the program with
// 0.
static Display* display;
static Atom aware, selection, enter, position, status, drop, finished, copy, uriList;

// Gives the version stored in the window's XdndAware property, or 0 when the property is absent or
// cannot be read, so a caller need only test for a value above 0. The data is freed even when the
// count does not fit.
static long ReadAware(Window window) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = NULL;
  long version = 0;
  if (XGetWindowProperty(display, window, aware, 0, 1, False, AnyPropertyType, &type, &format,
                         &count, &after, &data) == Success &&
      data != NULL && count == 1) {
    // Xlib returns items of format 32 as an array of longs, also where a long has 64 bits, and
    // Atom is such a long.
    version = (long)*(Atom*)data;
  }
  if (data != NULL) {
    XFree(data);
  }
  return version;
}

/* The largest mapped window, at most two levels below the root, that announces XdndAware. */
static Window FindTarget(Window parent, int depth, long* area, long* version) {
  Window root, up, *children = NULL, best = None;
  unsigned int count = 0;
  if (!XQueryTree(display, parent, &root, &up, &children, &count)) {
    return None;
  }
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, children[i], &attributes) ||
        attributes.map_state != IsViewable) {
      continue;
    }
    const long seen = ReadAware(children[i]);
    const long size = (long)attributes.width * attributes.height;
    // The area is shared by the whole recursion, so a window has to be strictly larger than every
    // one seen before it. A parent is measured before its children, and a child of the same size
    // does not replace it.
    if (seen > 0 && size > *area) {
      *area = size;
      *version = seen;
      best = children[i];
    }
    if (depth > 0) {
      // The deeper search returns a window only when it beat the area so far, so its result may
      // replace best without another comparison.
      Window below = FindTarget(children[i], depth - 1, area, version);
      if (below != None) {
        best = below;
      }
    }
  }
  if (children != NULL) {
    XFree(children);
  }
  return best;
}

// The source window goes into the first data item, which is where XDND expects it, and l1 to l4
// fill items 1 to 4.
static void Send(Window target, Atom kind, long l1, long l2, long l3, long l4, Window source) {
  XEvent event;
  memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.display = display;
  event.xclient.window = target;
  event.xclient.message_type = kind;
  event.xclient.format = 32;
  event.xclient.data.l[0] = (long)source;
  event.xclient.data.l[1] = l1;
  event.xclient.data.l[2] = l2;
  event.xclient.data.l[3] = l3;
  event.xclient.data.l[4] = l4;
  // With an empty event mask the X server delivers the event to the client that created the target
  // window.
  XSendEvent(display, target, False, NoEventMask, &event);
  XFlush(display);
}

int main(int argc, char** argv) {
  if (argc != 2 || (display = XOpenDisplay(NULL)) == NULL) {
    fprintf(stderr, "usage: xdnd_drop FILE, with DISPLAY set\n");
    return 2;
  }
  aware = XInternAtom(display, "XdndAware", False);
  selection = XInternAtom(display, "XdndSelection", False);
  enter = XInternAtom(display, "XdndEnter", False);
  position = XInternAtom(display, "XdndPosition", False);
  status = XInternAtom(display, "XdndStatus", False);
  drop = XInternAtom(display, "XdndDrop", False);
  finished = XInternAtom(display, "XdndFinished", False);
  copy = XInternAtom(display, "XdndActionCopy", False);
  uriList = XInternAtom(display, "text/uri-list", False);
  const Window root = DefaultRootWindow(display);
  // The window is not mapped. It exists to own the selection and to be the address for the
  // target's replies.
  const Window source = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
  // Ownership has to come before XdndEnter, since the target fetches the data by asking the owner
  // of this selection.
  XSetSelectionOwner(display, selection, source, CurrentTime);

  Window target = None;
  long version = 0;
  // 100 tries with a pause of 100 ms make about ten seconds.
  for (int tries = 0; tries < 100 && target == None; ++tries) {
    long area = 0;
    target = FindTarget(root, 2, &area, &version);
    if (target == None) {
      usleep(100000);
    }
  }
  if (target == None) {
    fprintf(stderr, "xdnd_drop: no window takes drops\n");
    return 1;
  }
  // The source speaks the lower of its own version and the target's, so a target announcing 4 gets
  // 4.
  if (version > 5) {
    version = 5;
  }
  XWindowAttributes attributes;
  XGetWindowAttributes(display, target, &attributes);
  int x = 0, y = 0;
  Window child;
  XTranslateCoordinates(display, target, root, attributes.width / 2, attributes.height / 2, &x, &y,
                        &child);

  char uri[4200];
  snprintf(uri, sizeof uri, "file://%s\r\n", argv[1]);
  // The version sits in the top byte, 5 becoming 0x05000000. The lowest bit stays 0, which says
  // that the types are in the message itself, here just one.
  Send(target, enter, version << 24, (long)uriList, 0, 0, source);
  // The point is packed as x in the upper and y in the lower 16 bits, in root coordinates.
  Send(target, position, 0, ((long)x << 16) | y, CurrentTime, (long)copy, source);
  const time_t start = time(NULL);
  int dropped = 0;
  while (time(NULL) - start < 10) {
    // XNextEvent would block with an empty queue and the time limit would not be looked at.
    if (!XPending(display)) {
      usleep(10000);
      continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == SelectionRequest) {
      XSelectionRequestEvent* request = &event.xselectionrequest;
      XEvent reply;
      memset(&reply, 0, sizeof reply);
      reply.xselection.type = SelectionNotify;
      reply.xselection.requestor = request->requestor;
      reply.xselection.selection = request->selection;
      reply.xselection.target = request->target;
      reply.xselection.time = request->time;
      // A property of None tells the requestor that the conversion was refused; it stays so for
      // targets other than the URI list.
      reply.xselection.property = None;
      if (request->target == uriList) {
        XChangeProperty(display, request->requestor, request->property, uriList, 8, PropModeReplace,
                        (unsigned char*)uri, (int)strlen(uri));
        reply.xselection.property = request->property;
      }
      XSendEvent(display, request->requestor, False, NoEventMask, &reply);
      XFlush(display);
    } else if (event.type == ClientMessage && event.xclient.message_type == status && !dropped) {
      // Sent once, however many status messages arrive.
      Send(target, drop, 0, CurrentTime, 0, 0, source);
      dropped = 1;
    } else if (event.type == ClientMessage && event.xclient.message_type == finished) {
      return 0;
    }
  }
  fprintf(stderr, "xdnd_drop: the drop was not finished\n");
  return 1;
}
