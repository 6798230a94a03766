// The least of WASI that shiftsheet imports, over files held in memory: its arguments, its
// standard streams, and files opened by name from one folder, ".". Names, arguments and file
// contents are bytes, a name being a string of one character a byte; a folder's name ends in
// '/'. The program runs to its end at once, so nothing here waits.
const WASI_ERRNO = { badf: 8, inval: 28, isdir: 31, noent: 44, notdir: 54, spipe: 70 };

// Runs module with args, files (a Map of name to Uint8Array) and input, its standard input;
// gives back its standard output and error, as bytes, and its status.
function runModule(module, args, files, input) {
  const bytes = (s) => Uint8Array.from(s, (ch) => ch.charCodeAt(0));
  const argBytes = args.map((a) => bytes(a + '\0'));
  const written = { 1: [], 2: [] };
  // Each open file: its bytes, where it is read from, and its kind (2 device, 3 folder, 4 file).
  const fds = [{ data: input, at: 0, type: 2 }, { type: 2 }, { type: 2 }, { type: 3 }];
  let memory;
  const view = () => new DataView(memory.buffer);
  const heap = () => new Uint8Array(memory.buffer);
  const iovecs = (iovs, count) =>
    Array.from({ length: count }, (_, i) => [view().getUint32(iovs + i * 8, true), view().getUint32(iovs + i * 8 + 4, true)]);
  const wasi = {
    args_sizes_get(count, size) {
      view().setUint32(count, argBytes.length, true);
      view().setUint32(size, argBytes.reduce((n, a) => n + a.length, 0), true);
      return 0;
    },
    args_get(argv, buffer) {
      argBytes.forEach((a, i) => {
        view().setUint32(argv + i * 4, buffer, true);
        heap().set(a, buffer);
        buffer += a.length;
      });
      return 0;
    },
    fd_prestat_get(fd, out) {
      if (fd !== 3) return WASI_ERRNO.badf;
      view().setUint32(out, 0, true);
      view().setUint32(out + 4, 1, true);
      return 0;
    },
    fd_prestat_dir_name: (fd, path) => ((heap()[path] = 46), 0), // "."
    fd_fdstat_get(fd, out) {
      if (!fds[fd]) return WASI_ERRNO.badf;
      heap().fill(0, out, out + 24);
      view().setUint8(out, fds[fd].type);
      view().setBigUint64(out + 8, 0xffffffffn, true);
      view().setBigUint64(out + 16, 0xffffffffn, true);
      return 0;
    },
    fd_fdstat_set_flags: () => 0,
    path_open(dir, lookup, path, length, oflags, rights, inherited, flags, out) {
      const name = String.fromCharCode(...heap().subarray(path, path + length)).replace(/^(\.\/)+/, '');
      const file = files.get(name);
      const folder = files.has(name + '/') || name === '.';
      if (file === undefined && !folder) return WASI_ERRNO.noent;
      if (file !== undefined && oflags & 2) return WASI_ERRNO.notdir;
      fds.push(folder ? { type: 3 } : { data: file, at: 0, type: 4 });
      view().setUint32(out, fds.length - 1, true);
      return 0;
    },
    fd_read(fd, iovs, count, out) {
      const file = fds[fd];
      if (!file || file.type === 3) return file ? WASI_ERRNO.isdir : WASI_ERRNO.badf;
      let total = 0;
      for (const [at, size] of iovecs(iovs, count)) {
        const part = file.data.subarray(file.at, file.at + size);
        heap().set(part, at);
        file.at += part.length;
        total += part.length;
      }
      view().setUint32(out, total, true);
      return 0;
    },
    fd_write(fd, iovs, count, out) {
      if (!written[fd]) return WASI_ERRNO.badf;
      let total = 0;
      for (const [at, size] of iovecs(iovs, count)) {
        written[fd].push(heap().slice(at, at + size));
        total += size;
      }
      view().setUint32(out, total, true);
      return 0;
    },
    fd_seek(fd, offset, whence, out) {
      const file = fds[fd];
      if (!file || file.type !== 4) return file ? WASI_ERRNO.spipe : WASI_ERRNO.badf;
      const at = Number(offset) + [0, file.at, file.data.length][whence];
      if (at < 0) return WASI_ERRNO.inval;
      file.at = at;
      view().setBigUint64(out, BigInt(at), true);
      return 0;
    },
    fd_close: (fd) => (fds[fd] ? ((fds[fd] = undefined), 0) : WASI_ERRNO.badf),
    proc_exit(code) {
      throw { exitCode: code };
    },
  };
  const instance = new WebAssembly.Instance(module, { wasi_snapshot_preview1: wasi });
  memory = instance.exports.memory;
  let status = 0;
  try {
    instance.exports._start();
  } catch (e) {
    if (e?.exitCode === undefined) throw e;
    status = e.exitCode;
  }
  const joined = (parts) => {
    const all = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
    parts.reduce((at, p) => (all.set(p, at), at + p.length), 0);
    return all;
  };
  return { out: joined(written[1]), err: joined(written[2]), status };
}

if (typeof module !== 'undefined') module.exports = { runModule };
