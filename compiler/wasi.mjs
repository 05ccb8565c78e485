// The project's own host of a WASI program (wasm32-wasip1, as the in-page
// compiler builds it): the calls a console program of the collection makes,
// over three streams that the caller serves. It needs nothing of node, so
// that a page's worker can run it as the tests do.
//
//   runProgram(module, {read(max), write(fd, bytes), args}) -> {status, stop, thrown}
//
// read(max) returns at most max bytes of standard input, as one read() of a
// pipe does: fewer when fewer are there, none at the end of the input.
// write(fd, bytes) takes what the program writes to standard output (1) or
// standard error (2), one call for each write of the program. The result's status is the program's exit status; stop
// says why a program that did not exit stopped: "exception" (a C++ exception
// left main uncaught) or "trap" (a trap such as abort()'s), both with status
// 134, as a native program that aborts ends at a shell. Where the trap is
// the in-page libc++'s own stop at a throw it cannot make (its compiled part
// has no exceptions: std::stoi("abc"), std::string::at out of range), it
// says so first on standard error, and thrown names what natively is thrown
// there: "invalid_argument", say, for std::invalid_argument.

const SUCCESS = 0;
const EBADF = 8;
const EINVAL = 28;
const ENOSYS = 52;
const ESPIPE = 70;

const FILETYPE_UNKNOWN = 0;
const CLOCK_REALTIME = 0;

// proc_exit records the status and returns: wasi-libc's exit() runs into an
// unreachable instruction right after it, a trap that no catch of the
// program can intercept, so no destructor of a local runs, as natively.
class Exited {
  constructor(status) {
    this.status = status;
  }
}

// What libc++ built without exceptions writes where it would throw.
const LIBRARY_THROW = /(\w+) was thrown in -fno-exceptions mode/;
// How much of the end of standard error holds that line, to look for it.
const ERROR_TAIL = 1024;

export function runProgram(module, {read, write, args = ['program']}) {
  let memory = null;
  let exited = null;
  let errorTail = '';
  const errorText = new TextDecoder();
  const view = () => new DataView(memory.buffer);
  const bytes = (pointer, length) => new Uint8Array(memory.buffer, pointer, length);
  const encoded = args.map((arg) => new TextEncoder().encode(`${arg}\0`));

  // The buffers of an iovec array: [pointer, length] pairs.
  const buffers = (iovs, count) => {
    const list = [];
    for (let i = 0; i < count; i += 1) {
      list.push([view().getUint32(iovs + 8 * i, true), view().getUint32(iovs + 8 * i + 4, true)]);
    }
    return list;
  };

  const calls = {
    args_sizes_get(countPointer, sizePointer) {
      view().setUint32(countPointer, encoded.length, true);
      view().setUint32(sizePointer, encoded.reduce((total, arg) => total + arg.length, 0), true);
      return SUCCESS;
    },
    args_get(argvPointer, bufferPointer) {
      let at = bufferPointer;
      encoded.forEach((arg, i) => {
        view().setUint32(argvPointer + 4 * i, at, true);
        bytes(at, arg.length).set(arg);
        at += arg.length;
      });
      return SUCCESS;
    },
    environ_sizes_get(countPointer, sizePointer) {
      view().setUint32(countPointer, 0, true);
      view().setUint32(sizePointer, 0, true);
      return SUCCESS;
    },
    environ_get() {
      return SUCCESS;
    },
    // One read of standard input fills the buffers in their order, as
    // readv() does: wasi-libc reads into the caller's buffer and its own
    // at once, and a short read leaves the later buffers untouched.
    fd_read(fd, iovs, count, readPointer) {
      if (fd !== 0) {
        return EBADF;
      }
      const list = buffers(iovs, count);
      const wanted = list.reduce((total, [, length]) => total + length, 0);
      const got = wanted === 0 ? new Uint8Array(0) : read(wanted);
      if (got.length > wanted) {
        throw new Error(`read(${wanted}) returned ${got.length} bytes`);
      }
      let done = 0;
      for (const [pointer, length] of list) {
        const part = got.subarray(done, done + length);
        bytes(pointer, part.length).set(part);
        done += part.length;
      }
      view().setUint32(readPointer, done, true);
      return SUCCESS;
    },
    // One write of the program, all its buffers, is one call of write(),
    // as it is one writev() at a native pipe: where each call ends is where
    // the program's output left its buffer, a flush.
    fd_write(fd, iovs, count, writtenPointer) {
      if (fd !== 1 && fd !== 2) {
        return EBADF;
      }
      const list = buffers(iovs, count);
      const done = list.reduce((total, [, length]) => total + length, 0);
      if (done > 0) {
        // A copy: the program's memory may grow, or be written, after.
        const written = new Uint8Array(done);
        let at = 0;
        for (const [pointer, length] of list) {
          written.set(bytes(pointer, length), at);
          at += length;
        }
        if (fd === 2) {
          errorTail = (errorTail + errorText.decode(written, {stream: true}))
            .slice(-ERROR_TAIL);
        }
        write(fd, written);
      }
      view().setUint32(writtenPointer, done, true);
      return SUCCESS;
    },
    // The three streams are neither files nor a terminal, as at a pipe: the
    // C library buffers standard output fully and cannot seek.
    fd_fdstat_get(fd, pointer) {
      if (fd > 2) {
        return EBADF;
      }
      bytes(pointer, 24).fill(0);
      view().setUint8(pointer, FILETYPE_UNKNOWN);
      view().setBigUint64(pointer + 8, 0xffffffffffffffffn, true);
      view().setBigUint64(pointer + 16, 0xffffffffffffffffn, true);
      return SUCCESS;
    },
    fd_seek(fd) {
      return fd > 2 ? EBADF : ESPIPE;
    },
    fd_close(fd) {
      return fd > 2 ? EBADF : SUCCESS;
    },
    // No folder is opened to the program: it has the three streams only.
    fd_prestat_get() {
      return EBADF;
    },
    fd_prestat_dir_name() {
      return EBADF;
    },
    clock_time_get(id, precision, pointer) {
      if (id !== CLOCK_REALTIME && id !== 1) {
        return EINVAL;
      }
      view().setBigUint64(pointer, BigInt(Date.now()) * 1000000n, true);
      return SUCCESS;
    },
    random_get(pointer, length) {
      const target = bytes(pointer, length);
      for (let i = 0; i < length; i += 1) {
        target[i] = Math.floor(Math.random() * 256);
      }
      return SUCCESS;
    },
    proc_exit(status) {
      exited = new Exited(status);
    },
  };
  // Any other call the program names is there and fails, so that a
  // program that never makes it still loads.
  const imports = {};
  for (const {module: name, name: field, kind} of WebAssembly.Module.imports(module)) {
    if (kind !== 'function') {
      continue;
    }
    imports[name] = imports[name] || {};
    imports[name][field] = name === 'wasi_snapshot_preview1' && calls[field] ? calls[field]
      : () => ENOSYS;
  }

  const instance = new WebAssembly.Instance(module, imports);
  memory = instance.exports.memory;
  try {
    instance.exports._start();
  } catch (error) {
    if (exited !== null) {
      return {status: exited.status, stop: null};
    }
    if (error instanceof WebAssembly.Exception) {
      return {status: 134, stop: 'exception'};
    }
    if (error instanceof WebAssembly.RuntimeError) {
      const thrown = LIBRARY_THROW.exec(errorTail);
      return {status: 134, stop: 'trap', message: error.message,
              thrown: thrown ? thrown[1] : null};
    }
    throw error;  // the host's own fault, or the reader's
  }
  return {status: exited === null ? 0 : exited.status, stop: null};
}
