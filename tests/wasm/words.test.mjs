// The built package's words() in Node against the host's build of the tool:
// the digest's seeded stream of amount texts against talquiro_digest --list,
// and amount files, as bytes, against the talquiro executable run on them.
// Usage: TALQUIRO_WASM_BUILD=build/wasm TALQUIRO_HOST_BUILD=build/wasm-host \
//        [TALQUIRO_DIGEST_CASES=N] node --test tests/wasm/words.test.mjs

import { spawn, spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { createInterface } from "node:readline";
import { pathToFileURL } from "node:url";
import assert from "node:assert/strict";
import { test } from "node:test";

import { build, talquiro } from "./built_module.mjs";

const { words } = talquiro;
const host = resolve(process.env.TALQUIRO_HOST_BUILD ?? "build/wasm-host");
const digest_cases = Number(process.env.TALQUIRO_DIGEST_CASES ?? 1000000);

// The words as the digest lists them: the line, or "failure N".
function listed_words(amount) {
    try {
        return words(amount);
    } catch (error) {
        if (error.failure === undefined) throw error;
        return `failure ${error.failure}`;
    }
}

test("the digest's amounts give the host build's words", async () => {
    const lister = spawn(join(host, "tests", "talquiro_digest_native"), ["--list", String(digest_cases)],
        { stdio: ["ignore", "pipe", "inherit"] });
    const ended = new Promise((done) => lister.on("close", (status) => done(status)));
    let count = 0;
    let differences = 0;
    let first = "";
    for await (const listed of createInterface({ input: lister.stdout, crlfDelay: Infinity })) {
        const [index, text, expected] = listed.split("\t");
        const got = listed_words(text);
        if (got !== expected) {
            if (differences++ === 0) first = `case ${index} ${JSON.stringify(text)}: the host ${JSON.stringify(expected)}, the module ${JSON.stringify(got)}`;
        }
        ++count;
    }
    assert.equal(await ended, 0);
    assert.equal(count, digest_cases);
    assert.equal(differences, 0, `${differences} of ${count} differ; the first: ${first}`);
});

// The amount files that only the full rules of the field read, and those
// that the reading refuses.
const amount_files = [
    "  1234.56  \r\n",
    "\n123",
    "\r\n123\r\n",
    "&HFFFF&",
    "1.5E3#",
    "5 " + " ".repeat(1100000),
    " ".repeat(1100000) + "5",
    "\xEF\xBB\xBF1234.56\r\n",
    "\xFF\xFE1\x002\x003\x004\x00.\x005\x006\x00\r\x00\n\x00",
    "\xFE\xFF\x001\x002\x003\x004\x00.\x005\x006\x00\r\x00\n",
    "",
    "   \x1a12",
    "32768%",
    "1E400%",
    "-1E400",
    "5".repeat(32767),
].map((text) => Buffer.from(text, "latin1"));

// The host's tool on the amount file in a scratch directory: its line or its
// failure number and the report's message.
function tool_on(bytes) {
    const scratch = mkdtempSync(join(tmpdir(), "talquiro-wasm-"));
    try {
        writeFileSync(join(scratch, "MONTO.TXT"), bytes);
        const run = spawnSync(join(host, "talquiro"), [], { cwd: scratch, encoding: "latin1" });
        if (run.status === 0) return { line: readFileSync(join(scratch, "TEXTO"), "latin1") };
        // The report: a line end, then the message and where it arose.
        const message = run.stdout.match(/^\r\n(.*) in module /)?.[1];
        return { failure: run.status, message };
    } finally {
        rmSync(scratch, { recursive: true, force: true });
    }
}

function module_on(bytes) {
    try {
        return { line: words(bytes) + "\r\n" };
    } catch (error) {
        return { failure: error.failure, message: error.message };
    }
}

test("amount files as bytes give the tool's line, or its failure and message", () => {
    for (const bytes of amount_files) {
        const label = JSON.stringify(bytes.subarray(0, 20).toString("latin1"));
        const expected = tool_on(bytes);
        assert.ok(expected.line !== undefined || expected.message !== undefined, `the tool's report on ${label}`);
        assert.deepEqual(module_on(bytes), expected, label);
    }
});

test("every kind of bytes and a string's UTF-8 give the same words", () => {
    const bytes = new TextEncoder().encode("\uFEFF1234.56\r\n");
    const line = "  $  UN MIL DOSCIENTOS TREINTA Y CUATRO CON 56/100";
    // The string's first character, U+FEFF, is the byte-order mark of UTF-8
    // once encoded, which the reader skips.
    assert.equal(words("\uFEFF1234.56\r\n"), line);
    for (const amount of [bytes, bytes.buffer, Buffer.from(bytes), new DataView(bytes.buffer),
                          new Uint8Array([0, 0, ...bytes]).subarray(2)])
        assert.equal(words(amount), line, amount.constructor.name);
    for (const amount of [1234.56, null, undefined, [49, 50], { length: 3 }])
        assert.throws(() => words(amount), TypeError, String(amount));
});

test("a large amount file grows the memory, and the calls after it still read their own bytes", () => {
    const large = Buffer.alloc(8 << 20, " ");
    large.write("7", large.length - 1);
    assert.equal(words(large), "  $  SIETE ");
    assert.equal(words("1234.56"), "  $  UN MIL DOSCIENTOS TREINTA Y CUATRO CON 56/100");
    assert.equal(words(new Uint8Array([0x38])), "  $  OCHO ");
});

test("a failure is an Error with the failure's number and the report's message", () => {
    assert.throws(() => words("-1E400"), (error) => error instanceof Error && error.failure === 6 && error.message === "Overflow");
    assert.throws(() => words(""), (error) => error.failure === 62 && error.message === "Input past end of file");
});

test("words() before load() is refused, and load() is done once", async () => {
    const url = pathToFileURL(join(build, "package", "talquiro.mjs")).href;
    const fresh = await import(`${url}?unloaded`);
    assert.throws(() => fresh.words("1"), /await load\(\) first/);
    const first = fresh.load();
    assert.equal(fresh.load(), first);
    await first;
    assert.equal(fresh.words("21"), "  $  VEINTIUNO ");
    assert.match(fresh.version(), /^\d+\.\d+\.\d+$/);
});
