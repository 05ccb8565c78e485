// The standard streams of a program built with em++, given to whoever runs
// it: a library for em++'s --js-library, in place of Emscripten's own
// fd_write and fd_read. Emscripten's own collect the output into lines, add a
// line feed at exit to a last line that lacks one, and read standard input in
// ways that serve neither Node nor a page; these hand over every byte as the
// program writes it and take exactly the bytes the runner gives.
//
// The runner passes two functions among the module's options:
//
//   write(fd, bytes)  bytes (a Uint8Array of its own) that the program wrote
//                     to fd 1 (standard output) or 2 (standard error).
//   read(max)         at most max bytes of standard input, as a Uint8Array:
//                     empty at the end of input. It may throw to stop the
//                     program where it waits (a page does, when the learner
//                     has not answered yet): the exception is no number, so
//                     it passes through the C++ exception glue and leaves
//                     callMain, which hands it to the module's quit(1, it).
//
// The C library's buffers are flushed at exit by the runtime (EXIT_RUNTIME):
// Emscripten's flush at exit stays, and it adds nothing, since nothing here
// fills its line buffers.
mergeInto(LibraryManager.library, {
  fd_write: function(fd, iov, iovcnt, pnum) {
    if (fd !== 1 && fd !== 2) {
      return {{{ cDefine('EBADF') }}};
    }
    var written = 0;
    for (var i = 0; i < iovcnt; i++) {
      var start = HEAPU32[(iov >> 2) + 2 * i];
      var length = HEAPU32[(iov >> 2) + 2 * i + 1];
      if (length > 0) {
        Module['write'](fd, HEAPU8.slice(start, start + length));
      }
      written += length;
    }
    HEAPU32[pnum >> 2] = written;
    return 0;
  },

  // The C library reads into several buffers at once (the caller's, then its
  // own): the bytes fill them in order.
  fd_read: function(fd, iov, iovcnt, pnum) {
    if (fd !== 0) {
      return {{{ cDefine('EBADF') }}};
    }
    var room = 0;
    for (var i = 0; i < iovcnt; i++) {
      room += HEAPU32[(iov >> 2) + 2 * i + 1];
    }
    var bytes = Module['read'](room);
    var done = 0;
    for (var j = 0; j < iovcnt && done < bytes.length; j++) {
      var start = HEAPU32[(iov >> 2) + 2 * j];
      var length = Math.min(HEAPU32[(iov >> 2) + 2 * j + 1], bytes.length - done);
      HEAPU8.set(bytes.subarray(done, done + length), start);
      done += length;
    }
    HEAPU32[pnum >> 2] = done;
    return 0;
  },
});
