// The types of talquiro.mjs.

/** An Error of words(): the amount file was refused. */
export interface WordsError extends Error {
    /** The failure number that the talquiro tool would end with (5, 6, 13, 62 ...). */
    failure: number;
}

/**
 * Readies the module: talquiro.wasm beside talquiro.mjs, or `source`: its
 * address, its bytes or a compiled module. Later calls return the promise of
 * the first one that succeeded.
 */
export function load(source?: URL | string | ArrayBuffer | ArrayBufferView | WebAssembly.Module): Promise<void>;

/**
 * The line that the tool would write for an amount file of these bytes,
 * without its CR LF: `amount` is a string (taken as its UTF-8 bytes) or the
 * bytes of an amount file. Throws a WordsError when the amount file is
 * refused, a TypeError for an amount of another type.
 */
export function words(amount: string | ArrayBuffer | ArrayBufferView): string;

/** The module's version. */
export function version(): string;
