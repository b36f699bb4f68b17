// A static web server of the tests' own on 127.0.0.1 that serves the page alone and records
// every request it gets.
import {createServer} from 'node:http';
import {readFileSync} from 'node:fs';
import {basename} from 'node:path';

// Serves `pagePath` as /<its name>; anything else is 404. `requests` lists the paths asked
// for, in order.
export async function startPageServer(pagePath) {
  const name = `/${basename(pagePath)}`;
  const requests = [];
  const server = createServer((request, response) => {
    requests.push(request.url);
    if (request.method === 'GET' && request.url === name) {
      response.writeHead(200, {'Content-Type': 'text/html; charset=utf-8'});
      response.end(readFileSync(pagePath));
    } else {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', resolve);
  });
  const {port} = server.address();
  return {
    url: `http://127.0.0.1:${port}${name}`,
    origin: `http://127.0.0.1:${port}`,
    requests,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}
