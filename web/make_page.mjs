// Usage: node web/make_page.mjs PAGE.in MODULE.mjs MODULE.wasm PAGE
// Writes the page with the ES module's code and the module's bytes in it,
// so that it needs no other file and works from the file system, where a
// browser fetches neither a module script nor a WebAssembly file.
import { readFileSync, writeFileSync } from "node:fs";

const [page_in, module_code, module_file, page] = process.argv.slice(2);
const code = readFileSync(module_code, "utf8");
if (code.includes("</script")) throw new Error(`${module_code} holds the end of a script`);
const text = readFileSync(page_in, "utf8")
    .replace("@TALQUIRO_MODULE@", () => code)
    .replace("@TALQUIRO_WASM_BASE64@", () => readFileSync(module_file).toString("base64"));
writeFileSync(page, text);
