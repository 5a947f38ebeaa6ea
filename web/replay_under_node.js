// Run before lapkor-replay's WebAssembly under node, to undo what node changes on the way
// (web/lapkor-replay.sh sets the variables).
// Arguments and file names: node takes them as UTF-8 text, which cannot hold every byte (see
// app/files/file_names.h). The arguments come as hex, one byte a character, and every file
// name the program opens goes back to the system as those bytes.
if (process.env.LAPKOR_REPLAY_ARGUMENTS !== undefined) {
    Module['arguments'] = process.env.LAPKOR_REPLAY_ARGUMENTS.split(' ')
        .filter((word) => word !== '')
        .map((word) => Buffer.from(word.slice(1), 'hex').toString('latin1'));
    const files = require('fs');
    for (const name of ['openSync', 'statSync', 'lstatSync']) {
        const call = files[name];
        files[name] = (path, ...rest) =>
            call(typeof path === 'string' ? Buffer.from(path, 'latin1') : path, ...rest);
    }
}
// A closed standard input: node reads /dev/null in its place, so reading it fails here as it
// does natively.
if (process.env.LAPKOR_REPLAY_INPUT_CLOSED !== undefined) {
    const files = require('fs');
    const read = files.readSync;
    files.readSync = (fd, ...rest) => {
        if (fd === 0) {
            throw Object.assign(new Error('EBADF: bad file descriptor, read'), {code: 'EBADF'});
        }
        return read(fd, ...rest);
    };
}
