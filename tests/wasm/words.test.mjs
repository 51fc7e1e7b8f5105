// The built package's words() in Node against the host's build: the
// digest's seeded stream of amount texts against talquiro_digest --list, and
// the amount files of the tool's end-to-end table, as bytes, against what
// the table holds for each (talquiro_amount_files).
// Usage: TALQUIRO_WASM_BUILD=build/wasm TALQUIRO_HOST_BUILD=build/wasm-host \
//        [TALQUIRO_DIGEST_CASES=N] node --test tests/wasm/words.test.mjs

import { spawn, spawnSync } from "node:child_process";
import { readFileSync } from "node:fs";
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

// The amount files of the tool's end-to-end table, which the host lists
// with what the tool gives for each: its words, or its failure's status and
// report's message.
function amount_files() {
    const listing = spawnSync(join(host, "tests", "talquiro_amount_files"), [], { encoding: "latin1", maxBuffer: 1 << 26 });
    assert.equal(listing.status, 0);
    return listing.stdout.split("\n").filter((line) => line !== "").map((line) => {
        const [hex, kind, ...rest] = line.split("\t");
        const bytes = Buffer.from(hex, "hex");
        return kind === "words"
            ? { bytes, expected: { line: rest[0] } }
            : { bytes, expected: { failure: Number(rest[0]), message: rest[1] } };
    });
}

function module_on(bytes) {
    try {
        return { line: words(bytes) };
    } catch (error) {
        return { failure: error.failure, message: error.message };
    }
}

test("the amount files of the tool's end-to-end table, as bytes, give its words or its failure", () => {
    const cases = amount_files();
    assert.ok(cases.some((item) => item.expected.line) && cases.some((item) => item.expected.failure));
    for (const { bytes, expected } of cases)
        assert.deepEqual(module_on(bytes), expected, JSON.stringify(bytes.subarray(0, 20).toString("latin1")));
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

test("load() takes the module compiled, and is tried again after it failed", async () => {
    const url = pathToFileURL(join(build, "package", "talquiro.mjs")).href;
    const fresh = await import(`${url}?compiled`);
    await assert.rejects(fresh.load(new URL("missing.wasm", url)), /ENOENT/);
    const compiled = await WebAssembly.compile(readFileSync(join(build, "package", "talquiro.wasm")));
    await fresh.load(compiled);
    assert.equal(fresh.words("100"), "  $  CIEN ");
});
