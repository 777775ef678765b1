// Stand-in servers that misbehave, on 127.0.0.1 only, for the network limits of the clients.
//
//   node faulty.mjs
//
// Prints one JSON line once both listen: {"base": URL, "other": URL}. Under "base" the first
// path segment chooses the behaviour, whatever follows it (a GraphQL endpoint or a B2C
// authority's "/oauth2/v2.0/token"):
//   /silent/...    accepts the request and never answers
//   /endless/...   answers 200 with a body that never ends (about 3 MB/s)
//   /redirect/...  answers 307 to the same path on "other", a different origin
//   /held/...      holds the request until POST /control/release answers every held one with
//                  fresh tokens; GET /control/held gives how many were held so far
//   /hostile/device/...  a device search answer whose texts carry terminal escape sequences
//   /hostile/error/...   a GraphQL error whose message carries them
//   /hostile/status/...  a 500 whose body carries them
// "other" answers every request with an empty GraphQL answer and records it:
//   GET /control/seen   [{path, authorization}]
import http from 'node:http';

const HOST = '127.0.0.1';
let held = [];
let heldCount = 0;
let released = 0;
const seen = [];

function fakeJwt(payload) {
  const part = (o) => Buffer.from(JSON.stringify(o)).toString('base64url');
  return `${part({ alg: 'none', typ: 'JWT' })}.${part(payload)}.signature`;
}

function json(res, status, body) {
  res.writeHead(status, { 'content-type': 'application/json' });
  res.end(JSON.stringify(body));
}

const other = http.createServer((req, res) => {
  if (req.url === '/control/seen') return json(res, 200, seen);
  seen.push({ path: req.url, authorization: req.headers.authorization ?? null });
  req.resume();
  req.on('end', () => json(res, 200, { data: {} }));
});

const base = http.createServer((req, res) => {
  if (req.url === '/control/held') return json(res, 200, { held: heldCount });
  if (req.url === '/control/release') {
    released += 1;
    const waiting = held;
    held = [];
    for (const r of waiting)
      json(r, 200, {
        access_token: fakeJwt({ exp: Math.floor(Date.now() / 1000) + 3600, round: released }),
        refresh_token: `refresh-${released}`,
        expires_in: 3600,
      });
    return json(res, 200, { released: waiting.length });
  }
  const kind = req.url.split('/')[1];
  req.resume();
  if (kind === 'silent') return; // never answers
  if (kind === 'endless') {
    // Paced like a fast network rather than as fast as loopback takes it: Qt's HTTP thread
    // reads a chunked body for as long as the socket has bytes waiting, so a sender that
    // always outpaces it keeps the data from ever reaching the client's own checks.
    res.writeHead(200, { 'content-type': 'application/json' });
    const chunk = Buffer.alloc(16 * 1024, 0x20);
    const timer = setInterval(() => {
      if (res.destroyed) return clearInterval(timer);
      res.write(chunk);
    }, 5);
    res.on('close', () => clearInterval(timer));
    return res.write('{"data": "');
  }
  if (kind === 'redirect') {
    res.writeHead(307, { location: `http://${HOST}:${other.address().port}${req.url}` });
    return res.end();
  }
  if (kind === 'hostile') {
    const escape = '\u001b]0;owned\u0007\u001b[2J';
    const mode = req.url.split('/')[2];
    if (mode === 'device') {
      const resource = {
        id: `device${escape}`,
        identifier: [{ value: `cpu${escape}` }],
        owner: { reference: `Organization/${escape}` },
      };
      return json(res, 200, {
        data: { DeviceConnection: { count: 1, edges: [{ mode: 'match', resource }] } },
      });
    }
    if (mode === 'error') return json(res, 200, { errors: [{ message: `bad${escape}` }] });
    res.writeHead(500, { 'content-type': 'text/plain' });
    return res.end(`broken${escape}`);
  }
  if (kind === 'held') {
    heldCount += 1;
    held.push(res);
    return;
  }
  json(res, 404, {});
});

await new Promise((resolve) => base.listen(0, HOST, resolve));
await new Promise((resolve) => other.listen(0, HOST, resolve));
process.stdout.write(
  JSON.stringify({
    base: `http://${HOST}:${base.address().port}`,
    other: `http://${HOST}:${other.address().port}`,
  }) + '\n',
);

// Ends with its parent: stdin closes when the process that started it goes.
process.stdin.on('end', () => process.exit(0));
process.stdin.resume();
for (const signal of ['SIGTERM', 'SIGINT']) process.on(signal, () => process.exit(0));
