// Run before lapkor-replay's WebAssembly under node (see app/headless/file_names.h): the
// arguments come from web/lapkor-replay.sh as hex, one byte a character, and every file name
// the program opens goes back to the system as those bytes.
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
