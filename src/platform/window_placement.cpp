// window_placement.cpp: placement calls forwarded to the queue's implementation.
#include "platform/window_placement.h"

#include "platform/message_queue.h"

namespace platform {

// Reads and changes a window's place through the shared MessageQueue, which answers for sizes, and
// its backend, which answers for positions; *rect is written only after both answers arrive, so a
// failure leaves it as it was.
bool GetWindowRect(WindowHandle window, Rect* rect) {
  MessageQueue& q = MessageQueue::Instance();
  int width = 0, height = 0;
  Point at;
  if (!rect || !q.PictureSize(window, &width, &height) || !q.backend().PositionNative(window, &at))
    return false;
  *rect = Rect{at.x, at.y, at.x + width, at.y + height};
  return true;
}

bool SetWindowPos(WindowHandle window, int x, int y, int width, int height, uint32_t flags) {
  MessageQueue& q = MessageQueue::Instance();
  if (!q.Exists(window)) return false;
  // A refused size returns here, before the move and the show, so the window keeps its place.
  if (!(flags & kSwpNoSize) && !q.Resize(window, width, height)) return false;
  if (!(flags & kSwpNoMove)) q.backend().MoveNative(window, x, y);
  if (flags & kSwpShowWindow) q.Show(window, !(flags & kSwpNoActivate));
  return true;
}

Rect GetDesktopRect() { return MessageQueue::Instance().backend().DesktopBounds(); }

}  // namespace platform
