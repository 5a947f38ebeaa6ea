// Run before lapkor-replay's WebAssembly under node, to undo what node changes on the way
// (web/lapkor-replay.sh sets the variables).
// SIGUSR1: node opens its inspector on 127.0.0.1:9229 then, through which any local user could
// run code as the replay's user. Listening to the signal and stopping puts the system's own
// handling back in place of node's, so the signal ends the replay, as it ends the native one,
// even while a read blocks.
{
    const listener = () => {};
    process.on("SIGUSR1", listener);
    process.removeListener("SIGUSR1", listener);
}
// A signal sent before that has opened the inspector, or soon will, where node could listen
// (not under web/lapkor-replay.sh; run by hand): it is closed as it opens (node tells its
// cluster workers then) or wherever it is found open, and the signal ends the replay all the
// same. Unless node was asked for an inspector.
const endIfASignalOpenedTheInspector = () => {
    const inspector = require("inspector");
    const asked = [...process.execArgv, ...(process.env.NODE_OPTIONS ?? "").split(/\s+/)]
        .some((option) => /^--inspect(-brk|-wait)?(=|$)/.test(option));
    if (inspector.url() !== undefined && !asked) {
        inspector.close();
        process.kill(process.pid, "SIGUSR1");
    }
};
process.on("internalMessage", (message) => {
    if (message && message.cmd === "NODE_DEBUG_ENABLED") {
        endIfASignalOpenedTheInspector();
    }
});
endIfASignalOpenedTheInspector();
Module["preRun"] = [endIfASignalOpenedTheInspector];
// Arguments and file names: node takes them as UTF-8 text, which cannot hold every byte (see
// app/files/file_names.h). The arguments come as hex on a descriptor, one byte a character,
// since an argument twice as long could be too long for the system to pass; every file name
// the program opens goes back to the system as those bytes.
if (process.env.LAPKOR_REPLAY_ARGUMENTS_FD !== undefined) {
    const files = require("fs");
    const descriptor = Number(process.env.LAPKOR_REPLAY_ARGUMENTS_FD);
    const words = files.readFileSync(descriptor, "latin1");
    files.closeSync(descriptor);
    Module["arguments"] = words.split(/\s/)
        .filter((word) => word !== "")
        .map((word) => Buffer.from(word.slice(1), "hex").toString("latin1"));
    // emscripten cuts each part of a name that it opens to 255 bytes, which opens another file
    // than the one named, or none: the system has the whole name, and answers for it.
    let named;
    Module["preRun"].push(() => {
        const open = Module["FS"].open;
        Module["FS"].open = (path, ...rest) => {
            named = path;
            try {
                return open(path, ...rest);
            } finally {
                named = undefined;
            }
        };
    });
    const cut = (path) => path.split("/").map((part) => part.substr(0, 255)).join("/");
    for (const name of ["openSync", "statSync", "lstatSync"]) {
        const call = files[name];
        files[name] = (path, ...rest) => {
            const whole = named !== undefined && path === cut(named) ? named : path;
            return call(typeof whole === "string" ? Buffer.from(whole, "latin1") : whole, ...rest);
        };
    }
}
// A closed standard input: node reads /dev/null in its place, so reading it fails here as it
// does natively.
if (process.env.LAPKOR_REPLAY_INPUT_CLOSED !== undefined) {
    const files = require("fs");
    const read = files.readSync;
    files.readSync = (fd, ...rest) => {
        if (fd === 0) {
            throw Object.assign(new Error("EBADF: bad file descriptor, read"), {code: "EBADF"});
        }
        return read(fd, ...rest);
    };
}
// emscripten's C library words some of the system's errors otherwise than the native one: the
// reason that ends a message on standard error is put in the native words.
{
    const files = require("fs");
    const nativeWords = new Map([
        ["I/O error", "Input/output error"],
        ["Out of memory", "Cannot allocate memory"],
        ["Resource busy", "Device or resource busy"],
        ["Cross-device link", "Invalid cross-device link"],
        ["No file descriptors available", "Too many open files"],
        ["Invalid seek", "Illegal seek"],
        ["Filename too long", "File name too long"],
        ["Symbolic link loop", "Too many levels of symbolic links"],
        ["Value too large for data type", "Value too large for defined data type"],
        ["Quota exceeded", "Disk quota exceeded"],
        ["Not supported", "Operation not supported"],
        ["Illegal byte sequence", "Invalid or incomplete multibyte or wide character"],
    ]);
    const write = files.writeSync;
    files.writeSync = (fd, buffer, offset, length, ...rest) => {
        if (fd === 2 && ArrayBuffer.isView(buffer) && Number.isInteger(offset)) {
            const text = Buffer.from(buffer.buffer, buffer.byteOffset + offset, length)
                .toString("latin1");
            const reason = /: ([^:]+)$/.exec(text);
            const words = reason === null ? undefined : nativeWords.get(reason[1]);
            if (words !== undefined) {
                const reworded = Buffer.from(text.slice(0, reason.index + 2) + words, "latin1");
                for (let done = 0; done < reworded.length;) {
                    done += write(fd, reworded, done, reworded.length - done, ...rest);
                }
                return length;
            }
        }
        return write(fd, buffer, offset, length, ...rest);
    };
}
