// The page in Debian's headless Chromium, opened from the file system as a
// user opens a saved file: keys typed into the field one by one, the shown
// line read back after each, and a screenshot kept in the build.
// Usage: TALQUIRO_WASM_BUILD=build/wasm node --test tests/wasm/page.test.mjs
// Chromium is driven by its DevTools protocol over a pipe (fds 3 and 4,
// messages ended by a zero byte), which needs nothing beyond Node.

import { spawn } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { build, talquiro } from "./built_module.mjs";

const { words } = talquiro;
const page_url = pathToFileURL(join(build, "web", "index.html")).href;
const screenshot = join(build, "page.png");
// Long enough for a loaded machine to start Chromium; a protocol call that
// gets no answer in this time fails the test instead of waiting for ever.
const answer_time_ms = 60000;

function start_chromium() {
    const profile = mkdtempSync(join(tmpdir(), "talquiro-page-"));
    const browser = spawn(process.env.CHROMIUM ?? "chromium",
        ["--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run", "--no-default-browser-check",
         "--remote-debugging-pipe", `--user-data-dir=${profile}`, "--window-size=1000,520", "about:blank"],
        { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"] });
    let errors = "";
    browser.stderr.on("data", (data) => { errors += data; });
    const waiting = new Map();
    let next_id = 1;
    let received = Buffer.alloc(0);
    browser.stdio[4].on("data", (data) => {
        received = Buffer.concat([received, data]);
        for (let end = received.indexOf(0); end >= 0; end = received.indexOf(0)) {
            const message = JSON.parse(received.subarray(0, end).toString("utf8"));
            received = received.subarray(end + 1);
            const call = waiting.get(message.id);
            if (call === undefined) continue;
            waiting.delete(message.id);
            clearTimeout(call.timer);
            if (message.error) call.reject(new Error(`${call.method}: ${message.error.message}`));
            else call.resolve(message.result);
        }
    });
    const exited = new Promise((done) => browser.on("exit", done));
    exited.then(() => {
        for (const call of waiting.values()) call.reject(new Error(`chromium ended before answering ${call.method}: ${errors}`));
    });
    // send(METHOD, PARAMS, SESSION): the result of one call of the protocol.
    const send = (method, params = {}, sessionId = undefined) => new Promise((resolve_call, reject) => {
        const id = next_id++;
        const timer = setTimeout(() => {
            waiting.delete(id);
            reject(new Error(`chromium gave no answer to ${method} in ${answer_time_ms} ms: ${errors}`));
        }, answer_time_ms);
        waiting.set(id, { method, resolve: resolve_call, reject, timer });
        browser.stdio[3].write(JSON.stringify({ id, method, params, sessionId }) + "\0");
    });
    // Chromium closed as a user closes it, so that its helper processes are
    // done with the profile before it is removed; killed if it does not end.
    const stop = async () => {
        const killer = setTimeout(() => browser.kill("SIGKILL"), answer_time_ms);
        browser.stdio[3].write(JSON.stringify({ id: next_id++, method: "Browser.close", params: {} }) + "\0");
        await exited;
        clearTimeout(killer);
        rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    };
    return { send, stop };
}

let chromium;
let session;

async function evaluate(expression) {
    const { result, exceptionDetails } = await chromium.send("Runtime.evaluate",
        { expression, awaitPromise: true, returnByValue: true }, session);
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
    return result.value;
}

// What the page shows: the line as its characters, and the failure's text.
const shown = () => evaluate(`({ line: document.getElementById("line").textContent,
                                 failure: document.getElementById("failure").textContent })`);

async function press(key, text) {
    const code = key === "Backspace" ? 8 : 0;
    await chromium.send("Input.dispatchKeyEvent", { type: "keyDown", key, text, windowsVirtualKeyCode: code }, session);
    await chromium.send("Input.dispatchKeyEvent", { type: "keyUp", key, windowsVirtualKeyCode: code }, session);
}

async function clear_field() {
    await evaluate(`document.getElementById("amount").focus(); document.getElementById("amount").select(); true`);
    await press("Backspace");
}

// The shown state that the module in Node gives for the field's text.
function expected_for(text) {
    if (text === "") return { line: "", failure: "" };
    try {
        return { line: words(text), failure: "" };
    } catch (error) {
        return { line: "", failure: error.message };
    }
}

before(async () => {
    chromium = start_chromium();
    const { targetId } = await chromium.send("Target.createTarget", { url: "about:blank" });
    ({ sessionId: session } = await chromium.send("Target.attachToTarget", { targetId, flatten: true }));
    await chromium.send("Page.enable", {}, session);
    await chromium.send("Runtime.enable", {}, session);
    await chromium.send("Page.navigate", { url: page_url }, session);
    // The page marks itself ready once its module is loaded and listening.
    await evaluate(`new Promise((ready, failed) => {
        const started = Date.now();
        (function look() {
            if (document.body && document.body.dataset.ready === "yes") ready(true);
            else if (Date.now() - started > ${answer_time_ms}) failed(new Error("the page never got ready"));
            else setTimeout(look, 20);
        })();
    })`);
});

after(async () => {
    if (chromium) await chromium.stop();
});

test("the page works from the file system and shows the module's version", async () => {
    assert.match(await evaluate("location.protocol"), /^file:$/);
    assert.match(await evaluate(`document.getElementById("version").textContent`), /^talquiro \d+\.\d+\.\d+$/);
});

test("the line follows every key typed, and each backspace", async () => {
    for (const amount of ["1234.56", "999999999999.99", "&HFFFF", "0.015"]) {
        await clear_field();
        let typed = "";
        for (const character of amount) {
            await press(character, character);
            typed += character;
            assert.deepEqual(await shown(), expected_for(typed), `after typing ${JSON.stringify(typed)}`);
        }
        await press("Backspace");
        assert.deepEqual(await shown(), expected_for(typed.slice(0, -1)), `after a backspace on ${JSON.stringify(typed)}`);
    }
});

test("the line is shown as printed: its blanks kept, in a monospaced face", async () => {
    await clear_field();
    for (const character of "1234.56") await press(character, character);
    assert.deepEqual(await shown(), { line: "  $  UN MIL DOSCIENTOS TREINTA Y CUATRO CON 56/100", failure: "" });
    const style = await evaluate(`(() => { const s = getComputedStyle(document.getElementById("line"));
                                           return { space: s.whiteSpace, face: s.fontFamily }; })()`);
    assert.equal(style.space, "pre");
    assert.match(style.face, /monospace/);
    // In a monospaced face, with its blanks kept, the line is as wide as its
    // characters: five leading characters take five times one character.
    const widths = await evaluate(`(() => {
        const range = document.createRange();
        const line = document.getElementById("line");
        const width = (from, to) => {
            let offset = 0; let start = null; let end = null;
            const walker = document.createTreeWalker(line, NodeFilter.SHOW_TEXT);
            for (let node = walker.nextNode(); node; node = walker.nextNode()) {
                const length = node.textContent.length;
                if (start === null && from < offset + length) start = [node, from - offset];
                if (end === null && to <= offset + length) end = [node, to - offset];
                offset += length;
            }
            range.setStart(...start); range.setEnd(...end);
            return range.getBoundingClientRect().width;
        };
        return { five: width(0, 5), one: width(2, 3) };
    })()`);
    assert.ok(widths.one > 0);
    assert.ok(Math.abs(widths.five - 5 * widths.one) < 0.5, JSON.stringify(widths));
    const { data } = await chromium.send("Page.captureScreenshot", { format: "png" }, session);
    writeFileSync(screenshot, Buffer.from(data, "base64"));
});

test("a refused amount shows the failure's message and no line", async () => {
    for (const [amount, message] of [["-1E400", "Overflow"], ["32768%", "Type mismatch"]]) {
        await clear_field();
        for (const character of amount) await press(character, character);
        assert.deepEqual(await shown(), { line: "", failure: message });
    }
});
