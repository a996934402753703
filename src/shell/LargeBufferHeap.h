#pragma once

class QQuickWindow;

namespace orvane {

// Makes the C library give every large allocation a mapping of its own, returned to the
// system when freed, for the whole process.
//
// Artwork loading makes short-lived buffers of several megabytes: the downloaded file and,
// for formats that cannot be decoded at a reduced size, the full picture before it is scaled
// to its card. glibc raises its mapping and trimming thresholds after the first such buffer
// is freed, so the later ones come from the image threads' heaps, and those heaps then keep
// megabytes of freed space resident that no card uses. Measured with posters ten times the
// card's size, resident memory after scrolling a full home page grew 1.3 to 1.75 times as
// much as with card-size posters; with fixed thresholds about as much. Does nothing where
// the C library is not glibc.
void keepLargeBuffersOffTheHeap();

// The same, once `window` has shown its first frame (on the GUI thread, right after). Until
// then glibc's moving thresholds let the start-up's large short-lived buffers (the OpenGL
// driver's while it makes its context and draws that frame among them) reuse freed heap space
// instead of each taking fresh pages from the system. Left alone while pages of cards hold
// the heap open (CardBufferReuse): the last of them sets it when it goes.
void keepLargeBuffersOffTheHeapAfterFirstFrame(QQuickWindow& window);

} // namespace orvane
