// SPDX-License-Identifier: GPL-3.0-or-later
// The two halves of the WebAssembly build, which build.mjs maps to build/wasm.
declare module "velmarine-wasm-glue" {
    const createVelmarine: (options: { wasmBinary: Uint8Array }) => Promise<unknown>;
    export default createVelmarine;
}
// The module's bytes, gzip-compressed, in base 85 (wasm/embed.mjs).
declare module "velmarine-wasm-binary" {
    const text: string;
    export default text;
}
