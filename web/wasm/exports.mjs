// SPDX-License-Identifier: GPL-3.0-or-later
// The module's exports are declared once, in binding.cpp: every function
// marked EMSCRIPTEN_KEEPALIVE. From them the page's build writes the typed
// interface the bridge calls (web/src/generated/exports.ts), and checks that
// the built module exports exactly those functions, so that an export added,
// renamed or removed on one side only stops the build.

import { readFileSync } from "node:fs";
import { createRequire } from "node:module";

// malloc and free, which the link options export (CMakeLists.txt), with the
// runtime's views of the memory.
const kRuntime = [
    "HEAPU8: Uint8Array;",
    "HEAPF64: Float64Array;",
    "_malloc(size: number): number;",
    "_free(pointer: number): void;",
];

// binding.cpp's exported functions in their order: name, parameter names,
// and whether they return a value (a number or a pointer, both numbers here).
export function declaredExports(bindingPath) {
    const source = readFileSync(bindingPath, "utf8").replace(/\/\/[^\n]*/g, "");
    const declared = [];
    const pattern = /EMSCRIPTEN_KEEPALIVE\s+([^(){};]*?)\b(\w+)\s*\(([^)]*)\)/g;
    for (const [, result, name, list] of source.matchAll(pattern)) {
        const params = list.trim() === "" || list.trim() === "void" ? [] :
            list.split(",").map((p) => /(\w+)\s*$/.exec(p.trim())?.[1]);
        if (!/^Vm\w+$/.test(name) || params.some((p) => !p))
            throw new Error(`${bindingPath}: cannot read the exported function "${name}(${list})"`);
        declared.push({ name, params, returns: result.trim() !== "void" });
    }
    if (declared.length === 0) throw new Error(`${bindingPath}: no EMSCRIPTEN_KEEPALIVE function`);
    return declared;
}

// The TypeScript interface of the module as its glue gives it.
export function exportsModule(declared) {
    const lines = [
        "// Written by web/build.mjs from web/wasm/binding.cpp's exported functions; do not edit.",
        "// Pointers, whole numbers and reals are all numbers on this side.",
        "",
        "export interface Exports {",
        ...kRuntime.map((l) => `    ${l}`),
    ];
    for (const { name, params, returns } of declared)
        lines.push(`    _${name}(${params.map((p) => `${p}: number`).join(", ")}): ${returns ? "number" : "void"};`);
    lines.push("}", "");
    return lines.join("\n");
}

// The functions the built module (its glue and wasm) exports that are not
// declared, and those declared that it does not export; both empty when
// they agree.
export async function comparedWithModule(declared, gluePath, wasmBytes) {
    const create = createRequire(import.meta.url)(gluePath);
    const module = await create({ wasmBinary: wasmBytes });
    const built = new Set(Object.keys(module).filter((k) => /^_Vm\w+$/.test(k)).map((k) => k.slice(1)));
    for (const name of ["_malloc", "_free"])
        if (typeof module[name] !== "function") built.add(`(runtime) ${name}`);
    const names = new Set(declared.map((d) => d.name));
    return {
        undeclared: [...built].filter((n) => !names.has(n)),
        missing: [...names].filter((n) => !built.has(n)),
    };
}
