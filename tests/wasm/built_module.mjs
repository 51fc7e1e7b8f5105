// The built npm package's module, from the build named by TALQUIRO_WASM_BUILD
// (build/wasm unless told), loaded as a program loads it.
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";

export const build = resolve(process.env.TALQUIRO_WASM_BUILD ?? "build/wasm");
export const talquiro = await import(pathToFileURL(join(build, "package", "talquiro.mjs")).href);
await talquiro.load();
