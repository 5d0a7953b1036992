// How the program asks for memory for its large texts.
#pragma once

namespace tw {

// Gives every large buffer (a book's text, its book file, its preview) its
// own pages, handed back to the system when the buffer goes.  By default the
// C library keeps freed large buffers in its heap once it has seen a few, so
// a conversion that frees one text and makes the next would hold both.  Call
// once at the start of a program, before other threads run.
void HandLargeBuffersBack();

}  // namespace tw
