// The words of a money amount in Spanish cheque words, byte for byte as the
// talquiro tool writes them, from the WebAssembly module talquiro.wasm: the
// tool's amount field reader and conversion on its integer arithmetic, which
// gives the same words in every engine.
//
//     import { load, words } from "talquiro";
//     await load();
//     words("1234.56");  // "  $  UN MIL DOSCIENTOS TREINTA Y CUATRO CON 56/100"
//
// The module keeps no state of its own between calls: each call hands it the
// amount file's bytes and the room for the line in its memory, above the
// module's own data and stack (__heap_base), and reads the line back.

// More than the longest line, CR LF included (TALQUIRO_LONGEST_LINE in
// library/talquiro.h); the line follows its length, 4 bytes, and 4 more
// that keep it aligned.
const line_room = 256;
const length_at_offset = 0;
const line_at_offset = 8;
const input_at_offset = line_at_offset + line_room;
const page_size = 65536;

let loading = null;
let module_state = null;

// A Node process reads the module from the file system; anything else, a
// browser or a worker, fetches it.
function in_node() {
    return typeof process === "object" && process !== null && typeof process.versions?.node === "string";
}

const encoder = new TextEncoder();
// The line is ASCII, which every decoding gives as it is: UTF-8 is the
// fastest of TextDecoder's, and in Node a Buffer's latin1 faster still,
// taken by the Buffer's latin1Slice (every Node has it), which is what
// toString("latin1") calls after it has looked its arguments over.
const decoder = new TextDecoder();
const node_buffer = in_node() && typeof Buffer === "function" && typeof Buffer.prototype.latin1Slice === "function"
    ? Buffer : null;

async function module_bytes(source) {
    if (source instanceof WebAssembly.Module || source instanceof ArrayBuffer || ArrayBuffer.isView(source))
        return source;
    const location = source === undefined ? new URL("./talquiro.wasm", import.meta.url) : source;
    const url = location instanceof URL ? location : new URL(String(location), globalThis.location?.href ?? import.meta.url);
    if (in_node() && url.protocol === "file:") {
        const { readFile } = await import("node:fs/promises");
        return readFile(url);
    }
    const response = await fetch(url);
    if (!response.ok) throw new Error(`talquiro: cannot load ${url}: ${response.status} ${response.statusText}`);
    return response.arrayBuffer();
}

function state_of(instance) {
    const exports = instance.exports;
    const base = (exports.__heap_base.value + 7) & ~7;
    const state = {
        words: exports.talquiro_words,
        message: exports.talquiro_message,
        version: exports.talquiro_version,
        memory: exports.memory,
        bytes: null,
        node_bytes: null,
        size: 0,
        length_at: base + length_at_offset,
        line_at: base + line_at_offset,
        input_at: base + input_at_offset,
    };
    make_room(state, state.input_at);
    return state;
}

// Readies the module: the talquiro.wasm beside this file, or `source`: its
// address (a URL or a string), its bytes, or a compiled WebAssembly.Module.
// Every call after the first that succeeded returns the same promise.
export function load(source) {
    if (loading === null) {
        loading = (async () => {
            const bytes = await module_bytes(source);
            const instance = bytes instanceof WebAssembly.Module
                ? await WebAssembly.instantiate(bytes, {})
                : (await WebAssembly.instantiate(bytes, {})).instance;
            module_state = state_of(instance);
        })();
        // A load that failed may be tried again.
        loading.catch(() => {
            loading = null;
        });
    }
    return loading;
}

function loaded() {
    if (module_state === null) throw new Error("talquiro: words() before the module is loaded: await load() first");
    return module_state;
}

// Grows the module's memory to hold `end` bytes, and renews the view of it,
// which a growth leaves detached. Only this file grows the memory (the
// module allocates nothing), so its size is known without asking the
// engine for its buffer at every call.
function make_room(state, end) {
    if (end <= state.size) return;
    const size = state.memory.buffer.byteLength;
    if (end > size) state.memory.grow(Math.ceil((end - size) / page_size));
    state.bytes = new Uint8Array(state.memory.buffer);
    state.size = state.bytes.length;
    if (node_buffer !== null) state.node_bytes = node_buffer.from(state.memory.buffer);
}

// Puts the amount file's bytes at input_at and returns their number: a
// string as its UTF-8 bytes, as an editor saves the file.
function put_amount(state, amount) {
    if (typeof amount === "string") {
        const count = amount.length;
        make_room(state, state.input_at + count);
        const bytes = state.bytes;
        const at = state.input_at;
        for (let i = 0; i < count; ++i) {
            const code = amount.charCodeAt(i);
            if (code >= 0x80) return put_encoded(state, amount);
            bytes[at + i] = code;
        }
        return count;
    }
    let view;
    if (amount instanceof Uint8Array) view = amount;
    else if (amount instanceof ArrayBuffer) view = new Uint8Array(amount);
    else if (ArrayBuffer.isView(amount)) view = new Uint8Array(amount.buffer, amount.byteOffset, amount.byteLength);
    else throw new TypeError("talquiro: the amount must be a string or the bytes of an amount file");
    make_room(state, state.input_at + view.length);
    state.bytes.set(view, state.input_at);
    return view.length;
}

function put_encoded(state, amount) {
    // Three bytes at most for each UTF-16 unit.
    make_room(state, state.input_at + 3 * amount.length);
    return encoder.encodeInto(amount, state.bytes.subarray(state.input_at)).written;
}

function text_at(state, address) {
    const bytes = state.bytes;
    let end = address;
    while (bytes[end] !== 0) ++end;
    return String.fromCharCode.apply(null, bytes.subarray(address, end));
}

function failure_error(state, failure) {
    const address = state.message(failure);
    const error = new Error(address === 0 ? `failure ${failure}` : text_at(state, address));
    error.failure = failure;
    return error;
}

// The line that the tool would write to its result file for an amount file
// of these bytes, without its CR LF: `amount` is a string (its UTF-8 bytes)
// or the bytes of an amount file (a Uint8Array, a Buffer, an ArrayBuffer or
// another view of one). Throws an Error whose `failure` is the failure
// number that the tool would end with and whose `message` is its report's
// message; a TypeError for an amount of another type.
export function words(amount) {
    const state = loaded();
    const size = put_amount(state, amount);
    const failure = state.words(state.input_at, size, state.line_at, line_room, state.length_at);
    if (failure !== 0) throw failure_error(state, failure);
    const bytes = state.bytes;
    const at = state.length_at;
    const length = bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (bytes[at + 3] << 24);
    const end = state.line_at + length - 2;
    if (state.node_bytes !== null) return state.node_bytes.latin1Slice(state.line_at, end);
    return decoder.decode(bytes.subarray(state.line_at, end));
}

// The version of the module, "MAJOR.MINOR.PATCH", that of the tool it
// was built with.
export function version() {
    const state = loaded();
    return text_at(state, state.version());
}
