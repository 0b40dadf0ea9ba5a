// The page's worker: holds the engine and its last answer away from the
// page, so that the page never freezes and Cancel can end a search at once
// (by ending the worker). It tells the page the formats once it is ready,
// then answers each message: a question (answered, then written in the
// format asked) or a format alone (the kept answer written again).
const ready = createHammingEngine().then((module) => {
  postMessage({ formats: module.formats() });
  return new module.PageEngine();
});
onmessage = async (event) => {
  const engine = await ready;
  const { question, format, name } = event.data;
  if (question) {
    const answer = engine.ask(question);
    if (answer.refused) {
      postMessage({ done: true, refused: answer.refused });
      return;
    }
    postMessage({ done: true, answer, written: engine.write(format, name) });
  } else {
    postMessage({ done: true, written: engine.write(format, name) });
  }
};
