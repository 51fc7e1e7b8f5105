// Usage: node run-batch.js DIRECTORY SECONDS
// Runs DIRECTORY/RUNALL.BAT in one start of DOSBox-X, the WebAssembly build
// of the emulators package, headless: DIRECTORY is copied into the
// emulator's memory file system, file modes kept (a file without its write
// bit stays read-only to DOS), and mounted as C:, C:\ the current
// directory. When the batch file ends, every file or directory it made or
// changed is written back into DIRECTORY and every one it removed is
// removed there. The settings come from the environment:
// DOSBOX_X_CPUTYPE (auto unless told), DOSBOX_X_FPU (true unless told),
// DOSBOX_X_DOS_VERSION (5.0 unless told) and DOSBOX_X_BUILD, jspi (the
// default, which needs Node 24) or asyncify. Ends with status 1 and the
// emulator's last lines when the batch has not ended after SECONDS, or when
// the emulator stopped or crashed before it ended.
"use strict";
const fs = require("fs");
const path = require("path");

const directory = path.resolve(process.argv[2]);
const seconds = Number(process.argv[3] || 120);
const setting = (name, otherwise) => process.env[name] || otherwise;
const build = setting("DOSBOX_X_BUILD", "jspi");

// The drive as DOSBox-X sees it, and beside it the folder that the
// autoexec's last line writes into, so that the end of the batch is seen
// without a file of ours on C:.
const drive = "/home/web_user/c";
const ending = "/home/web_user/end";
const dosbox_conf = `[dosbox]
memsize=16
[cpu]
core=normal
cputype=${setting("DOSBOX_X_CPUTYPE", "auto")}
fpu=${setting("DOSBOX_X_FPU", "true")}
cycles=max
[dos]
ver=${setting("DOSBOX_X_DOS_VERSION", "5.0")}
[mixer]
nosound=true
[sblaster]
sbtype=none
[gus]
gus=false
[speaker]
pcspeaker=false
[midi]
mpu401=none
mididevice=none
[joystick]
joysticktype=none
[autoexec]
mount c ${drive}
mount d ${ending}
c:
call RUNALL.BAT
echo end>D:\\END.TXT
`;

// The last lines the emulator printed or logged, for a failure's report.
const last_lines = [];
function note(line) {
    last_lines.push(line);
    if (last_lines.length > 40) last_lines.shift();
}

function fail(message) {
    process.stderr.write(`dosbox-x-batch: ${message}\n`);
    for (const line of last_lines) process.stderr.write(`  ${line}\n`);
    process.exit(1);
}

// copy_in: the host's tree under host into the memory file system at memory.
function copy_in(FS, host, memory) {
    for (const name of fs.readdirSync(host)) {
        const from = path.join(host, name);
        const to = `${memory}/${name}`;
        const stat = fs.statSync(from);
        if (stat.isDirectory()) {
            FS.mkdir(to);
            copy_in(FS, from, to);
        } else {
            FS.writeFile(to, fs.readFileSync(from));
            if ((stat.mode & 0o200) === 0) FS.chmod(to, 0o444);
        }
    }
}

// copy_out: what the batch made, changed or removed in the memory file
// system at memory, done again to the host's tree under host.
function copy_out(FS, memory, host) {
    const names = FS.readdir(memory).filter((name) => name !== "." && name !== "..");
    for (const name of names) {
        const from = `${memory}/${name}`;
        const to = path.join(host, name);
        const before = fs.existsSync(to) ? fs.lstatSync(to) : null;
        if (FS.isDir(FS.stat(from).mode)) {
            if (before !== null && !before.isDirectory()) fs.rmSync(to);
            if (before === null || !before.isDirectory()) fs.mkdirSync(to);
            copy_out(FS, from, to);
        } else {
            const contents = FS.readFile(from);
            if (before !== null && before.isDirectory()) fs.rmSync(to, { recursive: true });
            if (before === null || before.isDirectory() || !fs.readFileSync(to).equals(contents)) {
                // A file without its write bit that the emulator changed
                // anyway gets the change, and its mode back: a user other
                // than root could not open it for writing as it is.
                const read_only = before !== null && before.isFile() && (before.mode & 0o200) === 0;
                if (read_only) fs.chmodSync(to, before.mode | 0o200);
                fs.writeFileSync(to, contents);
                if (read_only) fs.chmodSync(to, before.mode);
            }
        }
    }
    const kept = new Set(names);
    for (const name of fs.readdirSync(host)) {
        if (!kept.has(name)) fs.rmSync(path.join(host, name), { recursive: true });
    }
}

async function main() {
    if (!fs.existsSync(path.join(directory, "RUNALL.BAT"))) fail(`${directory} holds no RUNALL.BAT`);
    require("emulators");
    const emulators = global.emulators;
    emulators.pathPrefix = path.dirname(require.resolve("emulators")) + "/";
    const modules = await emulators.wasmModules();
    const wasm = build === "asyncify" ? await modules.dosboxx() : await modules.dosboxxJspi();

    // The emulator's messages wait in a queue until the command interface
    // takes them, as the package's own direct transport does; this one is
    // written here so that the file system can be laid before the start.
    const queued = [];
    let handler = (name, props) => queued.push([name, props]);
    const module = { postMessage: (name, props) => handler(name, props) };
    await wasm.instantiate(module);
    const FS = module.FS;
    FS.mkdirTree(drive);
    FS.mkdirTree(ending);
    copy_in(FS, directory, drive);

    const session = "talquiro";
    module.callMain([session]);
    const transport = {
        sessionId: session,
        sendMessageToServer: (name, props) => module.messageHandler({ data: { name, props } }),
        initMessageHandler: (next) => {
            handler = next;
            for (const [name, props] of queued.splice(0)) next(name, props);
        },
        net: null,
    };
    const timer = setTimeout(() => fail(`the batch file did not end within ${seconds} s`), seconds * 1000);
    const ci = await emulators.backend([{ dosboxConf: dosbox_conf, jsdosConf: { version: emulators.version } }],
        transport, {});
    ci.events().onStdout((text) => note(text.replace(/\x1b\[[0-9;]*m/g, "").trimEnd()));
    ci.events().onMessage((type, ...text) => {
        note(`${type}: ${text.join(" ")}`);
        if (type === "error" && /crashed/i.test(text.join(" "))) fail("DOSBox-X crashed");
    });
    ci.events().onExit(() => fail("DOSBox-X stopped before the batch file ended"));

    const end = `${ending}/END.TXT`;
    await new Promise((resolve) => {
        const poll = setInterval(() => {
            if (FS.analyzePath(end).exists) {
                clearInterval(poll);
                resolve();
            }
        }, 20);
    });
    clearTimeout(timer);
    copy_out(FS, drive, directory);
    process.exit(0);
}

// The emulator's own faults surface as exceptions of WebAssembly.
process.on("uncaughtException", (error) => fail(`DOSBox-X crashed: ${error && error.message ? error.message : error}`));
main().catch((error) => fail(`DOSBox-X did not start: ${error && error.stack ? error.stack : error}`));
