// The processes the page's tests start (sound server, X server, WebDriver): ended with the
// test process however it ends, a failure or a signal included.
const children = new Set();

export function own(child) {
  children.add(child);
  child.on('exit', () => children.delete(child));
  return child;
}

const endAll = () => children.forEach((child) => child.kill());
process.on('exit', endAll);
for (const [signal, number] of [['SIGHUP', 1], ['SIGINT', 2], ['SIGTERM', 15]]) {
  process.on(signal, () => {
    endAll();
    process.exit(128 + number);
  });
}
