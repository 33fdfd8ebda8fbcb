// SPDX-License-Identifier: GPL-3.0-or-later
// The module as the page's script carries it: its gzip-compressed bytes
// written in base 85, five characters for four bytes (base 64 takes six), in
// an alphabet of printable ASCII that a JavaScript string holds without an
// escape. The page decodes it (web/src/embedded.ts, the same alphabet).

export const kAlphabet = [...Array(94)].map((_, i) => String.fromCharCode(33 + i))
    .filter((c) => !"\"'\\`$".includes(c)).slice(0, 85).join("");

// bytes in base 85: each four bytes, big-endian, as five digits, most
// significant first; a last group of n < 4 bytes as its first n + 1 digits.
export function base85(bytes) {
    const out = [];
    for (let i = 0; i < bytes.length; i += 4) {
        const n = Math.min(4, bytes.length - i);
        let v = 0;
        for (let j = 0; j < 4; ++j) v = v * 256 + (j < n ? bytes[i + j] : 0);
        const digits = [];
        for (let j = 0; j < 5; ++j) {
            digits.unshift(kAlphabet[v % 85]);
            v = Math.floor(v / 85);
        }
        out.push(digits.slice(0, n + 1).join(""));
    }
    return out.join("");
}
