#!/bin/sh
# lapkor-replay compiled to WebAssembly, run by node: the same script protocol as the native one.
# node would quietly put /dev/null in place of a closed standard output, which the native
# replay refuses.
if ! [ -e /dev/fd/1 ]; then
    echo "lapkor-replay: cannot write standard output: Bad file descriptor" >&2
    exit 2
fi
# node takes arguments as UTF-8 text; they go as hex, each after an x, so that any bytes and
# empty arguments arrive as given (web/replay_under_node.js). Not as node's arguments nor in
# its environment: there the system takes no string over 128 kB, which an argument that it
# passed here could be once in hex. On descriptor 3, as a here-document.
arguments=
for argument in "$@"; do
    arguments="$arguments x$(printf '%s' "$argument" | od -An -tx1 -v | tr -d ' \n')"
done
export LAPKOR_REPLAY_ARGUMENTS_FD=3
# node would read /dev/null in place of a closed standard input, as if it were empty.
if ! [ -e /dev/fd/0 ]; then
    export LAPKOR_REPLAY_INPUT_CLOSED=1
fi
# node answers SIGUSR1 from its start by opening its inspector, which any local user could run
# code through; replay_under_node.js takes the signal over only later. Until then it opens at an
# address that nothing can listen on: a link-local one without its link.
exec node --inspect-port='[fe80::1]:9229' "$(dirname "$0")/lapkor-replay.js" 3<<END
$arguments
END
