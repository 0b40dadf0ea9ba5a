// The page's worker: runs the engine on the page's arguments, away from
// the page, so that the page never freezes and Cancel can end it at once.
const engine = createHammingEngine();
onmessage = async (event) => {
  const module = await engine;
  const result = module.run(event.data.args.join('\x1f'), event.data.input || '');
  postMessage({ done: true, status: result.status, out: result.out, err: result.err });
};
