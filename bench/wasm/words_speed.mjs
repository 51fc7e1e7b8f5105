// The WebAssembly module's words() against two npm packages that spell an
// amount in Spanish, in one Node run: the time of a call, the median over
// rounds of the 256 amounts of every shape (bench/amount_spread.cpp), the
// three taking turns within each round; and how many of the 256 each
// package gets wrong against the module, the words of each read back into
// the amount they name, in cents.
// Usage: node bench/wasm/words_speed.mjs AMOUNTS PACKAGE PEERS [ROUNDS]
//   AMOUNTS: the amounts, one a line (list_amount_spread); PACKAGE: the
//   built npm package; PEERS: where npm ci installed bench/wasm's packages.

import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";

const [amounts_file, package_folder, peers_folder, rounds_text] = process.argv.slice(2);
const rounds = Number(rounds_text ?? 400);
const texts = readFileSync(amounts_file, "utf8").split("\n").filter((line) => line !== "");
const amounts = texts.map(Number);
for (let i = 0; i < texts.length; ++i)
    if (String(amounts[i]) !== texts[i]) throw new Error(`${texts[i]} is not the text of its number, ${amounts[i]}`);

const talquiro = await import(pathToFileURL(resolve(package_folder, "talquiro.mjs")).href);
await talquiro.load();
const peer = createRequire(join(resolve(peers_folder), "package.json"));
const n2words = await import(pathToFileURL(peer.resolve("n2words/es-MX")).href);
const numero_a_letras = (await import(pathToFileURL(peer.resolve("numero-a-letras")).href)).default;

// Each is given the amount as a program holds it: the module its text (the
// bytes of an amount file), the packages the number.
const subjects = [
    { name: "talquiro words()", call: (index) => talquiro.words(texts[index]) },
    { name: "n2words toCurrency (es-MX)", call: (index) => n2words.toCurrency(amounts[index]) },
    { name: "numero-a-letras NumerosALetras", call: (index) => numero_a_letras.NumerosALetras(amounts[index]) },
];

// Reading words back into a number: the words of each group below a
// thousand, and the scales that multiply what stands before them.
const word_values = {
    cero: 0, un: 1, uno: 1, una: 1, dos: 2, tres: 3, cuatro: 4, cinco: 5, seis: 6, siete: 7, ocho: 8, nueve: 9,
    diez: 10, once: 11, doce: 12, trece: 13, catorce: 14, quince: 15, dieciseis: 16, diecisiete: 17,
    dieciocho: 18, diecinueve: 19, veinte: 20, veintiun: 21, veintiuno: 21, veintiuna: 21, veintidos: 22,
    veintitres: 23, veinticuatro: 24, veinticinco: 25, veintiseis: 26, veintisiete: 27, veintiocho: 28,
    veintinueve: 29, treinta: 30, cuarenta: 40, cincuenta: 50, sesenta: 60, setenta: 70, ochenta: 80,
    noventa: 90, cien: 100, ciento: 100, doscientos: 200, trescientos: 300, cuatrocientos: 400,
    quinientos: 500, seiscientos: 600, setecientos: 700, setescientos: 700, ochocientos: 800,
    novecientos: 900,
};
const scales = { millon: 1000000n, millones: 1000000n, billon: 1000000000000n, billones: 1000000000000n };

// The whole number that the words name, or null for a word that names none.
function number_of(words) {
    let total = 0n;
    let group = 0n;
    for (const word of words) {
        if (word === "y" || word === "de" || word === "") continue;
        if (word in word_values) group += BigInt(word_values[word]);
        else if (word === "mil") group = (group === 0n ? 1n : group) * 1000n;
        else if (word in scales) {
            total += (group === 0n ? 1n : group) * scales[word];
            group = 0n;
        } else {
            return null;
        }
    }
    return total + group;
}

const words_of = (text) => text.normalize("NFD").replace(/[\u0300-\u036f]/g, "").toLowerCase().split(/\s+/);

// The amount in cents that each subject's words name, or null.
const cents_named = [
    (line) => {
        const [, whole, cents] = line.match(/^  \$  (.*?) ?(?:CON (\d+)\/100)?$/) ?? [];
        const number = number_of(words_of(whole ?? "?"));
        return number === null ? null : number * 100n + BigInt(cents ?? 0);
    },
    (text) => {
        const words = words_of(text);
        const unit = words.findIndex((word) => word === "peso" || word === "pesos");
        const whole = number_of(unit < 0 ? [] : words.slice(0, unit));
        const after = unit < 0 ? words : words.slice(unit + 1);
        const cent = after.findIndex((word) => word === "centavo" || word === "centavos");
        const cents = cent < 0 ? 0n : number_of(after.slice(after[0] === "con" ? 1 : 0, cent));
        return whole === null || cents === null ? null : whole * 100n + cents;
    },
    (text) => {
        const [, whole, cents] = text.match(/^(.*?) (?:de )?pesos? (\d+)\/100 M\.N\.$/i) ?? [];
        const number = whole === undefined ? null : number_of(words_of(whole));
        return number === null ? null : number * 100n + BigInt(cents);
    },
];

const reference = texts.map((text, index) => cents_named[0](subjects[0].call(index)));
if (reference.includes(null)) throw new Error("the module's own words did not read back");
const wrong = subjects.map((subject, which) => {
    const examples = [];
    let count = 0;
    for (let index = 0; index < texts.length; ++index) {
        let named;
        try {
            named = cents_named[which](subject.call(index));
        } catch {
            named = null;
        }
        if (named !== reference[index]) {
            ++count;
            if (examples.length < 3) examples.push(`${texts[index]}: ${named === null ? "unreadable" : named} cents, not ${reference[index]}`);
        }
    }
    return { count, examples };
});

// The rounds: each subject calls its 256 in turn, the order rotating.
let sink = 0;
for (const subject of subjects)
    for (let i = 0; i < 20 * texts.length; ++i) sink += subject.call(i % texts.length).length;
const times = subjects.map(() => []);
for (let round = 0; round < rounds; ++round) {
    for (let turn = 0; turn < subjects.length; ++turn) {
        const which = (round + turn) % subjects.length;
        const call = subjects[which].call;
        const started = process.hrtime.bigint();
        for (let index = 0; index < texts.length; ++index) sink += call(index).length;
        times[which].push(Number(process.hrtime.bigint() - started) / texts.length);
    }
}
const median = (values) => values.sort((a, b) => a - b)[values.length >> 1];
const medians = times.map(median);

console.log(`Node ${process.versions.node}, ${rounds} rounds of the ${texts.length} amounts, median ns a call:`);
subjects.forEach((subject, which) => {
    const ratio = which === 0 ? "" : `  ${(medians[which] / medians[0]).toFixed(2)} times the module`;
    const mistakes = which === 0 ? "" : `, ${wrong[which].count} of ${texts.length} amounts wrong`;
    console.log(`  ${subject.name.padEnd(32)} ${medians[which].toFixed(0).padStart(7)} ns${ratio}${mistakes}`);
    for (const example of wrong[which].examples) console.log(`      ${example}`);
});
if (sink === 0) console.log("");
