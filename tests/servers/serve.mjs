// Stand-in FHIR GraphQL server and identity provider, on 127.0.0.1 only.
//
//   node serve.mjs [--graphql-port N] [--identity-port N] [--demo]
//
// Prints one JSON line once both listen: {"graphql": URL, "identity": AUTHORITY, "control": URL}.
// The identity provider answers the B2C paths "<authority>/oauth2/v2.0/authorize",
// "<authority>/oauth2/v2.0/token" and, for the OpenID configuration,
// "<authority>/v2.0/.well-known/openid-configuration". The control URL lets a test shape what comes next:
//   POST /control {"tokenExpiresIn": s, "isForgotPassword": b, "meNull": b,
//                  "graphqlError": text, "user": reference, "reset": true}
//   GET  /control/requests   every GraphQL request seen: {authorization, query, variables}
import http from 'node:http';
import { readFileSync } from 'node:fs';
import { randomUUID } from 'node:crypto';
import { buildSchema, parse, validate, execute } from 'graphql';
import { OAuth2Server } from 'oauth2-mock-server';

const HOST = '127.0.0.1';
const AUTHORITY_PATH = '/qorvin.onmicrosoft.com/B2C_1_signin';

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at >= 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}

const schema = buildSchema(readFileSync(new URL('./schema.graphql', import.meta.url), 'utf8'));

const DEMO_USER = 'Practitioner/demo-practitioner';
const store = {
  user: DEMO_USER,
  devices: [],
  practitionerRoles: [
    {
      id: 'role-ict',
      active: true,
      code: [{ text: 'ICT', coding: [{ system: 'http://qorvin.example/roles', code: 'ict' }] }],
      organization: { reference: 'Organization/demo-clinic' },
      practitioner: { reference: DEMO_USER },
    },
    {
      id: 'role-research',
      active: true,
      code: [{ coding: [{ code: 'researcher' }] }],
      practitioner: { reference: DEMO_USER },
    },
  ],
};
let control = {};
let requests = [];

function reference(value) {
  return value?.reference;
}

const root = {
  DeviceConnection(args) {
    const edges = store.devices
      .filter((d) => !args.identifier || d.identifier?.some((i) => i.value === args.identifier))
      .map((resource) => ({ mode: 'match', score: null, resource }));
    return { count: edges.length, offset: 0, pageSize: 50, edges };
  },
  PractitionerRoleConnection(args) {
    const edges = store.practitionerRoles
      .filter((r) => !args.practitioner || reference(r.practitioner) === args.practitioner)
      .map((resource) => ({ mode: 'match', score: null, resource }));
    return { count: edges.length, offset: 0, pageSize: 50, edges };
  },
  Me(_args, context) {
    if (control.meNull || !context.authorization) return null;
    return { reference: store.user };
  },
  DeviceCreate({ res }) {
    const device = { ...JSON.parse(JSON.stringify(res)), id: randomUUID() };
    store.devices.push(device);
    return device;
  },
};

function readBody(req) {
  return new Promise((resolve, reject) => {
    const chunks = [];
    req.on('data', (c) => chunks.push(c));
    req.on('end', () => resolve(Buffer.concat(chunks).toString('utf8')));
    req.on('error', reject);
  });
}

function answer(res, status, body) {
  res.writeHead(status, { 'content-type': 'application/json' });
  res.end(JSON.stringify(body));
}

async function handleGraphql(req, res) {
  let body;
  try {
    body = JSON.parse(await readBody(req));
  } catch {
    return answer(res, 400, { errors: [{ message: 'Body is not JSON' }] });
  }
  const authorization = req.headers.authorization ?? null;
  requests.push({ authorization, query: body.query, variables: body.variables ?? null });
  if (control.graphqlError) {
    const message = control.graphqlError;
    delete control.graphqlError;
    return answer(res, 200, { errors: [{ message }] });
  }
  let document;
  try {
    document = parse(body.query);
  } catch (error) {
    return answer(res, 400, { errors: [{ message: `Syntax: ${error.message}` }] });
  }
  const errors = validate(schema, document);
  if (errors.length > 0)
    return answer(res, 400, { errors: errors.map((e) => ({ message: e.message })) });
  const result = await execute({
    schema,
    document,
    rootValue: root,
    contextValue: { authorization },
    variableValues: body.variables ?? {},
  });
  answer(res, 200, result);
}

async function handleControl(req, res) {
  if (req.method === 'GET' && req.url === '/control/requests') return answer(res, 200, requests);
  if (req.method !== 'POST' || req.url !== '/control') return answer(res, 404, {});
  const change = JSON.parse((await readBody(req)) || '{}');
  if (change.reset) {
    control = {};
    requests = [];
    store.devices = [];
    store.user = DEMO_USER;
  }
  if (change.user !== undefined) store.user = change.user;
  Object.assign(control, change);
  answer(res, 200, control);
}

const graphqlServer = http.createServer((req, res) => {
  const done = (error) => {
    if (error) answer(res, 500, { errors: [{ message: String(error) }] });
  };
  if (req.url.startsWith('/control')) return handleControl(req, res).catch(done);
  if (req.method === 'POST' && req.url === '/graphql') return handleGraphql(req, res).catch(done);
  answer(res, 404, { errors: [{ message: 'Not found' }] });
});

const identity = new OAuth2Server(undefined, undefined, {
  endpoints: {
    authorize: `${AUTHORITY_PATH}/oauth2/v2.0/authorize`,
    token: `${AUTHORITY_PATH}/oauth2/v2.0/token`,
    wellKnownDocument: `${AUTHORITY_PATH}/v2.0/.well-known/openid-configuration`,
  },
});
await identity.issuer.keys.generate('RS256');
identity.service.on('beforeTokenSigning', (token) => {
  token.payload.sub = store.user;
  if (control.tokenExpiresIn !== undefined)
    token.payload.exp = Math.floor(Date.now() / 1000) + control.tokenExpiresIn;
  if (control.isForgotPassword !== undefined) token.payload.isForgotPassword = control.isForgotPassword;
});

await new Promise((resolve) =>
  graphqlServer.listen(Number(option('--graphql-port', '0')), HOST, resolve),
);
await identity.start(Number(option('--identity-port', '0')), HOST);
const graphqlBase = `http://${HOST}:${graphqlServer.address().port}`;
const identityBase = `http://${HOST}:${identity.address().port}`;
// Named by the address it listens on (not "localhost"), so the OpenID configuration's
// endpoints are on the authority's host, as a real provider's are.
identity.issuer.url = identityBase;
process.stdout.write(
  JSON.stringify({
    graphql: `${graphqlBase}/graphql`,
    identity: `${identityBase}${AUTHORITY_PATH}`,
    control: `${graphqlBase}/control`,
  }) + '\n',
);

// Ends with its parent: stdin closes when the process that started it goes.
process.stdin.on('end', () => process.exit(0));
process.stdin.resume();
for (const signal of ['SIGTERM', 'SIGINT']) process.on(signal, () => process.exit(0));
