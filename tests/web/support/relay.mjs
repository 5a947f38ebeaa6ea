// A slow link in front of a local server, for the whole browser at once: a TCP relay on
// 127.0.0.1 that holds every byte for half the round trip in each direction and lets the bytes
// of all connections together through at the link's rate per direction, as one mobile link
// does (Chromium's own emulation throttles each request on its own, and leaves the connections'
// handshakes out). It counts the bytes each way, headers and all.
import net from "node:net";
import {performance} from "node:perf_hooks";

// Pieces small enough that the connections of one visit share the link fairly.
const piece = 4096;

// One direction of the link: bytes leave in the order they came, at `bytesPerSecond`, and
// arrive `delay` ms later.
function direction(bytesPerSecond, delay) {
    let free = 0;
    const link = {
        bytes: 0,
        // `deliver` is called with each piece (and with null for the end) when it arrives.
        send(chunk, deliver) {
            for (let at = 0; at < Math.max(chunk?.length ?? 0, 1); at += piece) {
                const part = chunk && chunk.subarray(at, at + piece);
                const now = performance.now();
                free = Math.max(now, free) + (part ? part.length * 1000 / bytesPerSecond : 0);
                link.bytes += part ? part.length : 0;
                setTimeout(() => deliver(part), free + delay - now);
            }
        },
    };
    return link;
}

// The relay to `port` on 127.0.0.1: {url, bytes: () => ({down, up}), connections, close}.
export async function startRelay(port, {roundTrip = 150, down = 1.6e6, up = 0.75e6} = {}) {
    const downlink = direction(down / 8, roundTrip / 2);
    const uplink = direction(up / 8, roundTrip / 2);
    const sockets = new Set();
    let connections = 0;
    const relay = net.createServer((client) => {
        ++connections;
        const server = net.connect(port, "127.0.0.1");
        for (const socket of [client, server]) {
            sockets.add(socket);
            socket.on("close", () => sockets.delete(socket));
            socket.on("error", () => {
                client.destroy();
                server.destroy();
            });
        }
        const pass = (from, to, link) => {
            const deliver = (part) => {
                if (to.destroyed) {
                    return;
                }
                if (part) {
                    to.write(part);
                } else {
                    to.end();
                }
            };
            from.on("data", (data) => link.send(data, deliver));
            from.on("end", () => link.send(null, deliver));
        };
        // The handshake costs the client a round trip before its first byte, as on the link.
        client.pause();
        setTimeout(() => {
            client.resume();
            pass(client, server, uplink);
            pass(server, client, downlink);
        }, roundTrip);
    });
    await new Promise((resolve) => relay.listen(0, "127.0.0.1", resolve));
    return {
        url: `http://127.0.0.1:${relay.address().port}/`,
        bytes: () => ({down: downlink.bytes, up: uplink.bytes}),
        connections: () => connections,
        close: () => new Promise((resolve) => {
            sockets.forEach((socket) => socket.destroy());
            relay.close(resolve);
        }),
    };
}
